// The native panel's view.
//
// Sections: life and AppKit's answers; events (the press's tracking loop,
// dispatch, keys, translation); drawing and the GL context (redraws,
// focus, reshape); geometry; component listeners.
#include "ui/qxcocoapanelmac.h"

#include "ui/component.h"
#include "ui/context.h"
#include "ui/event.h"
#include "ui/eventdispatcher.h"
#include "ui/initialize.h"
#include "ui/listeners.h"
#include "ui/oglgraphics.h"
#include "ui/pixelformat.h"
#include "ui/repaintmanager.h"
#include "util/assert.h"
#include "util/log.h"
#include "util/ref.h"

#include "runloop/NSAutoreleasePool.h"
#include "runloop/NSNotificationCenter.h"
#include "view/NSWindow.h"

#include <climits>
#include <cmath>
#include <string>

namespace {

// Window, double buffer, accelerated, offline renderers, 24 colour bits and
// 8 alpha bits.
const ui::PixelFormatAttribute VIEW_ATTRIBUTES[] = {ui::PIXEL_FORMAT_ATTRIBUTE_WINDOW,
                                                    ui::PIXEL_FORMAT_ATTRIBUTE_DOUBLE_BUFFER,
                                                    ui::PIXEL_FORMAT_ATTRIBUTE_ACCELERATED,
                                                    ui::PIXEL_FORMAT_ATTRIBUTE_ALLOW_OFFLINE_RENDERERS,
                                                    ui::PIXEL_FORMAT_ATTRIBUTE_COLOR_SIZE,
                                                    static_cast<ui::PixelFormatAttribute>(24),
                                                    ui::PIXEL_FORMAT_ATTRIBUTE_ALPHA_SIZE,
                                                    static_cast<ui::PixelFormatAttribute>(8),
                                                    static_cast<ui::PixelFormatAttribute>(0)};

// A frame side for the drawing object: truncated, and held within int.
int to_side(double side)
{
    // Negative, zero and NaN sides all fail this test and give 0; for example, -3.5 and NaN both
    // become 0.
    if (!(side > 0)) {
        return 0;
    }
    // Values at or above INT_MAX are clamped to it, and the rest are truncated toward zero, so a
    // width of 640.9 gives 640.
    return side >= static_cast<double>(INT_MAX) ? INT_MAX : static_cast<int>(side);
}

// Every wheel step scrolls this many units.
const int WHEEL_ROTATION = 5;

// The wheel's scroll amount, rounded away from zero; held where the units it
// gives (the amount times the rotation) are an int too.
int to_scroll_amount(double amount)
{
    // The limit is INT_MAX / 5, so the amount times WHEEL_ROTATION can never go past int.
    const int limit = INT_MAX / WHEEL_ROTATION;
    // Rounding away from zero makes a small trackpad delta still scroll: 0.2 gives 1 and -0.2
    // gives -1. The caller filters out zero and NaN before this point.
    const double rounded = amount > 0 ? std::ceil(amount) : std::floor(amount);
    // Clamped at the limit on each side, so an amount of 1e12 gives INT_MAX / 5.
    if (rounded >= limit) {
        return limit;
    }
    if (rounded <= -limit) {
        return -limit;
    }
    return static_cast<int>(rounded);
}

}

// Allocates and initialises in one step, in the manner of alloc and initWithFrame.
QXCocoaPanel* QXCocoaPanel::initWithFrame(NSRect frame, ui::Component* component)
{
    return new QXCocoaPanel(frame, component);
}

// The component is retained while held. The context and graphics start null and are made on the
// first lockFocus inside a window. m_bounds starts at the initial frame, so reshape reports only
// later moves and resizes. Both frame-change notifications of this view are routed to reshape,
// with the view as self.
QXCocoaPanel::QXCocoaPanel(NSRect frame, ui::Component* component)
    : NSView(frame)
    , m_component(component)
    , m_context(0)
    , m_graphics(0)
    , m_bounds(frame)
    , m_drawing(false)
{
    if (0 != m_component) {
        util::retain(m_component, __FILE__);
    }
    NSNotificationCenter* center = NSNotificationCenter::defaultCenter();
    center->addObserver(this, &QXCocoaPanel::reshape, NSViewFrameDidChangeNotification, this);
    center->addObserver(this, &QXCocoaPanel::reshape, NSViewGlobalFrameDidChangeNotification, this);
}

