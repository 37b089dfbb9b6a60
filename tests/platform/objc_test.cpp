// Classes by name and bundles that load the modules defining them, as a host
// reaches a plug-in's Cocoa view factory: bundles laid out by the tests around
// copies of a module that defines one class.
#include "au/AUCocoaUIView.h"
#include "objc/NSBundle.h"
#include "objc/runtime.h"
#include "support/logcapture.h"
#include "support/scratchdir.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

using qorvtest::LogCapture;
using qorvtest::ScratchDir;

// The class name that the class module's static registrar defines when the module is loaded.
const char PROBE_CLASS[] = "QorvProbeViewFactory";

NSObject* make_object()
{
    return new NSObject();
}

const objc_class FIRST = {"QorvTestFirst", &make_object};
// A second class object with FIRST's name, used to check how a duplicate name is handled.
const objc_class SAME_NAME = {"QorvTestFirst", &make_object};

// Wraps the given key and value entries in a minimal XML property list.
std::string plist(const std::string& entries)
{
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\">\n<dict>\n" + entries +
           "</dict>\n</plist>\n";
}

// A bundle in the scratch folder: Info.plist as given, and a copy of the
// class module as Contents/MacOS/Probe when asked.
std::string make_bundle(const ScratchDir& dir, const std::string& name, const std::string& info, bool withModule)
{
    const std::string bundle = dir.path(name);
    for (const std::string& folder : {bundle, bundle + "/Contents", bundle + "/Contents/MacOS"}) {
        // Each level is created on its own. A failure is reported but does not stop the test, so
        // the later assertions show what went wrong.
        EXPECT_EQ(0, mkdir(folder.c_str(), 0700)) << folder;
    }
    dir.write(name + "/Contents/Info.plist", info);
    if (withModule) {
        // Each bundle gets its own byte copy of the built class module, so every bundle loads a
        // separate file that defines the same class.
        dir.write(name + "/Contents/MacOS/Probe", ScratchDir::read(QORV_CLASS_MODULE));
    }
    return bundle;
}

// Gives an identifier and the executable name "Probe", which matches the file that make_bundle
// copies in.
const std::string PROBE_INFO = plist("\t<key>CFBundleIdentifier</key>\n\t<string>com.example.probe</string>\n"
                                     "\t<key>CFBundleExecutable</key>\n\t<string>Probe</string>\n");

TEST(ObjcRuntime, ClassesByNameAndTheFirstOfANameWins)
{
    // The name must be unknown at first, so this test owns it from start to end.
    EXPECT_EQ(nullptr, objc_getClass("QorvTestFirst"));
    ASSERT_TRUE(objc_registerClass(&FIRST));
    LogCapture log;
    // A second class with a taken name is refused with exactly one warning, and the first class
    // stays registered.
    EXPECT_FALSE(objc_registerClass(&SAME_NAME));
    const std::vector<std::string> lines = log.lines();
    ASSERT_EQ(1u, lines.size());
    EXPECT_EQ(0u, lines[0].find("objc: Class QorvTestFirst is implemented in two modules")) << lines[0];
    EXPECT_EQ(&FIRST, objc_getClass("QorvTestFirst"));
    // The registry notes the module that defines the class: this program.
    char* module = objc_copyClassModulePath(&FIRST);
    // The registry records the defining module, which here is the test program. Its canonical path
    // comes from /proc/self/exe, and both malloc'd strings are freed.
    char* self = realpath("/proc/self/exe", nullptr);
    ASSERT_NE(nullptr, module);
    EXPECT_STREQ(self, module);
    free(module);
    free(self);
    // A class object that was never registered has no module path.
    EXPECT_EQ(nullptr, objc_copyClassModulePath(&SAME_NAME));
    // Only the registered class is forgotten by its own object.
    objc_unregisterClass(&SAME_NAME);
    EXPECT_EQ(&FIRST, objc_getClass("QorvTestFirst"));
    objc_unregisterClass(&FIRST);
    EXPECT_EQ(nullptr, objc_getClass("QorvTestFirst"));
    EXPECT_EQ(nullptr, objc_getClass(nullptr));
}

