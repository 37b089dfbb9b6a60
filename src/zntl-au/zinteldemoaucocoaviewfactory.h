#ifndef ZNTLAU_ZINTELDEMOAUCOCOAVIEWFACTORY_H
#define ZNTLAU_ZINTELDEMOAUCOCOAVIEWFACTORY_H

#include "au/AUCocoaUIView.h"
#include "objc/runtime.h"
#include "runloop/NSObject.h"

namespace hwk {
class ViewFactory;
}

// The Cocoa class that a host instantiates, by the name the plug-in's Cocoa
// UI property gives, to get the meter's view. One instance makes any number
// of views with one view factory. Main thread only.
class ZintelDemoAuCocoaViewFactory : public NSObject, public AUCocoaUIBase {
public:
    // The class, as the plug-in registers it.
    static const objc_class CLASS;

    // Makes the view factory; null (the instance released) when the
    // superclass's init gives nothing.
    id init() override;

    unsigned interfaceVersion() override;
    // Starts the toolkit (counted; never released here) with asynchronous
    // painting and builds the view. The size is not used: the view sizes
    // itself. The NSView comes autoreleased; the host's retain of it is all
    // that keeps the view's panel and component tree alive.
    NSView* uiViewForAudioUnit(AudioUnit audioUnit, NSSize preferredSize) override;
    // The plug-in's name and " Cocoa View".
    CFStringRef description() override;

protected:
    // dealloc: drops the view factory.
    ~ZintelDemoAuCocoaViewFactory() override;

private:
    // +alloc.
    static NSObject* alloc();
    ZintelDemoAuCocoaViewFactory();

    hwk::ViewFactory* m_viewFactory;
};

#endif