QXCocoaPanel::~QXCocoaPanel()
{
    // Observers are removed first, so no reshape reaches the view while it is torn down.
    NSNotificationCenter* center = NSNotificationCenter::defaultCenter();
    center->removeObserver(this, NSViewFrameDidChangeNotification, this);
    center->removeObserver(this, NSViewGlobalFrameDidChangeNotification, this);
    ui::Component* component = m_component;
    // The member is cleared before the release, so anything the release reaches sees no component.
    m_component = 0;
    if (0 != component) {
        util::release(component, __FILE__);
    }
    destroyContext();
}

void QXCocoaPanel::setComponent(ui::Component* component)
{
    // The same pointer returns early, because releasing it would drop the very reference being
    // kept.
    if (component == m_component) {
        return;
    }
    ui::Component* old = m_component;
    m_component = component;
    // The new component is retained before the old one is released.
    if (0 != component) {
        util::retain(component, __FILE__);
    }
    if (0 != old) {
        util::release(old, __FILE__);
    }
}

bool QXCocoaPanel::isFlipped() const
{
    // Flipped, so y grows downward and locations reach the toolkit with the origin at the top
    // left, unchanged by translateLocation.
    return true;
}

bool QXCocoaPanel::isOpaque() const
{
    // Opaque, so AppKit draws nothing behind the view.
    return true;
}

bool QXCocoaPanel::acceptsFirstResponder() const
{
    // Taking first responder is what lets keyDown and keyUp reach the panel.
    return true;
}

bool QXCocoaPanel::canBecomeKeyView() const
{
    return true;
}

bool QXCocoaPanel::wantsDefaultClipping() const
{
    // AppKit does not clip drawRect to the dirty rectangle; the repaint manager decides what gets
    // painted.
    return false;
}

bool QXCocoaPanel::acceptsFirstMouse(NSEvent*) const
{
    // The click that activates the window is delivered as well, instead of being swallowed.
    return true;
}

// Events ---------------------------------------------------------------------

void QXCocoaPanel::mouseDown(NSEvent* event)
{
    // Every button's press runs the same tracking loop.
    trackMouse(event);
}

void QXCocoaPanel::rightMouseDown(NSEvent* event)
{
    trackMouse(event);
}

void QXCocoaPanel::otherMouseDown(NSEvent* event)
{
    trackMouse(event);
}

void QXCocoaPanel::mouseUp(NSEvent* event)
{
    // This is reached only for releases outside trackMouse's loop, which takes its own release
    // from the queue.
    dispatchMouseEvent(event);
}

void QXCocoaPanel::rightMouseUp(NSEvent* event)
{
    dispatchMouseEvent(event);
}

void QXCocoaPanel::otherMouseUp(NSEvent* event)
{
    dispatchMouseEvent(event);
}

void QXCocoaPanel::mouseMoved(NSEvent* event)
{
    dispatchMouseMotionEvent(event);
}

void QXCocoaPanel::scrollWheel(NSEvent* event)
{
    dispatchMouseWheelEvent(event);
}

