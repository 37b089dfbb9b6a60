#ifndef TESTS_VIEW_VIEWTEST_H
#define TESTS_VIEW_VIEWTEST_H

// What the tests of the meter's view share: the interpreter over the
// build's archive, and the files a description names.

#include <string>
#include <utility>
#include <vector>

namespace viewtest {

// Starts the interpreter on the build's archive and installs the scripting
// modules, once per process; true when they are there.
bool startScripting();

// An RGBA PNG of the size, every pixel the colour.
void writePng(const std::string& path, int width, int height, const unsigned char rgba[4]);

// A zip archive of (name, bytes) members, stored.
void writeZip(const std::string& path, const std::vector<std::pair<std::string, std::string>>& members);

// The names in a folder, "." and ".." left out.
std::vector<std::string> listFolder(const std::string& folder);

}

#endif
