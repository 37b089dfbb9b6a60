/*
 * Tests the util file helpers on the real file system, using ScratchDir for temporary folders and
 * EnvironmentScope to set and restore environment variables. The helpers return strings allocated
 * with malloc, which str frees and turns into std::string, with null shown as "<null>". The tests
 * cover splitting paths into folder and file, telling relative paths, module folders found through
 * registered bundles, create_directory, the user's application data folder, temporary file names,
 * opening only regular files and font lookup. Death tests check the assertion text given for null
 * or non-UTF-8 or non-ASCII arguments.
 */
#include "util/file.h"

#include "bundle/bundle.h"
#include "support/environmentscope.h"
#include "support/scratchdir.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

using qorvtest::ScratchDir;

// The helpers' results are allocated with malloc, so they are freed with free.
struct FreeDeleter {
    void operator()(char* p) const { free(p); }
};
using CStr = std::unique_ptr<char, FreeDeleter>;

// Takes ownership of the result and frees it, giving "<null>" for null so that EXPECT_EQ can
// compare it.
std::string str(char* heap)
{
    CStr owned(heap);
    return owned ? std::string(owned.get()) : std::string("<null>");
}

TEST(PathParts, TableOfPaths)
{
    struct Case {
        const char* path;
        const char* folder;
        const char* file;
    } cases[] = {
        {"/a/b/c.txt", "/a/b/", "c.txt"},
        {"/c.txt", "/", "c.txt"},
        {"/a/b/", "/a/", "b"},
        {"/a//b.txt", "/a/", "b.txt"},
        {"c.txt", "./", "c.txt"},
        {"a/c.txt", "a/", "c.txt"},
        {"/", "/", "/"},
        {"", "", "<null>"},
        {"/d\xC3\xA9j\xC3\xA0/vu.png", "/d\xC3\xA9j\xC3\xA0/", "vu.png"},
        {"/x/archive.zip|member.png", "/x/", "archive.zip|member.png"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.folder, str(util::get_path_part(c.path))) << c.path;
        EXPECT_EQ(c.file, str(util::get_file_part(c.path))) << c.path;
    }
}

TEST(PathParts, RelativePaths)
{
    EXPECT_TRUE(util::is_path_relative(""));
    EXPECT_TRUE(util::is_path_relative("a/b"));
    EXPECT_TRUE(util::is_path_relative("./a"));
    EXPECT_FALSE(util::is_path_relative("/"));
    EXPECT_FALSE(util::is_path_relative("/a/b"));
}

TEST(PathPartsDeathTest, ContractViolations)
{
    EXPECT_DEATH(util::is_path_relative(0), "Assertion failed: \\(0 != path\\), function is_path_relative");
    EXPECT_DEATH(util::get_path_part(0), "\\(0 != fileName\\), function get_path_part");
    EXPECT_DEATH(util::get_file_part(0), "\\(0 != fileName\\), function get_file_part");
    // A lone continuation byte, an overlong "/" and a surrogate are not UTF-8.
    EXPECT_DEATH(util::get_path_part("/a\x80/b"), "\\(is_utf8\\(fileName\\)\\), function get_path_part");
    EXPECT_DEATH(util::get_file_part("/a/\xC0\xAF"), "\\(is_utf8\\(fileName\\)\\), function get_file_part");
    EXPECT_DEATH(util::get_file_part("/\xED\xA0\x80"), "\\(is_utf8\\(fileName\\)\\), function get_file_part");
}