void QXCocoaPanel::trackMouse(NSEvent* event)
{
    // The press is dispatched first. The loop then pulls only this button's drags and its release
    // from the window's queue until the release arrives or no event comes back, so a drag keeps
    // reaching this component even outside the view.
    dispatchMouseEvent(event);
    NSEventMask mask = 0;
    switch (event->type()) {
    case NSLeftMouseDown:
        mask = NSLeftMouseDraggedMask | NSLeftMouseUpMask;
        break;
    case NSRightMouseDown:
        mask = NSRightMouseDraggedMask | NSRightMouseUpMask;
        break;
    case NSOtherMouseDown:
        mask = NSOtherMouseDraggedMask | NSOtherMouseUpMask;
        break;
    default:
        // Any other type gets no loop, only the press.
        return;
    }
    for (bool done = false; !done;) {
        // A listener may take the view out of its window during the drag:
        // there is then no window to ask.
        NSWindow* window = this->window();
        if (0 == window) {
            return;
        }
        // Retained for the iteration, because a listener may close the window while the event is
        // dispatched.
        window->retain();
        // A pool per event keeps each dispatch's autoreleased objects from piling up during a long
        // drag.
        NSAutoreleasePool* pool = new NSAutoreleasePool();
        NSEvent* next = window->nextEventMatchingMask(mask);
        // A null event ends the loop.
        done = 0 == next;
        if (!done) {
            // The point is converted from window coordinates, since a null view means the window's
            // base coordinates.
            const NSPoint location = convertPointFromView(next->locationInWindow(), 0);
            switch (next->type()) {
            case NSLeftMouseUp:
            case NSRightMouseUp:
            case NSOtherMouseUp:
                dispatchMouseEvent(next, location);
                done = true;
                break;
            case NSLeftMouseDragged:
            case NSRightMouseDragged:
            case NSOtherMouseDragged:
                dispatchMouseMotionEvent(next, location);
                break;
            // The mask lets no other types through.
            default:
                break;
            }
        }
        pool->release();
        window->release();
    }
}

void QXCocoaPanel::dispatchMouseEvent(NSEvent* event)
{
    // The window location is converted into this view's coordinates before dispatch.
    dispatchMouseEvent(event, convertPointFromView(event->locationInWindow(), 0));
}

void QXCocoaPanel::dispatchMouseMotionEvent(NSEvent* event)
{
    dispatchMouseMotionEvent(event, convertPointFromView(event->locationInWindow(), 0));
}

void QXCocoaPanel::dispatchMouseWheelEvent(NSEvent* event)
{
    dispatchMouseWheelEvent(event, convertPointFromView(event->locationInWindow(), 0));
}

void QXCocoaPanel::dispatchMouseEvent(NSEvent* event, NSPoint mouseLocation)
{
    ui::EventDispatcher* dispatcher = ui::GetEventDispatcher();
    // The event is dropped when there is no component or GetEventDispatcher gives null.
    if (0 == m_component || 0 == dispatcher) {
        return;
    }
    // The Ref keeps the component alive for the dispatch, even if a listener calls setComponent.
    const util::Ref<ui::Component> component = util::retained(m_component);
    // A click count below 1 is passed as 0, because the dispatcher takes an unsigned count.
    const NSInteger clickCount = event->clickCount();
    dispatcher->dispatchMouseEvent(*component, translateEventType(event->type()), event->timestamp(),
                                   translateModifierFlags(event), translateLocation(mouseLocation),
                                   clickCount > 0 ? static_cast<unsigned int>(clickCount) : 0);
}

void QXCocoaPanel::dispatchMouseMotionEvent(NSEvent* event, NSPoint mouseLocation)
{
    ui::EventDispatcher* dispatcher = ui::GetEventDispatcher();
    if (0 == m_component || 0 == dispatcher) {
        return;
    }
    const util::Ref<ui::Component> component = util::retained(m_component);
    const NSInteger clickCount = event->clickCount();
    dispatcher->dispatchMouseMotionEvent(*component, translateEventType(event->type()), event->timestamp(),
                                         translateModifierFlags(event), translateLocation(mouseLocation),
                                         clickCount > 0 ? static_cast<unsigned int>(clickCount) : 0);
}

