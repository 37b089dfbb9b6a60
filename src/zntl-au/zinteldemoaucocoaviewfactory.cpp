/*
 * Backs the Objective-C view factory class that a host creates through CLASS: alloc makes the C++
 * object, init gives it one AuViewFactory, and each uiViewForAudioUnit call builds a panel from
 * that factory and returns the panel's NSView. The factory stays alive until the object is
 * deallocated, so any number of views share it.
 */
#include "zntl-au/zinteldemoaucocoaviewfactory.h"

#include "hwk/auview.h"
#include "ui/initialize.h"
#include "ui/nativepanel.h"
#include "ui/repaintmanager.h"
#include "util/assert.h"
#include "zntl-au/auplugin.h"
#include "zntl-au/auviewfactory.h"

#include <string>

const objc_class ZintelDemoAuCocoaViewFactory::CLASS = {"ZintelDemoAuCocoaViewFactory",
                                                        &ZintelDemoAuCocoaViewFactory::alloc};

NSObject* ZintelDemoAuCocoaViewFactory::alloc()
{
    return new ZintelDemoAuCocoaViewFactory();
}

ZintelDemoAuCocoaViewFactory::ZintelDemoAuCocoaViewFactory()
    : m_viewFactory(0)
{
}

ZintelDemoAuCocoaViewFactory::~ZintelDemoAuCocoaViewFactory()
{
    if (0 != m_viewFactory) {
        util::release(m_viewFactory, __FILE__);
    }
}

id ZintelDemoAuCocoaViewFactory::init()
{
    id self = NSObject::init();
    if (0 != self) {
        // Made only when the superclass init succeeded; the destructor releases it.
        m_viewFactory = new AuViewFactory();
    }
    return self;
}

unsigned ZintelDemoAuCocoaViewFactory::interfaceVersion()
{
    return 0;
}

NSView* ZintelDemoAuCocoaViewFactory::uiViewForAudioUnit(AudioUnit audioUnit, NSSize)
{
    UTIL_ASSERT(0 != m_viewFactory);
    ui::Initialize();
    if (ui::RepaintManager* repaintManager = ui::GetRepaintManager()) {
        repaintManager->setAsyncPaintingEnabled(true);
    }
    ui::NativePanel* nativePanel =
        hwk::AuView<AuPlugin>::createView(audioUnit, *m_viewFactory, ui::NATIVE_PEER_TYPE_NSVIEW);
    // With no panel the host gets a null view.
    if (0 == nativePanel) {
        return 0;
    }
    const ui::NativePeer& nativePeer = nativePanel->getNativePeer();
    UTIL_ASSERT(0 != nativePeer.view.ptr);
    NSView* view = static_cast<NSView*>(nativePeer.view.ptr);
    // The view takes its own reference before the panel's reference is dropped; autorelease then
    // balances this retain, so the reference the host takes is the one that lasts.
    view->retain();
    // From here on the view's reference alone keeps the panel.
    util::release(nativePanel, __FILE__);
    UTIL_ASSERT(nativePanel->getRefCount() > 0);
    view->autorelease();
    return view;
}

CFStringRef ZintelDemoAuCocoaViewFactory::description()
{
    // The string is created here, so under the Core Foundation Create rule the host owns and
    // releases it.
    const std::string text = std::string(zntl::ZintelPlugin::getName()) + " Cocoa View";
    return CFStringCreateWithCString(kCFAllocatorDefault, text.c_str(), kCFStringEncodingASCII);
}
