/*
 * Gives each test its own folder under /tmp, made by mkdtemp, with helpers to name, write and read
 * files in it, and removes the folder with rm -rf when the object is destroyed. Each failing step
 * is reported through gtest's non-fatal checks, so the test carries on and the helper returns what
 * it has.
 */
#include "support/scratchdir.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>

namespace qorvtest {

ScratchDir::ScratchDir()
{
    // mkdtemp overwrites the trailing XXXXXX in place, so the pattern has to be a writable array
    // rather than a string literal.
    char pattern[] = "/tmp/qorv_test_XXXXXX";
    const char* made = mkdtemp(pattern);
    EXPECT_NE(nullptr, made);
    // Without a folder of its own the test writes where nothing can be
    // written, and nothing is removed.
    m_made = 0 != made;
    m_path = made ? made : "/nonexistent";
}

ScratchDir::~ScratchDir()
{
    // The single quotes keep the path one shell word.
    const std::string command = "rm -rf '" + m_path + "'";
    if (m_made && 0 != system(command.c_str())) {
        ADD_FAILURE() << "could not remove " << m_path;
    }
}

std::string ScratchDir::path(const std::string& name) const
{
    return m_path + "/" + name;
}

std::string ScratchDir::write(const std::string& name, const std::string& bytes) const
{
    const std::string file = path(name);
    FILE* out = fopen(file.c_str(), "wb");
    EXPECT_NE(nullptr, out) << file;
    if (out) {
        EXPECT_EQ(bytes.size(), fwrite(bytes.data(), 1, bytes.size(), out));
        EXPECT_EQ(0, fclose(out));
    }
    return file;
}

std::string ScratchDir::read(const std::string& file)
{
    std::string bytes;
    FILE* in = fopen(file.c_str(), "rb");
    EXPECT_NE(nullptr, in) << file;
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

}