void QXCocoaPanel::dispatchMouseWheelEvent(NSEvent* event, NSPoint mouseLocation)
{
    ui::EventDispatcher* dispatcher = ui::GetEventDispatcher();
    if (0 == m_component || 0 == dispatcher) {
        return;
    }
    // deltaY is negated, so a deltaY of 1.5 becomes -1.5. Rounded away from zero, that is an
    // amount of -2, sent with 5 units per step.
    const double amount = -event->deltaY();
    // Not a number gives no amount to scroll by.
    if (0 == amount || std::isnan(amount)) {
        return;
    }
    const util::Ref<ui::Component> component = util::retained(m_component);
    // The scroll type is always wheel; the amount is clamped by to_scroll_amount and the units per
    // step are WHEEL_ROTATION.
    dispatcher->dispatchMouseWheelEvent(*component, event->timestamp(), translateModifierFlags(event),
                                        translateLocation(mouseLocation), ui::SCROLL_TYPE_WHEEL,
                                        to_scroll_amount(amount), WHEEL_ROTATION);
}

// A press is dispatched for every key, with character 0. A typed event follows only when the first
// character converts to an ASCII tab, newline, return or a byte from space to tilde. For example,
// characters "a" give a press and then a typed event with 'a'.
void QXCocoaPanel::keyDown(NSEvent* event)
{
    ui::EventDispatcher* dispatcher = ui::GetEventDispatcher();
    if (0 == m_component || 0 == dispatcher) {
        return;
    }
    const util::Ref<ui::Component> component = util::retained(m_component);
    // Computed once, so the press and the typed event carry the same modifiers.
    const unsigned int modifiers = translateModifierFlags(event);
    dispatcher->dispatchKeyEvent(*component, translateEventType(event->type()), event->timestamp(), modifiers,
                                 event->keyCode(), 0);
    std::string bytes;
    // A failed conversion or no characters ends after the press; of several characters, only the
    // first byte is looked at.
    if (!NSDataUsingASCIIEncoding(event->characters(), &bytes) || bytes.empty()) {
        return;
    }
    const unsigned char c = static_cast<unsigned char>(bytes[0]);
    if (9 == c || 10 == c || 13 == c || (32 <= c && c <= 126)) {
        dispatcher->dispatchKeyEvent(*component, ui::KEY_EVENT_TYPE_TYPED, event->timestamp(), modifiers,
                                     event->keyCode(), static_cast<char>(c));
    }
}

void QXCocoaPanel::keyUp(NSEvent* event)
{
    ui::EventDispatcher* dispatcher = ui::GetEventDispatcher();
    if (0 == m_component || 0 == dispatcher) {
        return;
    }
    const util::Ref<ui::Component> component = util::retained(m_component);
    // A release only: no typed event is made on key up.
    dispatcher->dispatchKeyEvent(*component, translateEventType(event->type()), event->timestamp(),
                                 translateModifierFlags(event), event->keyCode(), 0);
}

unsigned int QXCocoaPanel::translateEventType(NSEventType type)
{
    // All three buttons share pressed, released and dragged; translateModifierFlags tells the
    // buttons apart.
    switch (type) {
    case NSLeftMouseDown:
    case NSRightMouseDown:
    case NSOtherMouseDown:
        return ui::MOUSE_EVENT_TYPE_PRESSED;
    case NSLeftMouseUp:
    case NSRightMouseUp:
    case NSOtherMouseUp:
        return ui::MOUSE_EVENT_TYPE_RELEASED;
    case NSMouseMoved:
        return ui::MOUSE_EVENT_TYPE_MOVED;
    case NSLeftMouseDragged:
    case NSRightMouseDragged:
    case NSOtherMouseDragged:
        return ui::MOUSE_EVENT_TYPE_DRAGGED;
    case NSMouseEntered:
        return ui::MOUSE_EVENT_TYPE_ENTERED;
    case NSMouseExited:
        return ui::MOUSE_EVENT_TYPE_EXITED;
    case NSKeyDown:
        return ui::KEY_EVENT_TYPE_PRESSED;
    case NSKeyUp:
        return ui::KEY_EVENT_TYPE_RELEASED;
    case NSScrollWheel:
        return ui::MOUSE_EVENT_TYPE_WHEEL;
    default:
        UTIL_ASSERT(0);
    }
}

