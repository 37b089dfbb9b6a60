/*
 * Implements a borderless window that owns one content view, keeps its frame and a queue of posted
 * events under one mutex, and routes events to its views. sendEvent picks a target by hit-testing
 * the content view for presses, moves and wheel events, by the recorded pressed view for drags and
 * releases, and by the first responder for keys. Events posted from any thread wait in the queue
 * until nextEventMatchingMask, on the main thread, takes them while running the main run loop. The
 * waiting loop sets m_waiting so that postEvent knows to wake it. forgetView clears the pointers
 * to a departing view and sets m_trackingLost, which ends a pending wait with null.
 */
#include "view/NSWindow.h"

#include "keyboard/GetKeys.h"
#include "program/process.h"
#include "view/NSView.h"


namespace {

using platform::fail;

bool matches(const NSEvent* event, NSEventMask mask)
{
    // An event matches when the mask has the bit for its type set.
    return 0 != (mask & NSEventMaskFromType(event->type()));
}

// Depth first, so the view and every view below it are marked.
void mark_needing_display(NSView* view)
{
    view->setNeedsDisplay(true);
    for (NSView* subview : view->subviews()) {
        mark_needing_display(subview);
    }
}

}

NSWindow::NSWindow(NSRect contentRect)
    : m_frame(contentRect)
    , m_visible(false)
    , m_waiting(false)
    , m_contentView(0)
    , m_firstResponder(0)
    , m_mouseDownView(0)
    , m_trackingLost(false)
{
}

NSWindow::~NSWindow()
{
    // The content view leaves the window and is released before the queued events are released.
    setContentView(0);
    for (NSEvent* event : m_events) {
        event->release();
    }
}

NSRect NSWindow::frame() const
{
    std::lock_guard<std::mutex> guard(m_mutex);
    return m_frame;
}

void NSWindow::setFrame(NSRect frame)
{
    NSRect old;
    {
        std::lock_guard<std::mutex> guard(m_mutex);
        old = m_frame;
        m_frame = frame;
    }
    if (0 == m_contentView) {
        return;
    }
    // Retained so that it stays alive while it handles the calls below, even if it leaves the
    // window meanwhile.
    NSView* const view = m_contentView;
    view->retain();
    // The content view's origin is always (0, 0), so only a size change reaches its frame; for
    // example, a move from (10, 10, 640, 480) to (20, 10, 640, 480) only posts the global frame
    // change.
    if (old.size.width != frame.size.width || old.size.height != frame.size.height) {
        view->setFrame(NSMakeRect(0, 0, frame.size.width, frame.size.height));
    }
    if (!NSEqualPoints(old.origin, frame.origin)) {
        view->postGlobalFrameChange();
    }
    view->release();
}

void NSWindow::setFrameOrigin(NSPoint origin)
{
    NSRect f = frame();
    f.origin = origin;
    setFrame(f);
}

void NSWindow::setContentView(NSView* view)
{
    // Setting the same view again does nothing: there is no resize and no redraw request.
    if (view == m_contentView) {
        return;
    }
    if (0 != view) {
        // Retained before it leaves its old superview, whose release could otherwise drop its last
        // reference.
        view->retain();
        view->removeFromSuperview();
    }
    if (0 != m_contentView) {
        NSView* const old = m_contentView;
        // The old view and its subviews leave the window before the window gives up its reference.
        old->moveToWindow(0);
        m_contentView = 0;
        old->release();
    }
    if (0 == view) {
        return;
    }
    m_contentView = view;
    view->moveToWindow(this);
    const NSRect f = frame();
    view->setFrame(NSMakeRect(0, 0, f.size.width, f.size.height));
    view->setNeedsDisplay(true);
}

void NSWindow::orderFront()
{
    // Only the change from hidden to shown marks views; a window without a content view still
    // becomes visible.
    if (m_visible.exchange(true) || 0 == m_contentView) {
        return;
    }
    mark_needing_display(m_contentView);
}

void NSWindow::orderOut()
{
    m_visible = false;
}

bool NSWindow::makeFirstResponder(NSView* responder)
{
    // A null responder is always accepted and clears the first responder.
    if (0 != responder && (responder->window() != this || !responder->acceptsFirstResponder())) {
        return false;
    }
    m_firstResponder = responder;
    return true;
}

void NSWindow::forgetView(const NSView* view)
{
    if (view == m_firstResponder) {
        m_firstResponder = 0;
    }
    // Setting m_trackingLost makes a nextEventMatchingMask that is waiting for this press's drags
    // or release return null.
    if (view == m_mouseDownView) {
        m_mouseDownView = 0;
        m_trackingLost = true;
    }
}

