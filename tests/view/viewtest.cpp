/*
 * Shared helpers for the view tests: a once-per-process start of scripting, writers for a PNG of
 * one solid colour and for a zip archive of stored members, and a folder lister that leaves out
 * "." and "..". It also gives the leak sanitizer suppressions for what the interpreter and its
 * variable links still hold at exit.
 */
#include "viewtest.h"

#include "viewpng/viewpng.h"
#include "zntl/python/scripting.h"

#include <gtest/gtest.h>
#include <minizip/zip.h>

#include <dirent.h>

namespace viewtest {

bool startScripting()
{
    // A function-local static runs the start on the first call only, and every later call returns
    // that first result, so a start that failed is never tried again in the same process.
    static const bool started = zntl::start_scripting(QORV_SCRIPT_ARCHIVE);
    return started;
}

void writePng(const std::string& path, int width, int height, const unsigned char rgba[4])
{
    ViewImage image;
    image.width = width;
    image.height = height;
    // Appends the four colour bytes once per pixel, row by row: a 7 by 3 image gets 21 copies, 84
    // bytes in all.
    for (int i = 0; i < width * height; ++i) {
        image.rgba.insert(image.rgba.end(), rgba, rgba + 4);
    }
    std::string error;
    EXPECT_TRUE(write_view_png(image, path.c_str(), &error)) << error;
}

void writeZip(const std::string& path, const std::vector<std::pair<std::string, std::string>>& members)
{
    zipFile zip = zipOpen(path.c_str(), APPEND_STATUS_CREATE);
    // APPEND_STATUS_CREATE makes a new archive; if it cannot be opened, the ASSERT returns from
    // this void function at once and no member is written.
    ASSERT_NE(nullptr, zip) << path;
    for (const auto& member : members) {
        zip_fileinfo info = {};
        EXPECT_EQ(ZIP_OK, zipOpenNewFileInZip(zip, member.first.c_str(), &info, nullptr, 0, nullptr, 0, nullptr, 0,
                                              Z_NO_COMPRESSION));
        EXPECT_EQ(ZIP_OK, zipWriteInFileInZip(zip, member.second.data(), static_cast<unsigned>(member.second.size())));
        EXPECT_EQ(ZIP_OK, zipCloseFileInZip(zip));
    }
    EXPECT_EQ(ZIP_OK, zipClose(zip, nullptr));
}

std::vector<std::string> listFolder(const std::string& folder)
{
    std::vector<std::string> names;
    DIR* dir = opendir(folder.c_str());
    EXPECT_NE(nullptr, dir) << folder;
    if (!dir) {
        return names;
    }
    // Entries come in whatever order readdir gives, and the tests here only compare the result
    // with an empty list.
    while (const dirent* entry = readdir(dir)) {
        const std::string name = entry->d_name;
        if ("." != name && ".." != name) {
            names.push_back(name);
        }
    }
    closedir(dir);
    return names;
}

}

// The interpreter is never finalised, as in the plug-in: what it and SWIG's
// global-variable links hold at exit is not a leak.
extern "C" const char* __lsan_default_suppressions()
{
    return "leak:libpython3.11.so\n"
           "leak:SWIG_Python_addvarlink\n";
}