unsigned int QXCocoaPanel::translateModifierFlags(NSEvent* event)
{
    // Option maps to ALT, Control to CONTROL, Command to META and Shift to SHIFT.
    const NSUInteger flags = event->modifierFlags();
    unsigned int modifiers = 0;
    if (0 != (flags & NSAlternateKeyMask)) {
        modifiers |= ui::EVENT_MODIFIER_ALT;
    }
    if (0 != (flags & NSControlKeyMask)) {
        modifiers |= ui::EVENT_MODIFIER_CONTROL;
    }
    if (0 != (flags & NSCommandKeyMask)) {
        modifiers |= ui::EVENT_MODIFIER_META;
    }
    if (0 != (flags & NSShiftKeyMask)) {
        modifiers |= ui::EVENT_MODIFIER_SHIFT;
    }
    // Button bits are added only for down and up events, not drags: left gives BUTTON1, other
    // gives BUTTON2, right gives BUTTON3.
    switch (event->type()) {
    case NSLeftMouseDown:
    case NSLeftMouseUp:
        modifiers |= ui::EVENT_MODIFIER_BUTTON1;
        break;
    case NSOtherMouseDown:
    case NSOtherMouseUp:
        modifiers |= ui::EVENT_MODIFIER_BUTTON2;
        break;
    case NSRightMouseDown:
    case NSRightMouseUp:
        modifiers |= ui::EVENT_MODIFIER_BUTTON3;
        break;
    default:
        break;
    }
    return modifiers;
}

ui::Point QXCocoaPanel::translateLocation(NSPoint location) const
{
    // No flip is needed, since the view is flipped and its coordinates already run top-down.
    return ui::Point(location.x, location.y);
}

// Drawing ------------------------------------------------------------------

void QXCocoaPanel::drawRect(NSRect)
{
    // The rectangle AppKit passes is ignored. The component asks for a full repaint, and the
    // repaint manager then paints every dirty region.
    ui::RepaintManager* repaintManager = ui::GetRepaintManager();
    if (0 == m_component || 0 == repaintManager) {
        return;
    }
    const util::Ref<ui::Component> component = util::retained(m_component);
    // Painted below: in synchronous mode this request would otherwise ask
    // for another redraw, and that one for the next, for ever.
    m_drawing = true;
    component->repaint();
    m_drawing = false;
    repaintManager->paintDirtyRegions();
}

void QXCocoaPanel::setNeedsDisplay(bool flag)
{
    // Only requests to redraw during drawRect's repaint call are dropped; clearing the flag always
    // passes.
    if (flag && m_drawing) {
        return;
    }
    NSView::setNeedsDisplay(flag);
}

void QXCocoaPanel::lockFocus()
{
    // The context is made lazily, on the first focus in a window or after destroyContext. If
    // making it fails, the next focus tries again, and the focus is locked with no current
    // context.
    if (0 == m_context) {
        createContext();
    }
    if (0 != m_context) {
        m_context->makeCurrentContext();
    }
    NSView::lockFocus();
}

void QXCocoaPanel::createContext()
{
    // Only this thread (the main thread) stores or clears the pair, so it
    // reads them without the lock.
    UTIL_ASSERT(0 == m_context);
    UTIL_ASSERT(0 == m_graphics);
    // Outside a window nothing is made, and the next focus tries again.
    if (0 == window()) {
        return;
    }
    const ui::NativePeer peer = {{this}, ui::NATIVE_PEER_TYPE_NSVIEW};
    // The context is an NSOpenGL one for this view, with the attributes above: 24 colour bits and
    // 8 alpha bits.
    ui::Context* context = ui::Context::createDrawableContext(ui::NATIVE_CONTEXT_TYPE_NSOPENGL,
                                                              ui::PixelFormat(VIEW_ATTRIBUTES), peer, 0);
    if (0 == context) {
        // The panel stays without a drawing object, as outside a window.
        UTIL_LOG(util::LOG_LEVEL_WARNING) << "QXCocoaPanel: failed to create context.";
        return;
    }
    ui::Graphics* graphics = new ui::OglGraphics(context);
    {
        // Both are stored under one lock, so context() and graphics() on another thread never see
        // one without the other.
        ui::AutoLock lock(m_lock);
        m_context = context;
        m_graphics = graphics;
    }
    // Sizes the new graphics to the current frame and asks for a repaint; listeners hear only of a
    // real change against m_bounds.
    reshape(this, 0);
}

