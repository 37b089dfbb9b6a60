#ifndef PLATFORM_OBJC_NSBUNDLE_H
#define PLATFORM_OBJC_NSBUNDLE_H

#include "objc/runtime.h"
#include "runloop/NSObject.h"

#include <mutex>
#include <string>

// Foundation's bundle, as far as a host needs it to reach a plug-in's
// classes: a folder whose executable, Contents/MacOS/ + the CFBundleExecutable
// of Contents/Info.plist, is loaded on demand and defines classes. Any thread.
class NSBundle : public NSObject {
public:
    // bundleWithPath: the bundle whose folder is the path, or null when there
    // is no such folder. The process keeps its bundles, as Foundation does:
    // one path gives the same object every time, never released.
    static NSBundle* bundleWithPath(const char* path);

    // The folder's canonical path.
    const char* bundlePath() const { return m_path.c_str(); }

    // Loads the executable once: true when it is loaded. An Info.plist
    // without an executable name, a name that would lead out of
    // Contents/MacOS/, or a file that cannot be loaded give false, with a
    // warning.
    bool load();
    bool isLoaded() const;

    // classNamed: loads the executable, then the class of that name that it
    // defines; null when there is none (a class of that name from another
    // module is not this bundle's).
    Class classNamed(const char* name);

private:
    explicit NSBundle(const std::string& path);
    ~NSBundle() override;

    const std::string m_path;
    mutable std::mutex m_mutex;
    // The loaded executable's canonical path; empty until loaded.
    std::string m_executable;
    void* m_handle;
};

#endif
