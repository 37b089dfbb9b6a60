/*
 * Checks platform::find_program against PATH values set case by case: only absolute folders are
 * searched, empty and relative entries are passed over, and a match must be a file that can be
 * run. A scratch folder holds a tool in itself, in a relative folder and in an absolute one, plus
 * a file without run permission and a folder with the tool's name. A second test unsets PATH and
 * expects sh from /usr/bin or /bin.
 */
#include "program/program.h"

#include "support/pathscope.h"
#include "support/scratchdir.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

namespace {

using qorvtest::ScratchDir;

// Folders: "rel" is relative to the scratch folder, which is also the
// current folder; "abs/bin" is named by its absolute path.
TEST(FindProgram, SearchesOnlyAbsoluteFoldersOfPath)
{
    const ScratchDir scratch;
    ASSERT_EQ(0, mkdir(scratch.path("rel").c_str(), 0700));
    ASSERT_EQ(0, mkdir(scratch.path("abs").c_str(), 0700));
    ASSERT_EQ(0, mkdir(scratch.path("abs/bin").c_str(), 0700));
    ASSERT_EQ(0, mkdir(scratch.path("abs/folder").c_str(), 0700));
    for (const char* file : {"tool", "rel/tool", "abs/bin/tool", "abs/bin/plain"}) {
        scratch.write(file, "#!/bin/sh\n");
        // 0600 leaves plain without execute permission; every other file gets 0700.
        chmod(scratch.path(file).c_str(), std::string(file) == "abs/bin/plain" ? 0600 : 0700);
    }
    // A folder named tool, placed ahead of bin in one case below.
    ASSERT_EQ(0, mkdir(scratch.path("abs/folder/tool").c_str(), 0700));
    const std::string bin = scratch.path("abs/bin");
    const std::string folder = scratch.path("abs/folder");
    const qorvtest::PathScope scope(scratch.path());

    const struct {
        std::string path;
        const char* name;
        std::string found;
    } cases[] = {
        {"", "tool", ""},
        {":", "tool", ""},
        {".", "tool", ""},
        {"rel", "tool", ""},
        {"./rel:rel/", "tool", ""},
        {"::.:" + bin, "tool", bin + "/tool"},
        {".:" + bin + ":", "tool", bin + "/tool"},
        {folder + ":" + bin, "tool", bin + "/tool"}, // a folder of that name is not a program
        {bin, "plain", ""},                           // nor a file that cannot be run
        {bin, "missing", ""},
        {bin, "", ""},
    };
    for (const auto& c : cases) {
        qorvtest::PathScope::set(c.path);
        // Each case sets PATH before the search, and the failure message shows it.
        EXPECT_EQ(c.found, platform::find_program(c.name)) << "PATH=" << c.path << " name=" << c.name;
    }
}

TEST(FindProgram, WithoutPathSearchesTheSystemFolders)
{
    const ScratchDir scratch;
    const qorvtest::PathScope scope(scratch.path());
    unsetenv("PATH");
    const std::string sh = platform::find_program("sh");
    EXPECT_TRUE("/usr/bin/sh" == sh || "/bin/sh" == sh) << sh;
}

}
