/*
 * Checks how the embedded interpreter starts, and the archive it starts from. Each start runs
 * inside a death-test child, so the parent never starts an interpreter of its own. A child reports
 * through its exit code and its standard error, which the death-test matchers read. std::_Exit
 * ends it without running exit handlers or flushing streams. The archive test reads the zip with
 * minizip and checks each member's storage, date and name against a fixed module list.
 */
#include "modules.h"

#include "support/scratchdir.h"
#include "support/script.h"
#include "util/python/interpreter.h"

#include <gtest/gtest.h>
#include <unzip.h>

#include <algorithm>
#include <csignal>
#include <cstdlib>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

// Each start runs in a process of its own: a process starts its interpreter
// once, and a failed start cannot be undone.
class ScriptStartDeathTest : public testing::Test {
protected:
    // The threadsafe style runs each death test in a freshly executed copy of the test binary
    // rather than a fork, so every child begins with no interpreter started.
    void SetUp() override { GTEST_FLAG_SET(death_test_style, "threadsafe"); }
};

TEST_F(ScriptStartDeathTest, StartsIsolatedWithTheArchiveAsTheWholePath)
{
    // The child prints the six flags and sys.path to standard error; the pattern wants every flag
    // set, no site module imported, and the archive as the only path entry.
    EXPECT_EXIT(
        {
            if (!scripting::startModules()) {
                // Exit code 1 marks a failed start, apart from a mismatch in the printed text.
                std::_Exit(1);
            }
            qorvtest::Script script;
            const std::string flags = script.eval(
                "__import__('sys').flags.isolated, __import__('sys').flags.no_site, "
                "__import__('sys').flags.ignore_environment, __import__('sys').flags.utf8_mode, "
                "__import__('sys').flags.dont_write_bytecode, 'site' in __import__('sys').modules");
            const std::string path = script.eval("__import__('sys').path");
            std::fprintf(stderr, "flags %s\npath %s\n", flags.c_str(), path.c_str());
            std::_Exit(0);
        },
        testing::ExitedWithCode(0),
        "flags \\(1, 1, 1, 1, 1, False\\)\npath \\['" QORV_SCRIPT_ARCHIVE "'\\]");
}

TEST_F(ScriptStartDeathTest, LeavesTheSignalHandlersAlone)
{
    EXPECT_EXIT(
        {
            struct sigaction before;
            sigaction(SIGINT, 0, &before);
            if (!util::start_interpreter(QORV_SCRIPT_ARCHIVE)) {
                std::_Exit(1);
            }
            struct sigaction after;
            sigaction(SIGINT, 0, &after);
            std::_Exit(after.sa_handler == before.sa_handler ? 0 : 2);
        },
        testing::ExitedWithCode(0), "");
    // And Ctrl-C still ends the process.
    EXPECT_EXIT(
        {
            util::start_interpreter(QORV_SCRIPT_ARCHIVE);
            std::raise(SIGINT);
            std::_Exit(0);
        },
        testing::KilledBySignal(SIGINT), "");
}

TEST_F(ScriptStartDeathTest, OutputReachesThePipeBeforeAnExitThatFlushesNothing)
{
    // Since _Exit flushes no buffers, the anchored pattern matches only if both print and
    // sys.stdout.write have reached descriptor 1 before the exit.
    EXPECT_EXIT(
        {
            // Standard output goes where the death test reads.
            dup2(2, 1);
            if (!scripting::startModules()) {
                std::_Exit(1);
            }
            qorvtest::Script script;
            script.run("print('printed', end='')\n__import__('sys').stdout.write(' and written')");
            std::_Exit(0);
        },
        testing::ExitedWithCode(0), "^printed and written$");
}

TEST_F(ScriptStartDeathTest, ABadArchiveWarnsAtEveryStartAndTheProcessLives)
{
    qorvtest::ScratchDir dir;
    // A missing file, a file that is not a zip archive, and a folder each make the start fail, for
    // a different reason.
    const std::vector<std::string> archives = {
        dir.path("missing.zip"),
        dir.write("broken.zip", "PK not an archive"),
        dir.path(),  // a folder without encodings
    };
    for (const std::string& archive : archives) {
        // Exit 0 needs both starts to fail and the interpreter not to be running; the pattern
        // wants the reason-bearing warning first, then the shorter one from the second call.
        EXPECT_EXIT(
            {
                const bool first = util::start_interpreter(archive.c_str());
                const bool second = util::start_interpreter(archive.c_str());
                std::_Exit(!first && !second && !util::is_interpreter_running() ? 0 : 1);
            },
            testing::ExitedWithCode(0),
            "WARNING .*start_interpreter: Failed to start the interpreter \\(.*\\)\\.\n"
            ".*WARNING .*start_interpreter: The interpreter failed to start before; no scripts run\\.\n$")
            << archive;
    }
}

// The interpreter may lack zlib, and the same sources give the same archive.
TEST(ScriptArchive, HoldsEveryModuleWithItsCompiledFormStoredAndDated1980)
{
    unzFile archive = unzOpen(QORV_SCRIPT_ARCHIVE);
    ASSERT_NE(nullptr, archive);
    std::vector<std::string> members;
    for (int status = unzGoToFirstFile(archive); UNZ_OK == status; status = unzGoToNextFile(archive)) {
        unz_file_info info;
        char name[256];
        ASSERT_EQ(UNZ_OK, unzGetCurrentFileInfo(archive, &info, name, sizeof(name), 0, 0, 0, 0));
        members.push_back(name);
        // Method 0 is "stored", with no compression to undo.
        EXPECT_EQ(0u, info.compression_method) << name;
        // A fixed date keeps the archive's bytes the same across builds of the same sources.
        EXPECT_EQ(1980u, info.tmu_date.tm_year) << name;
    }
    unzClose(archive);
    const std::vector<std::string> modules = {
        "encodings/__init__.py", "encodings/aliases.py", "encodings/utf_8.py", "encodings/ascii.py",
        "encodings/latin_1.py", "weakref.py", "_weakrefset.py", "types.py", "qorv/__init__.py",
        "qorv/util.py", "qorv/ui.py", "qorv/hwk.py", "qorv/zntl.py",
    };
    for (const std::string& module : modules) {
        EXPECT_NE(members.end(), std::find(members.begin(), members.end(), module)) << module;
        // The compiled form sits beside its source, as "qorv/util.pyc" beside "qorv/util.py".
        EXPECT_NE(members.end(), std::find(members.begin(), members.end(), module + "c")) << module;
    }
    // With 13 distinct modules this asks for 26 members, so the archive holds nothing else.
    EXPECT_EQ(2 * modules.size(), members.size());
}

}
