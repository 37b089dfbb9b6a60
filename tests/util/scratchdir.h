#ifndef TESTS_UTIL_SCRATCHDIR_H
#define TESTS_UTIL_SCRATCHDIR_H

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>

// A fresh folder for one test's files, removed with everything in it.
class ScratchDir {
public:
    ScratchDir()
    {
        char pattern[] = "/tmp/qorv_test_XXXXXX";
        const char* made = mkdtemp(pattern);
        EXPECT_NE(nullptr, made);
        // Without a folder of its own the test writes where nothing can be
        // written, and nothing is removed.
        m_made = 0 != made;
        m_path = made ? made : "/nonexistent";
    }
    ScratchDir(const ScratchDir&) = delete;
    ScratchDir& operator=(const ScratchDir&) = delete;
    ~ScratchDir()
    {
        const std::string command = "rm -rf '" + m_path + "'";
        if (m_made && 0 != system(command.c_str())) {
            ADD_FAILURE() << "could not remove " << m_path;
        }
    }

    // A name in the folder; without a name, the folder with a trailing "/".
    std::string path(const std::string& name = std::string()) const { return m_path + "/" + name; }

    // Writes the bytes to a file in the folder and gives its path.
    std::string write(const std::string& name, const std::string& bytes) const
    {
        const std::string file = path(name);
        FILE* out = fopen(file.c_str(), "wb");
        EXPECT_NE(nullptr, out);
        if (out) {
            EXPECT_EQ(bytes.size(), fwrite(bytes.data(), 1, bytes.size(), out));
            fclose(out);
        }
        return file;
    }

    static std::string read(const std::string& file)
    {
        std::string bytes;
        FILE* in = fopen(file.c_str(), "rb");
        EXPECT_NE(nullptr, in);
        if (in) {
            char buffer[4096];
            size_t n;
            while ((n = fread(buffer, 1, sizeof(buffer), in)) > 0) {
                bytes.append(buffer, n);
            }
            fclose(in);
        }
        return bytes;
    }

private:
    std::string m_path;
    bool m_made;
};

#endif