TEST(ModulePath, RegisteredBundleGivesItsFolder)
{
    ScratchDir temp;
    // The bundle is a folder inside the temporary folder, so its module path is the temporary
    // folder itself.
    const std::string bundle = temp.path() + "Zintel Demo.component";
    ASSERT_EQ(0, mkdir(bundle.c_str(), 0700));
    ASSERT_TRUE(platform::register_bundle("com.example.test.folder", bundle.c_str()));
    // A bundle given with a trailing "/" is the same bundle.
    ASSERT_TRUE(platform::register_bundle("com.example.test.slash", (bundle + "/").c_str()));
    // Resolved with realpath, because the helper returns the resolved folder and the temporary
    // path may go through a symbolic link.
    char* real = realpath(temp.path().c_str(), 0);
    ASSERT_NE(nullptr, real);
    const std::string expected = std::string(real) + "/";
    free(real);
    EXPECT_EQ(expected, str(util::get_module_path("com.example.test.folder")));
    EXPECT_EQ(expected, str(util::get_module_path("com.example.test.slash")));
    platform::unregister_bundle("com.example.test.folder");
    platform::unregister_bundle("com.example.test.slash");
    // After unregistering, the identifier is unknown again.
    EXPECT_EQ(nullptr, util::get_module_path("com.example.test.folder"));
}

TEST(ModulePath, UnknownIdentifierGivesNull)
{
    EXPECT_EQ(nullptr, util::get_module_path("com.example.nobody"));
    EXPECT_EQ(nullptr, util::get_module_path(""));
}

TEST(ModulePath, ProgramRegisteredByAddressGivesItsFolder)
{
    static const int anchor = 0;
    ASSERT_TRUE(platform::register_bundle_of_address("com.example.test.program", &anchor));
    // The module path here is the folder of the running executable, read through /proc/self/exe.
    char* exe = realpath("/proc/self/exe", 0);
    ASSERT_NE(nullptr, exe);
    std::string folder(exe);
    free(exe);
    // Cuts after the last '/' so the trailing '/' stays, matching the helper's form.
    folder.erase(folder.rfind('/') + 1);
    EXPECT_EQ(folder, str(util::get_module_path("com.example.test.program")));
    platform::unregister_bundle("com.example.test.program");
}

TEST(ModulePathDeathTest, IdentifierMustBeAscii)
{
    EXPECT_DEATH(util::get_module_path("com.caf\xC3\xA9"), "Assertion failed: \\(is_ascii\\(bundleIdentifier\\)\\)");
    EXPECT_DEATH(util::get_module_path(0), "\\(0 != bundleIdentifier\\)");
}

// What the test puts at the path before calling create_directory.
enum class Before { Nothing, Folder, File, NoParent };

TEST(CreateDirectory, Cases)
{
    struct Case {
        const char* name;
        Before before;
        bool result;
        bool folderAfter;
    } cases[] = {
        {"new", Before::Nothing, true, true},
        {"new-with-slash/", Before::Nothing, true, true},
        {"existing", Before::Folder, true, true},
        {"existing-with-slash/", Before::Folder, true, true},
        {"plain-file", Before::File, false, false},
        {"missing/child", Before::NoParent, false, false},
    };
    ScratchDir temp;
    for (const Case& c : cases) {
        const std::string path = temp.path() + c.name;
        std::string bare = path;
        // The trailing '/' is dropped for the set-up and for stat, while create_directory gets the
        // path as written.
        if ('/' == bare.back()) {
            bare.pop_back();
        }
        if (Before::Folder == c.before) {
            ASSERT_EQ(0, mkdir(bare.c_str(), 0700));
            const std::string marker = bare + "/marker";
            ASSERT_EQ(0, close(open(marker.c_str(), O_CREAT | O_WRONLY, 0600)));
        } else if (Before::File == c.before) {
            ASSERT_EQ(0, close(open(bare.c_str(), O_CREAT | O_WRONLY, 0600)));
        }
        EXPECT_EQ(c.result, util::create_directory(path.c_str())) << c.name;
        struct stat info;
        const bool folderAfter = 0 == stat(bare.c_str(), &info) && S_ISDIR(info.st_mode);
        EXPECT_EQ(c.folderAfter, folderAfter) << c.name;
        if (Before::Folder == c.before) {
            EXPECT_EQ(0, access((bare + "/marker").c_str(), F_OK)) << "an existing folder is left as it was";
        }
    }
}

