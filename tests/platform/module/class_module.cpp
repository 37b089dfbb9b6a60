// A module that defines a Cocoa view factory class, as the plug-in does: a
// host finds it by name once the module is loaded, makes an instance and
// reaches the protocol in it. Copies of the module define the class again.
#include "au/AUCocoaUIView.h"
#include "objc/runtime.h"

namespace {

class ProbeViewFactory : public NSObject, public AUCocoaUIBase {
public:
    static NSObject* alloc() { return new ProbeViewFactory(); }

    id init() override
    {
        m_initialised = true;
        return NSObject::init();
    }

    unsigned interfaceVersion() override { return m_initialised ? 7 : 0; }
    NSView* uiViewForAudioUnit(AudioUnit, NSSize) override { return 0; }
    CFStringRef description() override
    {
        return CFStringCreateWithCString(kCFAllocatorDefault, "probe", kCFStringEncodingASCII);
    }

private:
    bool m_initialised = false;
};

const objc_class CLASS = {"QorvProbeViewFactory", &ProbeViewFactory::alloc};
platform::ClassRegistrar s_class(&CLASS);

}