TEST(NSBundle, OneObjectPerFolder)
{
    ScratchDir dir;
    const std::string bundle = make_bundle(dir, "Same.component", PROBE_INFO, false);
    NSBundle* first = NSBundle::bundleWithPath(bundle.c_str());
    ASSERT_NE(nullptr, first);
    // A different spelling of the same folder, with "./" and a trailing slash, gives the same
    // object, so bundles are kept one per canonical folder.
    EXPECT_EQ(first, NSBundle::bundleWithPath((dir.path() + "./Same.component/").c_str()));
    EXPECT_FALSE(first->isLoaded());
    // A folder that doesn't exist, a file that isn't a folder, and a null path are all refused.
    EXPECT_EQ(nullptr, NSBundle::bundleWithPath(dir.path("missing.component").c_str()));
    EXPECT_EQ(nullptr, NSBundle::bundleWithPath((bundle + "/Contents/Info.plist").c_str()));
    EXPECT_EQ(nullptr, NSBundle::bundleWithPath(nullptr));
}

// What a host does with the Cocoa UI property: bundle, class by name, alloc,
// init, and the protocol in the instance.
TEST(NSBundle, LoadsItsExecutableAndGivesItsClasses)
{
    ScratchDir dir;
    NSBundle* bundle = NSBundle::bundleWithPath(make_bundle(dir, "Probe.component", PROBE_INFO, true).c_str());
    ASSERT_NE(nullptr, bundle);
    // The class is unknown until its module is loaded; classNamed loads the bundle's executable
    // first.
    EXPECT_EQ(nullptr, objc_getClass(PROBE_CLASS));
    Class cls = bundle->classNamed(PROBE_CLASS);
    ASSERT_NE(nullptr, cls);
    EXPECT_TRUE(bundle->isLoaded());
    EXPECT_EQ(nullptr, bundle->classNamed("QorvMissingClass"));

    NSObject* object = cls->alloc();
    ASSERT_NE(nullptr, object);
    AUCocoaUIBase* factory = dynamic_cast<AUCocoaUIBase*>(object);
    ASSERT_NE(nullptr, factory);
    // Before init the factory reports version 0, and after init it reports 7. This shows that
    // alloc and init are separate steps and that init returns the same object.
    EXPECT_EQ(0u, factory->interfaceVersion());
    ASSERT_EQ(object, object->init());
    EXPECT_EQ(7u, factory->interfaceVersion());
    object->release();
}

TEST(NSBundle, AClassOfAnotherModuleIsNotTheBundles)
{
    ScratchDir dir;
    NSBundle* first = NSBundle::bundleWithPath(make_bundle(dir, "First.component", PROBE_INFO, true).c_str());
    NSBundle* second = NSBundle::bundleWithPath(make_bundle(dir, "Second.component", PROBE_INFO, true).c_str());
    ASSERT_NE(nullptr, first);
    ASSERT_NE(nullptr, second);
    // Loaded before the test, the class is the first copy's, whichever bundle
    // loads first here.
    Class cls = objc_getClass(PROBE_CLASS) ? objc_getClass(PROBE_CLASS) : first->classNamed(PROBE_CLASS);
    ASSERT_NE(nullptr, cls);
    LogCapture log;
    // The second copy defines the same name, so its registration loses with a warning. The bundle
    // does not hand out the other module's class, even though its own load succeeded.
    EXPECT_EQ(nullptr, second->classNamed(PROBE_CLASS));
    EXPECT_TRUE(second->isLoaded());
    const std::vector<std::string> lines = log.lines();
    ASSERT_EQ(1u, lines.size());
    EXPECT_EQ(0u, lines[0].find("objc: Class QorvProbeViewFactory is implemented in two modules")) << lines[0];
}