void QXCocoaPanel::destroyContext()
{
    // Without a context there is nothing to free, and the focus is not taken.
    if (0 == m_context) {
        return;
    }
    // A display-refresh thread presents under the focus: once it is held
    // here no replay uses the pair, and none finds it afterwards. The
    // override of lockFocus would make a new context.
    NSView::lockFocus();
    ui::Context* context = 0;
    ui::Graphics* graphics = 0;
    {
        ui::AutoLock lock(m_lock);
        context = m_context;
        graphics = m_graphics;
        m_context = 0;
        m_graphics = 0;
    }
    // The graphics is deleted while the context it was made with is still held, and only then is
    // the context released.
    delete graphics;
    util::release(context, __FILE__);
    // This unlock pairs with the base class's lockFocus above, not with the override.
    NSView::unlockFocus();
}

ui::Context* QXCocoaPanel::context() const
{
    // The lock gives callers on other threads a consistent pointer, while the main thread writes
    // the pair.
    ui::AutoLock lock(m_lock);
    return m_context;
}

ui::Graphics* QXCocoaPanel::graphics() const
{
    ui::AutoLock lock(m_lock);
    return m_graphics;
}

void QXCocoaPanel::viewWillMoveToWindow(NSWindow*)
{
    // A context draws into one window's drawable; the next focus makes one
    // for the new window.
    destroyContext();
}

void QXCocoaPanel::reshape(id self, id)
{
    // The notification center calls this with the view as self, and createContext calls it
    // directly with no notification.
    QXCocoaPanel* view = static_cast<QXCocoaPanel*>(self);
    // A component listener told of the move may let the view go.
    view->retain();
    const NSRect frame = view->frame();
    // Read without the lock, since only the main thread, where this runs, stores the pair.
    ui::Context* context = view->m_context;
    if (0 != context) {
        UTIL_ASSERT(0 != view->m_graphics);
        // Held while current: the context follows the view's new geometry, the graphics is
        // resized, and then the current context is cleared before unlocking.
        context->lock();
        context->makeCurrentContext();
        context->update();
        // Sides go through to_side, so a width of 300.7 gives 300.
        view->m_graphics->setSize(to_side(frame.size.width), to_side(frame.size.height));
        ui::Context::setCurrentContext(0);
        context->unlock();
    }
    // After the context's lock is let go: the repaint manager takes its own.
    if (0 != view->m_component) {
        const util::Ref<ui::Component> component = util::retained(view->m_component);
        // Invalidating and then validating lays the component out again at the new size before the
        // repaint request.
        component->invalidate();
        component->validate();
        component->repaint();
    }
    ui::RepaintManager* repaintManager = ui::GetRepaintManager();
    if (0 != repaintManager) {
        repaintManager->paintDirtyRegions();
    }
    // Compared with the frame of the last reshape, or the constructor's frame. A move from 0,0 to
    // 10,0 at the same size gives only componentMoved.
    const bool moved = frame.origin.x != view->m_bounds.origin.x || frame.origin.y != view->m_bounds.origin.y;
    const bool resized =
        frame.size.width != view->m_bounds.size.width || frame.size.height != view->m_bounds.size.height;
    // Stored first: a listener may change the frame again.
    view->m_bounds = frame;
    if (moved) {
        view->notifyComponentMoved();
    }
    if (resized) {
        view->notifyComponentResized();
    }
    // This balances the retain at the top, after every listener has run.
    view->release();
}

// Geometry -----------------------------------------------------------------

ui::Rectangle QXCocoaPanel::uiBounds() const
{
    // The frame is in the superview's coordinates, passed through unconverted.
    const NSRect f = frame();
    return ui::Rectangle(f.origin.x, f.origin.y, f.size.width, f.size.height);
}

