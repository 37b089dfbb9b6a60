#ifndef TESTS_SUPPORT_SCRATCHDIR_H
#define TESTS_SUPPORT_SCRATCHDIR_H

#include <string>

namespace qorvtest {

// A fresh folder for one test's files, removed with everything in it when
// the helper goes. Failures to make, write, read or remove are test failures.
class ScratchDir {
public:
    ScratchDir();
    ~ScratchDir();
    ScratchDir(const ScratchDir&) = delete;
    ScratchDir& operator=(const ScratchDir&) = delete;

    // A name in the folder; without a name, the folder with a trailing "/".
    std::string path(const std::string& name = std::string()) const;

    // Writes the bytes to a file in the folder and gives its path.
    std::string write(const std::string& name, const std::string& bytes) const;

    // The bytes of any file.
    static std::string read(const std::string& file);

private:
    std::string m_path;
    bool m_made;
};

}

#endif
