#ifndef TESTS_SUPPORT_PATHSCOPE_H
#define TESTS_SUPPORT_PATHSCOPE_H

// Gives a test its own PATH (and, optionally, current folder) and puts the
// process's back when the scope ends, also when an assertion ends the test
// early: the tests that look programs up on PATH need it.

#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <string>

namespace qorvtest {

class PathScope {
public:
    // folder: the current folder while the scope lasts; empty leaves it.
    explicit PathScope(const std::string& folder = std::string())
    {
        const char* path = getenv("PATH");
        m_hadPath = 0 != path;
        m_oldPath = path ? path : "";
        if (!folder.empty()) {
            char* cwd = getcwd(nullptr, 0);
            m_oldFolder = cwd ? cwd : "/";
            free(cwd);
            EXPECT_EQ(0, chdir(folder.c_str())) << folder;
        }
    }
    PathScope(const PathScope&) = delete;
    PathScope& operator=(const PathScope&) = delete;
    ~PathScope()
    {
        if (m_hadPath) {
            setenv("PATH", m_oldPath.c_str(), 1);
        } else {
            unsetenv("PATH");
        }
        if (!m_oldFolder.empty()) {
            EXPECT_EQ(0, chdir(m_oldFolder.c_str())) << m_oldFolder;
        }
    }

    // The PATH the process had when the scope began.
    const std::string& oldPath() const { return m_oldPath; }

    static void set(const std::string& path) { setenv("PATH", path.c_str(), 1); }

private:
    bool m_hadPath;
    std::string m_oldPath;
    std::string m_oldFolder;
};

}

#endif
