/*
 * Shows an Audio Unit's Cocoa view the way a host does. It reads the unit's Cocoa UI property,
 * loads the bundle it names, builds the named factory class with alloc and init, and asks that
 * factory for a view, which is then placed in a window sized to the view's frame. The constructor
 * switches the run loop clock and the display link to manual, stepped mode. After that, time moves
 * only through refresh, which runs the main run loop for one period and steps the display once.
 * frameCount and writePng read back what the view presented.
 */
#include "view.h"

#include "au/AUCocoaUIView.h"
#include "cf/CoreFoundation.h"
#include "display/CVDisplayLink.h"
#include "failure.h"
#include "image.h"
#include "objc/NSBundle.h"
#include "runloop/NSAutoreleasePool.h"
#include "runloop/NSRunLoop.h"
#include "view/NSView.h"
#include "view/NSWindow.h"

#include <cmath>
#include <vector>

namespace host {

namespace {

// A window for a view that has not sized itself.
constexpr double EMPTY_WIDTH = 725.0;
constexpr double EMPTY_HEIGHT = 300.0;
// Long enough for the repaint manager's next update.
constexpr double RELEASE_TIME = 0.05;

// The string's text, the string released.
std::string takeText(CFStringRef string)
{
    if (!string) {
        return std::string();
    }
    // Four bytes for each UTF-16 unit plus one for the terminator, so the UTF-8 form always fits.
    // For example, a 10-unit string gets 41 bytes.
    std::vector<char> text(static_cast<size_t>(CFStringGetLength(string)) * 4 + 1);
    const bool converted = CFStringGetCString(string, text.data(), static_cast<CFIndex>(text.size()),
                                              kCFStringEncodingUTF8);
    // The string is released whether or not conversion worked, so callers pass strings they own.
    CFRelease(string);
    // A failed conversion gives an empty string, never partial text.
    return converted ? std::string(text.data()) : std::string();
}

NSObject* makeFactory(AudioUnit unit)
{
    AudioUnitCocoaViewInfo info;
    UInt32 size = sizeof info;
    const OSStatus status =
        AudioUnitGetProperty(unit, kAudioUnitProperty_CocoaUI, kAudioUnitScope_Global, 0, &info, &size);
    // Both a bad status and a short answer count as having no Cocoa view.
    if (status != noErr || size != sizeof info) {
        fail(1, "%s: the plug-in has no Cocoa view (status %d)", PROGRAM, static_cast<int>(status));
    }
    const std::string bundlePath = takeText(CFURLCopyFileSystemPath(info.mCocoaAUViewBundleLocation,
                                                                    kCFURLPOSIXPathStyle));
    // takeText released only the path copy; the bundle URL from the property is released here.
    CFRelease(info.mCocoaAUViewBundleLocation);
    // takeText also releases the class name that the property handed over.
    const std::string className = takeText(info.mCocoaAUViewClass[0]);
    NSBundle* bundle = NSBundle::bundleWithPath(bundlePath.c_str());
    if (!bundle || !bundle->load()) {
        fail(1, "%s: cannot load the plug-in's view bundle '%s'", PROGRAM, bundlePath.c_str());
    }
    Class cls = bundle->classNamed(className.c_str());
    if (!cls) {
        fail(1, "%s: the view bundle '%s' has no class '%s'", PROGRAM, bundlePath.c_str(), className.c_str());
    }
    NSObject* object = cls->alloc();
    // init is sent only when alloc produced an object.
    object = object ? object->init() : nullptr;
    if (!object) {
        fail(1, "%s: the view factory '%s' cannot be made", PROGRAM, className.c_str());
    }
    return object;
}

}

View::View(AudioUnit unit)
{
    // Switched before the factory or view exists, so anything the view schedules while it is being
    // made already runs on the manual clock and stepped display.
    RunLoopClock::setManual(true);
    DisplayLinkTesting::setStepped(true);
    NSObject* object = makeFactory(unit);
    // Owned at once, so the factory is released along with the View.
    m_factory.reset(object);
    AUCocoaUIBase* factory = dynamic_cast<AUCocoaUIBase*>(object);
    if (!factory) {
        fail(1, "%s: the plug-in's view factory is not a Cocoa view factory", PROGRAM);
    }
    NSView* view = nullptr;
    {
        // The view comes autoreleased: it is the host's once retained.
        NSAutoreleasePool* pool = new NSAutoreleasePool();
        view = factory->uiViewForAudioUnit(unit, NSSize{0.0, 0.0});
        if (view) {
            view->retain();
        }
        pool->drain();
    }
    if (!view) {
        fail(1, "%s: the plug-in made no view", PROGRAM);
    }
    m_view.reset(view);
    const NSRect frame = view->frame();
    // A frame with zero or negative width or height gets the fixed 725 by 300 window.
    const bool empty = frame.size.width <= 0.0 || frame.size.height <= 0.0;
    m_window.reset(new NSWindow(NSMakeRect(0.0, 0.0, empty ? EMPTY_WIDTH : frame.size.width,
                                           empty ? EMPTY_HEIGHT : frame.size.height)));
    m_window->setContentView(view);
    m_window->orderFront();
}

void View::refresh()
{
    NSRunLoop::mainRunLoop()->runFor(REFRESH_PERIOD);
    DisplayLinkTesting::step(1);
    ++m_refreshes;
}

void View::runAfterEnd()
{
    // With 0.1 s after the end and 60 refreshes a second this is 6 refreshes; lround keeps a
    // quotient like 5.999 from dropping one.
    const long refreshes = std::lround(AFTER_END / REFRESH_PERIOD);
    for (long i = 0; i < refreshes; ++i) {
        refresh();
    }
}

unsigned long long View::frameCount() const
{
    return m_view->getPresentedFrameCount();
}

void View::writePng(const std::string& path) const
{
    ViewImage image;
    m_view->copyPresentedImage(&image);
    writeImage(image, path);
}

View::~View()
{
    // The window goes first because it holds the view as its content view.
    m_window.reset();
    m_view.reset();
    m_factory.reset();
    // Runs the run loop for RELEASE_TIME after the objects are released.
    NSRunLoop::mainRunLoop()->runFor(RELEASE_TIME);
}

}