TEST(NSBundle, WhatCannotBeLoadedIsRefusedWithAWarning)
{
    ScratchDir dir;
    const struct {
        const char* name;
        std::string info;
        bool withModule;
        const char* warning;
    } cases[] = {
        {"NoName.component", plist("\t<key>CFBundleName</key>\n\t<string>Probe</string>\n"), true, "no executable"},
        {"NoPlist.component", "", true, "no executable"},
        {"Array.component", plist("\t<key>CFBundleExecutable</key>\n\t<array/>\n"), true, "no executable"},
        {"Up.component", plist("\t<key>CFBundleExecutable</key>\n\t<string>../../../Probe</string>\n"), true,
         "refused the executable name '../../../Probe'"},
        {"Dots.component", plist("\t<key>CFBundleExecutable</key>\n\t<string>..</string>\n"), true,
         "refused the executable name '..'"},
        {"Missing.component", PROBE_INFO, false, "failed to load"},
    };
    // Each case builds a bundle that can be created but not loaded. After a failed load, no class
    // comes back, the bundle is not marked loaded, and the first log line starts with "NSBundle: "
    // followed by the expected warning.
    for (const auto& c : cases) {
        NSBundle* bundle = NSBundle::bundleWithPath(make_bundle(dir, c.name, c.info, c.withModule).c_str());
        ASSERT_NE(nullptr, bundle) << c.name;
        // The capture starts after bundleWithPath, so it holds only what load and classNamed log.
        LogCapture log;
        EXPECT_FALSE(bundle->load()) << c.name;
        EXPECT_EQ(nullptr, bundle->classNamed(PROBE_CLASS)) << c.name;
        EXPECT_FALSE(bundle->isLoaded()) << c.name;
        const std::vector<std::string> lines = log.lines();
        ASSERT_FALSE(lines.empty()) << c.name;
        EXPECT_EQ(0u, lines[0].find(std::string("NSBundle: ") + c.warning)) << lines[0];
    }
}

// Reading or loading a FIFO would wait for a writer: an Info.plist or an
// executable that is not a regular file is refused at once. Each load runs
// in a child process, which an alarm ends if it hangs.
TEST(NSBundle, WhatIsNotARegularFileIsRefusedAtOnce)
{
    ScratchDir dir;
    const std::string fifoPlist = make_bundle(dir, "FifoPlist.component", "", false);
    // make_bundle wrote an empty Info.plist, which is swapped for a FIFO here.
    ASSERT_EQ(0, unlink((fifoPlist + "/Contents/Info.plist").c_str()));
    ASSERT_EQ(0, mkfifo((fifoPlist + "/Contents/Info.plist").c_str(), 0600));
    const std::string fifoExecutable = make_bundle(dir, "FifoExecutable.component", PROBE_INFO, false);
    ASSERT_EQ(0, mkfifo((fifoExecutable + "/Contents/MacOS/Probe").c_str(), 0600));
    const std::string folder = make_bundle(dir, "Folder.component", PROBE_INFO, false);
    ASSERT_EQ(0, mkdir((folder + "/Contents/MacOS/Probe").c_str(), 0700));
    for (const std::string& path : {fifoPlist, fifoExecutable, folder}) {
        // Each load runs in a child process, so opening a FIFO can block only the child. alarm(10)
        // ends a hung child with SIGALRM, and then WIFEXITED is false.
        const pid_t pid = fork();
        if (0 == pid) {
            alarm(10);
            NSBundle* bundle = NSBundle::bundleWithPath(path.c_str());
            // _exit skips the child's exit handlers. Status 0 means the bundle object was made and
            // its load was refused.
            _exit(bundle && !bundle->load() ? 0 : 1);
        }
        int status = 0;
        ASSERT_EQ(pid, waitpid(pid, &status, 0)) << path;
        EXPECT_TRUE(WIFEXITED(status)) << path << " hung";
        EXPECT_EQ(0, WIFEXITED(status) ? WEXITSTATUS(status) : -1) << path << " was loaded";
    }
    // The folder case cannot block, so it runs again here in this process to check the exact
    // warning text.
    NSBundle* bundle = NSBundle::bundleWithPath(folder.c_str());
    ASSERT_NE(nullptr, bundle);
    LogCapture log;
    EXPECT_FALSE(bundle->load());
    const std::vector<std::string> lines = log.lines();
    ASSERT_EQ(1u, lines.size());
    EXPECT_EQ("NSBundle: " + folder + "/Contents/MacOS/Probe is not a regular file.", lines[0]);
}

}
