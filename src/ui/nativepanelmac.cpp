// The native panel on AppKit: making a panel with its view, the counts that
// tie them, and what the panel forwards to its view (QXCocoaPanel, or the
// CarbonPanel stub of an HIView peer).
#include "ui/nativepanelmac.h"

#include "ui/carbonpanel.h"
#include "ui/nativepanel.h"
#include "ui/qxcocoapanelmac.h"
#include "util/assert.h"

#include "cf/CFBase.h"
#include "runloop/NSAutoreleasePool.h"

namespace ui {

namespace {

bool is_hiview(const NativePeer& peer)
{
    return NATIVE_PEER_TYPE_HIVIEW == peer.type;
}

// Who receives what the panel forwards: nobody for a panel that only stands
// for a view, else the host of the peer's type.
enum Host { HOST_NONE, HOST_CARBON, HOST_COCOA };

// A null panel handle comes only from the protected constructor that takes a peer.
Host host_of(const _NativePanelData* data)
{
    if (0 == data->panel.ptr) {
        return HOST_NONE;
    }
    return is_hiview(data->peer) ? HOST_CARBON : HOST_COCOA;
}

QXCocoaPanel* cocoa_panel(const _NativePanelData* data)
{
    return static_cast<QXCocoaPanel*>(data->panel.ptr);
}

CarbonPanel* carbon_panel(const _NativePanelData* data)
{
    return static_cast<CarbonPanel*>(data->panel.ptr);
}

// HIView peers are Core Foundation objects, retained with CFRetain; NSView peers use their own
// retain.
void retain_view(const NativePeer& peer)
{
    if (is_hiview(peer)) {
        CFRetain(peer.view.ptr);
    } else {
        static_cast<NSView*>(peer.view.ptr)->retain();
    }
}

void release_view(const NativePeer& peer)
{
    if (is_hiview(peer)) {
        CFRelease(peer.view.ptr);
    } else {
        static_cast<NSView*>(peer.view.ptr)->release();
    }
}

// Used only by the creation asserts.
long get_ref_count(void* view, NativePeerType type)
{
    return NATIVE_PEER_TYPE_HIVIEW == type ? static_cast<long>(CFGetRetainCount(view))
                                           : static_cast<NSView*>(view)->retainCount();
}

// Named so, the creation checks read as the expressions they test.
#define GET_REF_COUNT(view, type) get_ref_count(view, type)

}

// Making a panel -------------------------------------------------------------

NativePanel* NativePanel::create(NativePeerType type)
{
    UTIL_ASSERT(NATIVE_PEER_TYPE_HIVIEW == type || NATIVE_PEER_TYPE_NSVIEW == type);
    // The pool drains whatever is autoreleased while the view is made, on both return paths below.
    NSAutoreleasePool* pool = new NSAutoreleasePool();
    _NativePanelData* data = 0;
    if (NATIVE_PEER_TYPE_NSVIEW == type) {
        // The view starts with one retain, the one this function gives up further down.
        QXCocoaPanel* view = QXCocoaPanel::initWithFrame(NSMakeRect(0, 0, 0, 0), 0);
        data = new _NativePanelData{{view}, {{view}, NATIVE_PEER_TYPE_NSVIEW}, false, 0};
    } else {
        // There is no HIView host here: CarbonPanel::create yields none.
        CarbonPanel* host = CarbonPanel::create();
        if (0 != host) {
            data = new _NativePanelData{{host}, {{host->getHIViewRef()}, NATIVE_PEER_TYPE_HIVIEW}, false, 0};
        }
    }
    if (0 == data) {
        pool->release();
        return 0;
    }
    // The panel starts with one reference, the caller's; its view is not retained yet, since
    // hasReference is false.
    NativePanel* panel = new NativePanel(data);
    if (is_hiview(data->peer)) {
        // The view takes a reference to the panel; the count going from 1 to 2 makes incrRef
        // retain the view, which is why the next assert expects 2.
        carbon_panel(data)->setComponent(panel);
    } else {
        cocoa_panel(data)->setComponent(panel);
    }
    UTIL_ASSERT(2 == GET_REF_COUNT(panel->m_data->peer.view.ptr, type));
    // The creation retain is dropped, leaving the panel's retain as the view's only one.
    release_view(data->peer);
    pool->release();
    UTIL_ASSERT(1 == GET_REF_COUNT(panel->m_data->peer.view.ptr, type));
    return panel;
}

NativePanel::NativePanel(_NativePanelData* data)
    : Container(0)
    , m_data(data)
{
    UTIL_ASSERT(0 != data);
    UTIL_ASSERT(0 != data->panel.ptr);
    UTIL_ASSERT(0 != data->peer.view.ptr);
    // No view retain yet; the first incrRef from a count of 1 sets it.
    m_data->hasReference = false;
    init();
}

// With a null panel handle every forwarding call below takes its HOST_NONE branch.
NativePanel::NativePanel(const NativePeer& peer)
    : Container(0)
    , m_data(new _NativePanelData{{0}, peer, false, 0})
{
    init();
}

NativePanel::~NativePanel()
{
    // decrRef gives up the view retain when the count goes from 2 to 1, so it must be gone by the
    // time the panel dies.
    UTIL_ASSERT(!m_data->hasReference);
    delete m_data;
    m_data = 0;
}

// Tied counts ----------------------------------------------------------------

int NativePanel::incrRef(const char* tag)
{
    // Only the step from 1 to 2 holders retains the view, for example the view's setComponent in
    // create; later increments leave the view's count alone.
    if (1 == getRefCount() && HOST_NONE != host_of(m_data)) {
        UTIL_ASSERT(!m_data->hasReference);
        retain_view(m_data->peer);
        m_data->hasReference = true;
    }
    return Container::incrRef(tag);
}

int NativePanel::decrRef(const char* tag)
{
    // The view goes first: when it was the last holder of the panel besides
    // this one, it is deallocated here and drops its own reference, and this
    // decrement then brings the count to 0.
    if (2 == getRefCount() && m_data->hasReference) {
        // Cleared before the release, so a decrRef reached while the view deallocates does not
        // release it a second time.
        m_data->hasReference = false;
        release_view(m_data->peer);
    }
    return Container::decrRef(tag);
}

// Forwarded to the view ----------------------------------------------------

void NativePanel::addComponentListener(ComponentListener* listener)
{
    // Listeners go to the view, which reports moves and resizes of its frame; a panel without a
    // view keeps them on itself.
    switch (host_of(m_data)) {
    case HOST_NONE:
        Container::addComponentListener(listener);
        break;
    case HOST_CARBON:
        carbon_panel(m_data)->addComponentListener(listener);
        break;
    case HOST_COCOA:
        cocoa_panel(m_data)->addComponentListener(listener);
        break;
    }
}

void NativePanel::removeComponentListener(const ComponentListener* listener)
{
    switch (host_of(m_data)) {
    case HOST_NONE:
        Container::removeComponentListener(listener);
        break;
    case HOST_CARBON:
        carbon_panel(m_data)->removeComponentListener(listener);
        break;
    case HOST_COCOA:
        cocoa_panel(m_data)->removeComponentListener(listener);
        break;
    }
}

Rectangle NativePanel::getBounds() const
{
    switch (host_of(m_data)) {
    case HOST_NONE:
        return Container::getBounds();
    case HOST_CARBON:
        return carbon_panel(m_data)->getBounds();
    default:
        return cocoa_panel(m_data)->uiBounds();
    }
}

void NativePanel::setBounds(const Rectangle& bounds)
{
    switch (host_of(m_data)) {
    case HOST_NONE:
        Container::setBounds(bounds);
        break;
    // The Carbon host takes no bounds; the call is dropped.
    case HOST_CARBON:
        break;
    case HOST_COCOA:
        cocoa_panel(m_data)->setUiBounds(bounds);
        break;
    }
}

Graphics* NativePanel::getGraphics() const
{
    switch (host_of(m_data)) {
    case HOST_NONE:
        return 0;
    case HOST_CARBON:
        return carbon_panel(m_data)->getGraphics();
    default:
        return cocoa_panel(m_data)->graphics();
    }
}

Graphics* NativePanel::getGraphics()
{
    // The non-const form shares the const one's switch.
    return static_cast<const NativePanel*>(this)->getGraphics();
}

const NativePeer& NativePanel::getNativePeer() const
{
    return m_data->peer;
}

Context* NativePanel::getContext() const
{
    switch (host_of(m_data)) {
    case HOST_NONE:
        return 0;
    case HOST_CARBON:
        return carbon_panel(m_data)->getContext();
    default:
        return cocoa_panel(m_data)->context();
    }
}

bool NativePanel::lockFocusIfCanDraw()
{
    // The Carbon host reports that it can always draw and takes no focus, so unlockFocus has
    // nothing to undo there; a panel without a view never draws.
    switch (host_of(m_data)) {
    case HOST_NONE:
        return false;
    case HOST_CARBON:
        return true;
    default:
        return cocoa_panel(m_data)->lockFocusIfCanDraw();
    }
}

void NativePanel::unlockFocus()
{
    if (HOST_COCOA == host_of(m_data)) {
        cocoa_panel(m_data)->unlockFocus();
    }
}

void NativePanel::setNeedsDisplay(bool needsDisplay)
{
    // Only a Cocoa view schedules redraws; the other hosts ignore the request.
    if (HOST_COCOA == host_of(m_data)) {
        cocoa_panel(m_data)->setNeedsDisplay(needsDisplay);
    }
}

Point NativePanel::toGlobalCoordinates(const Point& point) const
{
    switch (host_of(m_data)) {
    case HOST_NONE:
        return Point(0, 0);
    case HOST_CARBON:
        return carbon_panel(m_data)->toGlobalCoordinates(point);
    default:
        return cocoa_panel(m_data)->toGlobalCoordinates(point);
    }
}

Point NativePanel::toLocalCoordinates(const Point& point) const
{
    switch (host_of(m_data)) {
    case HOST_NONE:
        return Point(0, 0);
    case HOST_CARBON:
        return carbon_panel(m_data)->toLocalCoordinates(point);
    default:
        return cocoa_panel(m_data)->toLocalCoordinates(point);
    }
}

unsigned long long NativePanel::getPresentedFrameNo() const
{
    // No lock of its own is taken here.
    return m_data->presentedFrameNo;
}

void NativePanel::setPresentedFrameNo(unsigned long long frameNo)
{
    m_data->presentedFrameNo = frameNo;
}

}