void QXCocoaPanel::setUiBounds(const ui::Rectangle& bounds)
{
    // setFrame posts the frame-change notification, so reshape follows and tells the listeners.
    setFrame(NSMakeRect(bounds.x, bounds.y, bounds.width, bounds.height));
}

ui::Point QXCocoaPanel::toGlobalCoordinates(const ui::Point& point) const
{
    const NSWindow* window = this->window();
    // Outside a window there is no screen position, so the result is 0,0.
    if (0 == window) {
        return ui::Point(0, 0);
    }
    // The truncated point goes to window base coordinates and then gets the window's origin added.
    // For example, 10.8,5 at base 110,205 in a window at 300,400 gives 410,605.
    const NSPoint base = convertPointToView(NSMakePoint(std::trunc(point.x), std::trunc(point.y)), 0);
    const NSRect windowFrame = window->frame();
    return ui::Point(base.x + windowFrame.origin.x, base.y + windowFrame.origin.y);
}

ui::Point QXCocoaPanel::toLocalCoordinates(const ui::Point& point) const
{
    const NSWindow* window = this->window();
    // Outside a window the result is 0,0.
    if (0 == window) {
        return ui::Point(0, 0);
    }
    const NSRect windowFrame = window->frame();
    // This is the inverse of toGlobalCoordinates: the window origin is subtracted from the
    // truncated point, and then it is converted from the window's base into the view.
    const NSPoint local = convertPointFromView(
        NSMakePoint(std::trunc(point.x) - windowFrame.origin.x, std::trunc(point.y) - windowFrame.origin.y), 0);
    return ui::Point(local.x, local.y);
}

// Component listeners --------------------------------------------------------

void QXCocoaPanel::addComponentListener(ui::ComponentListener* listener)
{
    // Listeners are held in the list that notifyComponent walks.
    m_componentListeners.addListener(listener);
}

void QXCocoaPanel::removeComponentListener(const ui::ComponentListener* listener)
{
    m_componentListeners.removeListener(listener);
}

void QXCocoaPanel::notifyComponent(unsigned int id)
{
    // Without a component no event is built, and nobody is told.
    if (0 == m_component) {
        return;
    }
    // A listener may let the view go, and the component with it.
    retain();
    const util::Ref<ui::Component> component = util::retained(m_component);
    ui::ComponentEvent e(m_component, id);
    // The listeners registered when the notification starts, whatever they
    // add meanwhile; one removed before its turn is not told.
    typedef util::ListenerList<ui::ComponentListener>::Walk Walk;
    for (Walk walk(m_componentListeners, Walk::REGISTERED_AT_START); ui::ComponentListener* listener = walk.next();) {
        // Any id other than moved, resized or shown is delivered as componentHidden.
        switch (id) {
        case ui::COMPONENT_EVENT_TYPE_MOVED:
            listener->componentMoved(e);
            break;
        case ui::COMPONENT_EVENT_TYPE_RESIZED:
            listener->componentResized(e);
            break;
        case ui::COMPONENT_EVENT_TYPE_SHOWN:
            listener->componentShown(e);
            break;
        default:
            listener->componentHidden(e);
            break;
        }
    }
    // This balances the retain above, after the walk has ended.
    release();
}

void QXCocoaPanel::notifyComponentMoved()
{
    // Sent by reshape when the origin changes.
    notifyComponent(ui::COMPONENT_EVENT_TYPE_MOVED);
}

void QXCocoaPanel::notifyComponentResized()
{
    // Sent by reshape when the size changes.
    notifyComponent(ui::COMPONENT_EVENT_TYPE_RESIZED);
}

void QXCocoaPanel::notifyComponentShown()
{
    // Neither shown nor hidden is sent by reshape.
    notifyComponent(ui::COMPONENT_EVENT_TYPE_SHOWN);
}

void QXCocoaPanel::notifyComponentHidden()
{
    notifyComponent(ui::COMPONENT_EVENT_TYPE_HIDDEN);
}