TEST(ApplicationData, FolderFromTheEnvironment)
{
    ScratchDir temp;
    const std::string data = temp.path() + "data";
    const std::string home = temp.path() + "home";
    ASSERT_EQ(0, mkdir(data.c_str(), 0700));
    ASSERT_EQ(0, mkdir(home.c_str(), 0700));
    {
        qorvtest::EnvironmentScope xdg("XDG_DATA_HOME", data.c_str());
        // An absolute XDG_DATA_HOME is returned with a '/' added.
        EXPECT_EQ(data + "/", str(util::get_user_application_data_path()));
    }
    {
        // A relative XDG_DATA_HOME is ignored, and the helper falls back to HOME/.local/share,
        // which must already exist.
        qorvtest::EnvironmentScope xdg("XDG_DATA_HOME", "relative/ignored");
        qorvtest::EnvironmentScope homeVar("HOME", home.c_str());
        EXPECT_EQ("<null>", str(util::get_user_application_data_path())) << "~/.local/share does not exist yet";
        // mkdir -p, because both .local and share have to be made.
        ASSERT_EQ(0, system(("mkdir -p '" + home + "/.local/share'").c_str()));
        EXPECT_EQ(home + "/.local/share/", str(util::get_user_application_data_path()));
    }
    {
        qorvtest::EnvironmentScope xdg("XDG_DATA_HOME", 0);
        qorvtest::EnvironmentScope homeVar("HOME", 0);
        // With neither variable set there is no folder to give.
        EXPECT_EQ(nullptr, util::get_user_application_data_path());
    }
}

TEST(ApplicationData, NamedFolderIsMadeOnRequest)
{
    ScratchDir temp;
    qorvtest::EnvironmentScope xdg("XDG_DATA_HOME", temp.path().c_str());
    // Only the application name appears in the path, directly under the data folder.
    const std::string expected = temp.path() + "Zintel/";
    EXPECT_EQ(expected, str(util::get_user_application_data_path("Quorvane", "Zintel", false)));
    // With the create flag false, the path is returned but not made.
    EXPECT_NE(0, access(expected.c_str(), F_OK)) << "made only when asked";
    EXPECT_EQ(expected, str(util::get_user_application_data_path("Quorvane", "Zintel", true)));
    EXPECT_EQ(0, access(expected.c_str(), F_OK));
    EXPECT_EQ(expected, str(util::get_user_application_data_path("Quorvane", "Zintel", true))) << "an existing folder is fine";
    ASSERT_EQ(0, close(open((temp.path() + "taken").c_str(), O_CREAT | O_WRONLY, 0600)));
    // A plain file where the folder should be gives null, and so does a name whose parent is
    // missing.
    EXPECT_EQ(nullptr, util::get_user_application_data_path("Quorvane", "taken", true));
    EXPECT_EQ(nullptr, util::get_user_application_data_path("Quorvane", "missing/child", true));
}

TEST(ApplicationData, NamesThatLeaveTheFolderAreRefused)
{
    ScratchDir temp;
    qorvtest::EnvironmentScope xdg("XDG_DATA_HOME", (temp.path() + "data").c_str());
    ASSERT_EQ(0, mkdir((temp.path() + "data").c_str(), 0700));
    // A name containing '/' or '..' anywhere is refused, even "a..b", which stays inside the
    // folder.
    const char* names[] = {"..", "../escaped", "a/b", "/abs", "x/../../y", "a..b"};
    for (const char* name : names) {
        EXPECT_EQ(nullptr, util::get_user_application_data_path("Quorvane", name, true)) << name;
    }
    // Nothing was created outside the data folder.
    EXPECT_NE(0, access((temp.path() + "escaped").c_str(), F_OK));
    EXPECT_DEATH(util::get_user_application_data_path(0, "a", false), "\\(0 != companyName\\)");
    EXPECT_DEATH(util::get_user_application_data_path("c", 0, false), "\\(0 != applicationName\\)");
}

