// The meter plug-in with a view factory that makes no view: every call goes
// to the built plug-in, but for the Cocoa UI property, which names this
// module's bundle and its factory class, whose view is always null.
#include "au/AUCocoaUIView.h"
#include "au/AudioUnit.h"
#include "cf/CoreFoundation.h"
#include "objc/runtime.h"
#include "zntl/zintelconstants.h"

#include <dlfcn.h>

#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

// The class the Cocoa UI property names: it reports interface version 0 and a description, and
// makes no view.
class NoViewFactory : public NSObject, public AUCocoaUIBase {
public:
    static NSObject* alloc() { return new NoViewFactory(); }

    unsigned interfaceVersion() override { return 0; }
    NSView* uiViewForAudioUnit(AudioUnit, NSSize) override { return 0; }
    CFStringRef description() override
    {
        return CFStringCreateWithCString(kCFAllocatorDefault, "no view", kCFStringEncodingASCII);
    }
};

const objc_class CLASS = {"QorvNoViewFactory", &NoViewFactory::alloc};
// CLASS is handed to the registrar at static initialisation, and the property below reports
// CLASS.name, so the registered name and the reported name come from one object.
platform::ClassRegistrar s_class(&CLASS);

ComponentRoutine plugin()
{
    // The built plug-in is loaded on the first call only, in a thread-safe local static.
    // RTLD_LOCAL keeps its symbols out of the global scope. If it cannot be loaded, the process
    // aborts, since no call could then be forwarded.
    static const ComponentRoutine entry = [] {
        void* library = dlopen(QORV_PLUGIN_PATH, RTLD_NOW | RTLD_LOCAL);
        void* symbol = library ? dlsym(library, zntl::ZINTEL_ENTRY_NAME) : nullptr;
        if (!symbol) {
            fprintf(stderr, "noview_plugin: cannot load %s\n", QORV_PLUGIN_PATH);
            abort();
        }
        return reinterpret_cast<ComponentRoutine>(symbol);
    }();
    return entry;
}

// This module's bundle: the folder three levels above its executable.
std::string bundlePath()
{
    Dl_info info;
    // The address of any function in this module locates its file; failure gives an empty path.
    if (!dladdr(reinterpret_cast<void*>(&plugin), &info) || !info.dli_fname) {
        return std::string();
    }
    std::string path = info.dli_fname;
    // Erasing three components turns .../Bundle/Contents/MacOS/file into .../Bundle.
    for (int i = 0; i < 3; ++i) {
        path.erase(path.find_last_of('/'));
    }
    return path;
}

}

extern "C" __attribute__((visibility("default"))) OSStatus ZintelDemoAuEntry(ComponentParameters* parameters,
                                                                              void* storage)
{
    if (parameters && kAudioUnitGetPropertySelect == parameters->what) {
        const AudioUnitGetPropertyArguments& get =
            *static_cast<const AudioUnitGetPropertyArguments*>(parameters->arguments);
        // The request is answered here only when the caller gave room for the whole structure;
        // otherwise it goes to the built plug-in.
        if (kAudioUnitProperty_CocoaUI == get.id && get.outData && get.ioDataSize
            && sizeof(AudioUnitCocoaViewInfo) <= *get.ioDataSize) {
            AudioUnitCocoaViewInfo* info = static_cast<AudioUnitCocoaViewInfo*>(get.outData);
            const CFStringRef path =
                CFStringCreateWithCString(kCFAllocatorDefault, bundlePath().c_str(), kCFStringEncodingUTF8);
            info->mCocoaAUViewBundleLocation =
                CFURLCreateWithFileSystemPath(kCFAllocatorDefault, path, kCFURLPOSIXPathStyle, true);
            CFRelease(path);
            // Only the first class slot is filled. The URL and the string created here are not
            // released and pass to the caller with the structure.
            info->mCocoaAUViewClass[0] = CFStringCreateWithCString(kCFAllocatorDefault, CLASS.name,
                                                                   kCFStringEncodingASCII);
            *get.ioDataSize = sizeof(AudioUnitCocoaViewInfo);
            return noErr;
        }
    }
    // Every other selector and property goes unchanged to the built plug-in's entry.
    return plugin()(parameters, storage);
}