void NSWindow::sendEvent(NSEvent* event)
{
    if (0 == event) {
        fail("NSWindow::sendEvent: an event is required.");
    }
    // A view may take itself out of the window while it handles the event.
    retain();
    event->retain();
    const NSEventType type = event->type();
    NSView* target = 0;
    switch (type) {
    case NSLeftMouseDown:
    case NSRightMouseDown:
    case NSOtherMouseDown:
    case NSMouseMoved:
    case NSScrollWheel:
        // The window location serves as-is, because a content view's superview coordinates are the
        // window's.
        target = 0 != m_contentView ? m_contentView->hitTest(event->locationInWindow()) : 0;
        break;
    case NSLeftMouseUp:
    case NSRightMouseUp:
    case NSOtherMouseUp:
    case NSLeftMouseDragged:
    case NSRightMouseDragged:
    case NSOtherMouseDragged:
        // Null when the pressed view has left the window, so the event is dropped.
        target = m_mouseDownView;
        break;
    case NSKeyDown:
    case NSKeyUp:
        // The keyboard state changes even when there is no first responder to receive the key.
        KeyboardState::setKeyDown(event->keyCode(), NSKeyDown == type);
        target = m_firstResponder;
        break;
    default:
        break;
    }
    if (0 != target) {
        target->retain();
        switch (type) {
        case NSLeftMouseDown:
        case NSRightMouseDown:
        case NSOtherMouseDown:
            if (target->acceptsFirstResponder()) {
                m_firstResponder = target;
            }
            // Recorded before the handler runs, so that a tracking loop inside the handler can be
            // ended by forgetView.
            m_mouseDownView = target;
            m_trackingLost = false;
            if (NSLeftMouseDown == type) {
                target->mouseDown(event);
            } else if (NSRightMouseDown == type) {
                target->rightMouseDown(event);
            } else {
                target->otherMouseDown(event);
            }
            // A later wait is no longer about this press.
            m_trackingLost = false;
            break;
        case NSLeftMouseUp:
            target->mouseUp(event);
            break;
        case NSRightMouseUp:
            target->rightMouseUp(event);
            break;
        case NSOtherMouseUp:
            target->otherMouseUp(event);
            break;
        case NSLeftMouseDragged:
            target->mouseDragged(event);
            break;
        case NSRightMouseDragged:
            target->rightMouseDragged(event);
            break;
        case NSOtherMouseDragged:
            target->otherMouseDragged(event);
            break;
        case NSMouseMoved:
            target->mouseMoved(event);
            break;
        case NSScrollWheel:
            target->scrollWheel(event);
            break;
        case NSKeyDown:
            target->keyDown(event);
            break;
        case NSKeyUp:
            target->keyUp(event);
            break;
        default:
            break;
        }
        target->release();
    }
    event->release();
    release();
}

void NSWindow::postEvent(NSEvent* event, bool atStart)
{
    if (0 == event) {
        fail("NSWindow::postEvent: an event is required.");
    }
    // The queue holds one reference, handed on when the event is dequeued or released by the
    // destructor.
    event->retain();
    {
        std::lock_guard<std::mutex> guard(m_mutex);
        if (atStart) {
            m_events.push_front(event);
        } else {
            m_events.push_back(event);
        }
    }
    // m_waiting is read outside the lock, but the waiter sets it under the lock after its scan, so
    // an event queued after that scan still wakes the loop.
    if (m_waiting) {
        // Wakes the main run loop, after which the waiting call looks again.
        NSRunLoop::mainRunLoop()->performBlock([]() {}, NSRunLoopCommonModes);
    }
}

NSEvent* NSWindow::nextEventMatchingMask(NSEventMask mask)
{
    return nextEventMatchingMask(mask, NSDate::distantFuture(), NSEventTrackingRunLoopMode, true);
}

NSEvent* NSWindow::nextEventMatchingMask(NSEventMask mask, NSDate expiration, NSRunLoopMode mode, bool dequeue)
{
    if (!NSThread::isMainThread()) {
        fail("NSWindow::nextEventMatchingMask: main thread only.");
    }
    for (;;) {
        {
            std::lock_guard<std::mutex> guard(m_mutex);
            // The first event in queue order that matches is taken; events ahead of it that do not
            // match stay queued.
            for (auto e = m_events.begin(); e != m_events.end(); ++e) {
                if (matches(*e, mask)) {
                    NSEvent* event = *e;
                    if (dequeue) {
                        m_events.erase(e);
                    } else {
                        // When peeking, the extra retain balances the autorelease, so the queue
                        // keeps its own reference.
                        event->retain();
                    }
                    event->autorelease();
                    return event;
                }
            }
            m_waiting = true;
        }
        // A date that has already passed returns null after a single scan, without running the
        // loop.
        if (m_trackingLost || expiration.timeIntervalSinceNow() <= 0) {
            m_waiting = false;
            return 0;
        }
        // After the run loop returns, the queue is scanned again.
        NSRunLoop::mainRunLoop()->runMode(mode, expiration);
        m_waiting = false;
    }
}

unsigned NSWindow::getQueuedEventCount() const
{
    std::lock_guard<std::mutex> guard(m_mutex);
    return static_cast<unsigned>(m_events.size());
}