TEST(TempFileName, FreshPrivateFilesWithASuffix)
{
    ScratchDir temp;
    qorvtest::EnvironmentScope tmpdir("TMPDIR", temp.path().c_str());
    std::string names[3];
    for (std::string& name : names) {
        // Each name sits in TMPDIR and ends in ".tmp". The file is made empty with mode 0600, and
        // three calls give three different names.
        name = str(util::get_temp_file_name());
        ASSERT_NE("<null>", name);
        EXPECT_EQ(0u, name.find(temp.path())) << name;
        EXPECT_EQ(".tmp", name.substr(name.size() - 4));
        struct stat info;
        ASSERT_EQ(0, stat(name.c_str(), &info)) << "the file is made, not only named";
        EXPECT_TRUE(S_ISREG(info.st_mode));
        EXPECT_EQ(0600u, info.st_mode & 0777u);
        EXPECT_EQ(0, info.st_size);
    }
    EXPECT_NE(names[0], names[1]);
    EXPECT_NE(names[1], names[2]);
    EXPECT_NE(names[0], names[2]);
}

// A FIFO without a writer would block a plain open for ever: the check runs
// in a child that an alarm ends, so that a fault fails the test instead of
// hanging it.
TEST(OpenRegularFileDeathTest, OnlyRegularFilesOpenAndNothingElseWaits)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    ScratchDir temp;
    const std::string file = temp.write("file.bin", std::string("a\0b", 3));
    const std::string fifo = temp.path("fifo");
    ASSERT_EQ(0, mkfifo(fifo.c_str(), 0600));
    // Only the regular file may open. The FIFO, the folder, the missing path and /dev/null, which
    // is a device, must all give null.
    const struct {
        std::string path;
        bool opens;
    } cases[] = {
        {file, true}, {fifo, false}, {temp.path(), false}, {temp.path("missing"), false}, {"/dev/null", false},
    };
    EXPECT_EXIT(
        {
            alarm(5);
            for (const auto& c : cases) {
                FILE* opened = util::open_regular_file(c.path.c_str());
                if (c.opens != (nullptr != opened)) {
                    fprintf(stderr, "%s\n", c.path.c_str());
                    // std::_Exit leaves the child without running destructors or exit handlers.
                    // Exit code 1 marks a wrong open result and 2 a wrong read or flag.
                    std::_Exit(1);
                }
                if (opened) {
                    char bytes[4] = {};
                    const int flags = fcntl(fileno(opened), F_GETFL);
                    // Reads block as they would after fopen.
                    if (3 != fread(bytes, 1, sizeof bytes, opened) || 0 != memcmp("a\0b", bytes, 3) ||
                        0 != (flags & O_NONBLOCK)) {
                        std::_Exit(2);
                    }
                    fclose(opened);
                }
            }
            std::_Exit(0);
        },
        testing::ExitedWithCode(0), "^$");
}

TEST(TempFileName, UnwritableFolderGivesNull)
{
    qorvtest::EnvironmentScope tmpdir("TMPDIR", "/nonexistent/qorv");
    // A TMPDIR that does not exist gives null.
    EXPECT_EQ(nullptr, util::get_temp_file_name());
}

}

namespace {

// DejaVu Sans comes from fonts-dejavu-core, which scripts/packages installs.
TEST(FontPath, FamilyFileOrNull)
{
    const std::string path = str(util::get_font_path("DejaVu Sans"));
    ASSERT_NE("<null>", path);
    EXPECT_EQ(0, access(path.c_str(), R_OK)) << path;
    // An unknown family gives null.
    EXPECT_EQ(nullptr, util::get_font_path("NoSuchFamily Qorv"));
}

TEST(FontPathDeathTest, FamilyMustBeAscii)
{
    // A null family and one that is not ASCII are both contract violations.
    EXPECT_DEATH(util::get_font_path(0), "\\(0 != fontFamily\\), function get_font_path");
    EXPECT_DEATH(util::get_font_path("Caf\xC3\xA9"), "\\(is_ascii\\(fontFamily\\)\\)");
}

}
