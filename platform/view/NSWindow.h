#ifndef PLATFORM_VIEW_NSWINDOW_H
#define PLATFORM_VIEW_NSWINDOW_H

#include "runloop/NSRunLoop.h"
#include "view/NSEvent.h"
#include "view/NSGeometry.h"

#include <atomic>
#include <deque>
#include <mutex>

class NSView;

// AppKit's window, borderless: its frame is its content area, in screen
// coordinates (origin at the bottom left of the main screen, y up). It holds
// one content view, which always fills it, shows or hides, routes the
// events it is sent to its views, and keeps the queue of events that a view
// tracking the mouse takes from. Main thread only, except postEvent and
// isVisible.
class NSWindow : public NSObject {
public:
    // initWithContentRect:styleMask:backing:defer:. Hidden until ordered front.
    explicit NSWindow(NSRect contentRect);

    NSRect frame() const;
    // Moves and resizes the window. The content view takes the new size (its
    // frame notification); a move tells every view in the window that its
    // place on the screen changed (global frame notification).
    void setFrame(NSRect frame);
    void setFrameOrigin(NSPoint origin);

    NSView* contentView() const { return m_contentView; }
    // Retains the view, sizes it to the window and makes it need display;
    // the previous content view leaves the window and is released.
    void setContentView(NSView* view);

    // Showing the window makes every view in it need display.
    void orderFront();
    void orderOut();
    bool isVisible() const { return m_visible.load(); }

    // Not retained; cleared when the view leaves the window.
    NSView* firstResponder() const { return m_firstResponder; }
    // False when the view does not accept first responder status.
    bool makeFirstResponder(NSView* responder);

    // Routes an event: a press to the view under it (which becomes first
    // responder if it accepts), drags and releases to the view that got the
    // press, moves and wheel events to the view under the pointer, keys to
    // the first responder; keys also set the keyboard state that GetKeys
    // reports.
    void sendEvent(NSEvent* event);

    // Queues an event (retained) at the end of the queue, or at its start.
    // Any thread; a main thread waiting in nextEventMatchingMask wakes.
    void postEvent(NSEvent* event, bool atStart);
    // nextEventMatchingMask: the first queued event of the mask, autoreleased,
    // waiting for one as long as it takes while the main run loop runs in
    // the event-tracking mode. Gives up (null) when the view that the
    // current press was sent to leaves the window.
    NSEvent* nextEventMatchingMask(NSEventMask mask);
    // nextEventMatchingMask:untilDate:inMode:dequeue:, which gives up at the
    // date as well. Main thread only.
    NSEvent* nextEventMatchingMask(NSEventMask mask, NSDate expiration, NSRunLoopMode mode, bool dequeue);
    unsigned getQueuedEventCount() const;

protected:
    // The content view leaves the window; queued events are released.
    ~NSWindow() override;

private:
    friend class NSView;
    // A view of this window moves elsewhere: it is no longer first
    // responder, pressed or tracking.
    void forgetView(const NSView* view);

    mutable std::mutex m_mutex;
    NSRect m_frame;
    std::deque<NSEvent*> m_events;
    std::atomic<bool> m_visible;
    std::atomic<bool> m_waiting;
    NSView* m_contentView;
    NSView* m_firstResponder;
    NSView* m_mouseDownView;
    bool m_trackingLost;
};

#endif
