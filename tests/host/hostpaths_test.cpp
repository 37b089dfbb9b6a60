// What the stand-in host does with the paths it is given: it opens only
// regular files (a FIFO or a device would hang it or be clobbered), refuses
// a view image that is not a .png file, that is its input, that the user may
// not write or that is a link to nothing, follows a link to the file it
// names, and never destroys a file when writing the view's image fails or a
// signal stops it.
#include "hostrun.h"
#include "support/scratchdir.h"

#include <gtest/gtest.h>

#include <dirent.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <ios>
#include <set>
#include <string>
#include <vector>

namespace {

using hosttest::CANNOT_OBEY_PERMISSIONS;
using hosttest::Environment;
using hosttest::isOneErrorLine;
using hosttest::Limits;
using hosttest::Result;
using hosttest::runHost;
using hosttest::SoundFile;
using qorvtest::ScratchDir;

const int RATE = 48000;

// A short sound, and its bytes as the file holds them.
std::vector<float> tone()
{
    std::vector<float> samples(RATE / 10);
    for (size_t i = 0; i < samples.size(); ++i) {
        samples[i] = (i % 48 < 24) ? 0.25f : -0.25f;
    }
    return samples;
}

// The names in a folder.
std::set<std::string> names(const std::string& folder)
{
    std::set<std::string> found;
    DIR* dir = opendir(folder.c_str());
    if (!dir) {
        ADD_FAILURE() << folder << ": " << strerror(errno);
        return found;
    }
    while (const dirent* entry = readdir(dir)) {
        const std::string name = entry->d_name;
        if (name != "." && name != "..") {
            found.insert(name);
        }
    }
    closedir(dir);
    return found;
}

std::string joined(const std::vector<std::string>& arguments)
{
    std::string text;
    for (const std::string& argument : arguments) {
        text += argument + " ";
    }
    return text;
}

// Each of these is refused with one error line, before anything is
// rendered, and the file named as the view's image is left byte for byte.
TEST(ZintelHostPaths, AViewImageThatIsNotANewOrRegularPngFileIsRefused)
{
    const ScratchDir dir;
    const SoundFile sound(RATE, 1, tone());
    const std::string bytes = ScratchDir::read(sound.path());
    const std::string song = dir.write("song.wav", bytes);
    const std::string soundPng = dir.write("sound.png", bytes);
    const std::string linked = dir.path("linked.png");
    ASSERT_EQ(0, link(song.c_str(), linked.c_str()));
    const std::string folder = dir.path("folder.png");
    ASSERT_EQ(0, mkdir(folder.c_str(), 0700));

    const struct {
        std::vector<std::string> arguments;
        std::string target;
        int status;
        std::string mentions;
    } cases[] = {
        // The image's name forgotten: the sound file became the image.
        {{"--view", song}, song, 2, "--view needs a file name ending in .png"},
        {{"--view", song, song}, song, 2, "--view needs a file name ending in .png"},
        {{"--view", soundPng, soundPng}, soundPng, 1, "is the file to render"},
        {{"--view", linked, song}, linked, 1, "is the file to render"},
        {{"--view", folder}, folder, 1, "not a regular file"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(joined(c.arguments));
        const Result result = runHost(c.arguments);
        EXPECT_TRUE(isOneErrorLine(result)) << "status " << result.status << "\nout: " << result.out
                                            << "\nerr: " << result.err;
        EXPECT_EQ(c.status, result.status);
        EXPECT_NE(std::string::npos, result.err.find(c.mentions)) << result.err;
        struct stat status;
        ASSERT_EQ(0, stat(c.target.c_str(), &status));
        if (S_ISREG(status.st_mode)) {
            EXPECT_TRUE(bytes == ScratchDir::read(c.target)) << c.target << " changed";
        }
    }
    EXPECT_EQ((std::set<std::string>{"song.wav", "sound.png", "linked.png", "folder.png"}), names(dir.path()));
}

// The image's name ends in .png in any case.
TEST(ZintelHostPaths, TheViewImagesNameMayEndInAnyCase)
{
    const ScratchDir dir;
    const SoundFile sound(RATE, 1, tone());
    const Result result = runHost({"--view", dir.path("View.PNG"), sound.path()});
    EXPECT_EQ(0, result.status) << result.err;
    EXPECT_EQ(std::set<std::string>{"View.PNG"}, names(dir.path()));
}

// A write that fails on the way (here at a file size limit) leaves the old
// image as it was and no temporary file behind.
TEST(ZintelHostPaths, AFailedWriteLeavesTheTargetAsItWas)
{
    const ScratchDir dir;
    const SoundFile sound(RATE, 2, std::vector<float>(RATE / 10 * 2, 0.25f));
    const std::string target = dir.write("view.png", "the old image");
    Limits limits;
    limits.fileSize = 4096;
    const Result result = runHost({"--view", target, sound.path()}, limits);
    EXPECT_EQ(1, result.status);
    EXPECT_NE(std::string::npos, result.err.find("zintel-host: cannot write the view's image")) << result.err;
    EXPECT_EQ("the old image", ScratchDir::read(target));
    EXPECT_EQ(std::set<std::string>{"view.png"}, names(dir.path()));
}

bool isPng(const std::string& path)
{
    return ScratchDir::read(path).rfind("\x89PNG\r\n\x1a\n", 0) == 0;
}

// Where a symbolic link points.
std::string linkTarget(const std::string& path)
{
    char target[4096];
    const ssize_t n = readlink(path.c_str(), target, sizeof target);
    return n < 0 ? std::string() : std::string(target, static_cast<size_t>(n));
}

// The temporary file beside the target adds nothing to the target's name:
// any name the folder takes works, up to the longest.
TEST(ZintelHostPaths, AnyNameTheFolderTakesWorks)
{
    const SoundFile sound(RATE, 1, tone());
    for (const size_t length : {244, 255}) {
        SCOPED_TRACE(length);
        const ScratchDir dir;
        const std::string name = std::string(length - 4, 'v') + ".png";
        const Result result = runHost({"--view", dir.path(name), sound.path()});
        EXPECT_EQ(0, result.status) << result.err;
        EXPECT_EQ(std::set<std::string>{name}, names(dir.path()));
        EXPECT_TRUE(isPng(dir.path(name)));
    }
}

// The image is a new file as any other program makes it: 0666 less the
// umask, so that others may read it, or the user's group write it, where the
// user lets them.
TEST(ZintelHostPaths, TheImageHasTheModeOfANewFile)
{
    const SoundFile sound(RATE, 1, tone());
    for (const mode_t mask : {002, 022, 027}) {
        SCOPED_TRACE(mask);
        const ScratchDir dir;
        const mode_t previous = umask(mask);
        const Result result = runHost({"--view", dir.path("view.png"), sound.path()});
        umask(previous);
        ASSERT_EQ(0, result.status) << result.err;
        struct stat status;
        ASSERT_EQ(0, stat(dir.path("view.png").c_str(), &status));
        EXPECT_EQ(0666 & ~mask, status.st_mode & 0777) << std::oct << (status.st_mode & 0777);
    }
}

// A write stopped by a signal says so in one line, removes its own file and
// leaves the old image. A file size limit (SIGXFSZ in a shell after "ulimit
// -f") fails as a full disk does, with status 1; SIGINT and SIGTERM, sent in
// the middle of the write, end the host as they end any program once it has
// cleaned up.
TEST(ZintelHostPaths, AWriteStoppedByASignalLeavesTheTargetAsItWas)
{
    const SoundFile sound(RATE, 2, std::vector<float>(RATE / 10 * 2, 0.25f));
    Limits sizeLimit;
    sizeLimit.fileSize = 4096;
    sizeLimit.fileSizeSignal = true;
    const struct {
        const char* name;
        Limits limits;
        Environment environment;
        int status;
        std::string reason;
    } cases[] = {
        {"file size limit", sizeLimit, {}, 1, "File too large"},
        {"SIGINT", Limits(), hosttest::signalInCall("fsync", SIGINT), 128 + SIGINT, "stopped by SIGINT"},
        {"SIGTERM", Limits(), hosttest::signalInCall("fsync", SIGTERM), 128 + SIGTERM, "stopped by SIGTERM"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const ScratchDir dir;
        const std::string target = dir.write("view.png", "the old image");
        const Result result = runHost({"--view", target, sound.path()}, c.limits, c.environment);
        EXPECT_EQ(c.status, result.status);
        EXPECT_EQ("zintel-host: cannot write the view's image '" + target + "': " + c.reason + "\n", result.err);
        EXPECT_EQ("the old image", ScratchDir::read(target));
        EXPECT_EQ(std::set<std::string>{"view.png"}, names(dir.path()));
    }
}

// A signal that cannot stop the write lets the image replace the target. One
// the host was started ignoring stays ignored, during the write too, and the
// host succeeds. One that comes while the new file replaces the target, after
// the write last looked for a signal, is not lost: the host ends by it once
// the image is in place, as it would a moment later without the write.
TEST(ZintelHostPaths, ASignalThatCannotStopTheWriteLetsTheImageReplaceTheTarget)
{
    const SoundFile sound(RATE, 2, std::vector<float>(RATE / 10 * 2, 0.25f));
    Limits ignoring;
    ignoring.ignoreIntAndTerm = true;
    const struct {
        const char* name;
        Limits limits;
        Environment environment;
        int status;
    } cases[] = {
        {"SIGINT ignored, in the write", ignoring, hosttest::signalInCall("fsync", SIGINT), 0},
        {"SIGTERM ignored, in the write", ignoring, hosttest::signalInCall("fsync", SIGTERM), 0},
        {"SIGINT in the rename", Limits(), hosttest::signalInCall("rename", SIGINT), 128 + SIGINT},
        {"SIGTERM in the rename", Limits(), hosttest::signalInCall("rename", SIGTERM), 128 + SIGTERM},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const ScratchDir dir;
        const std::string target = dir.write("view.png", "the old image");
        const Result result = runHost({"--view", target, sound.path()}, c.limits, c.environment);
        EXPECT_EQ(c.status, result.status) << result.err;
        EXPECT_EQ("", result.err);
        EXPECT_TRUE(isPng(target));
        EXPECT_EQ(std::set<std::string>{"view.png"}, names(dir.path()));
    }
}

// A file the user may not write is refused, as copying over it would be,
// though the folder would let the host replace it.
TEST(ZintelHostPaths, AFileTheUserMayNotWriteIsRefused)
{
    const SoundFile sound(RATE, 1, tone());
    // Root's power to write any file is given up for the run; another user's
    // file takes root to make.
    Limits limits;
    limits.obeyPermissions = 0 == geteuid();
    const struct {
        const char* name;
        mode_t mode;
        bool othersFile;
    } cases[] = {{"read-only", 0444, false}, {"another user's", 0644, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const ScratchDir dir;
        const std::string target = dir.write("view.png", "the old image");
        ASSERT_EQ(0, chmod(target.c_str(), c.mode));
        // The last case: a skip leaves out none of the others.
        if (c.othersFile && 0 != chown(target.c_str(), 65534, 65534)) {
            GTEST_SKIP() << "cannot make another user's file: " << strerror(errno);
        }
        const Result result = runHost({"--view", target, sound.path()}, limits);
        if (CANNOT_OBEY_PERMISSIONS == result.status) {
            GTEST_SKIP() << "cannot give up the power to write any file";
        }
        EXPECT_TRUE(isOneErrorLine(result)) << result.err;
        EXPECT_EQ(1, result.status);
        EXPECT_NE(std::string::npos, result.err.find(strerror(EACCES))) << result.err;
        EXPECT_EQ("the old image", ScratchDir::read(target));
        EXPECT_EQ(std::set<std::string>{"view.png"}, names(dir.path()));
    }
}

// A symbolic link is followed to the file it names, in whatever folder: that
// file gets the image, and the link stays as it was.
TEST(ZintelHostPaths, ALinkIsFollowedToTheFileItNames)
{
    const ScratchDir dir;
    const SoundFile sound(RATE, 1, tone());
    ASSERT_EQ(0, mkdir(dir.path("images").c_str(), 0700));
    dir.write("images/real.png", "the old image");
    ASSERT_EQ(0, symlink("images/real.png", dir.path("view.png").c_str()));
    const Result result = runHost({"--view", dir.path("view.png"), sound.path()});
    ASSERT_EQ(0, result.status) << result.err;
    EXPECT_EQ("images/real.png", linkTarget(dir.path("view.png")));
    EXPECT_TRUE(isPng(dir.path("images/real.png")));
    EXPECT_EQ((std::set<std::string>{"images", "view.png"}), names(dir.path()));
    EXPECT_EQ(std::set<std::string>{"real.png"}, names(dir.path("images")));
}

// A link that names nothing, or that names itself through other links, is
// an error before anything is rendered, never taken for "nothing there".
TEST(ZintelHostPaths, ADanglingLinkOrALinkLoopIsAnError)
{
    const SoundFile sound(RATE, 1, tone());
    const struct {
        const char* name;
        std::vector<std::pair<std::string, std::string>> links;
        std::string reason;
    } cases[] = {
        {"dangling", {{"view.png", "gone.png"}}, "a symbolic link that names nothing"},
        {"loop", {{"view.png", "other.png"}, {"other.png", "view.png"}}, strerror(ELOOP)},
        {"itself", {{"view.png", "view.png"}}, strerror(ELOOP)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const ScratchDir dir;
        std::set<std::string> made;
        for (const auto& link : c.links) {
            ASSERT_EQ(0, symlink(link.second.c_str(), dir.path(link.first).c_str()));
            made.insert(link.first);
        }
        const Result result = runHost({"--view", dir.path("view.png"), sound.path()});
        EXPECT_TRUE(isOneErrorLine(result)) << result.err;
        EXPECT_EQ(1, result.status);
        EXPECT_NE(std::string::npos, result.err.find(c.reason)) << result.err;
        for (const auto& link : c.links) {
            EXPECT_EQ(link.second, linkTarget(dir.path(link.first)));
        }
        EXPECT_EQ(made, names(dir.path()));
    }
}

// A folder the host may not write into gets no image and no temporary file.
TEST(ZintelHostPaths, AnUnwritableFolderGetsNothing)
{
    const ScratchDir dir;
    const SoundFile sound(RATE, 1, tone());
    const std::string folder = dir.path("locked");
    ASSERT_EQ(0, mkdir(folder.c_str(), 0500));
    Limits limits;
    limits.obeyPermissions = true;
    const Result result = runHost({"--view", folder + "/view.png", sound.path()}, limits);
    chmod(folder.c_str(), 0700);
    if (CANNOT_OBEY_PERMISSIONS == result.status) {
        GTEST_SKIP() << "cannot give up the power to write into any folder";
    }
    EXPECT_EQ(1, result.status);
    EXPECT_TRUE(isOneErrorLine(result)) << result.err;
    EXPECT_EQ(std::set<std::string>{}, names(folder));
}

// The host run as root with a device node as its image once deleted the
// node: it is refused and stays.
TEST(ZintelHostPaths, ADeviceNodeAsTheViewImageIsRefusedAndStays)
{
    const ScratchDir dir;
    const std::string node = dir.path("full.png");
    // The node of /dev/full, where every write fails.
    if (0 != mknod(node.c_str(), S_IFCHR | 0600, makedev(1, 7))) {
        GTEST_SKIP() << "cannot make a device node (" << strerror(errno) << "): it takes root";
    }
    const Result result = runHost({"--view", node, "--duration", "0.1"});
    EXPECT_TRUE(isOneErrorLine(result)) << result.err;
    EXPECT_NE(std::string::npos, result.err.find("not a regular file")) << result.err;
    struct stat status;
    ASSERT_EQ(0, lstat(node.c_str(), &status));
    EXPECT_TRUE(S_ISCHR(status.st_mode));
    EXPECT_EQ(std::set<std::string>{"full.png"}, names(dir.path()));
}

// A FIFO opened for reading or writing blocks until someone opens the other
// end: as the view's image, the plug-in, the sound file or the executable of
// the view's bundle it gets an error at once. The host is killed if it hangs.
TEST(ZintelHostPaths, AFifoGetsAnErrorAtOnce)
{
    const ScratchDir dir;
    const std::string fifo = dir.path("fifo.png");
    ASSERT_EQ(0, mkfifo(fifo.c_str(), 0600));
    // A copy of the plug-in in a bundle whose executable, as its Info.plist
    // names it, is a FIFO.
    const std::string copy = hosttest::copyPluginInBundle(dir, "Fifo");
    ASSERT_EQ(0, mkfifo(dir.path("Copy.component/Contents/MacOS/Fifo").c_str(), 0600));

    const struct {
        std::vector<std::string> arguments;
        std::string mentions;
    } cases[] = {
        {{"--view", fifo, "--duration", "0.1"}, "not a regular file"},
        {{"--plugin", fifo, "--duration", "0.1"}, "not a regular file"},
        {{fifo}, "not a regular file"},
        {{"--plugin", copy, "--view", dir.path("view.png"), "--duration", "0.1"},
         "zintel-host: cannot load the plug-in's view bundle"},
    };
    Limits limits;
    limits.killAfter = 10.0;
    for (const auto& c : cases) {
        SCOPED_TRACE(joined(c.arguments));
        const Result result = runHost(c.arguments, limits);
        EXPECT_FALSE(result.killed) << "hung";
        EXPECT_EQ(1, result.status);
        EXPECT_NE(std::string::npos, result.err.find(c.mentions)) << result.err;
    }
}

}
