#ifndef TESTS_SUPPORT_PANELWINDOW_H
#define TESTS_SUPPORT_PANELWINDOW_H

#include "ui/nativepanel.h"
#include "util/ref.h"

#include "support/glsurface.h"

#include "runloop/NSRunLoop.h"
#include "view/NSEvent.h"
#include "view/NSView.h"
#include "view/NSWindow.h"

// A native panel shown as the content view of a window, as a host shows the
// view it gets, and the clock and display link that drive the repaint
// manager's timers (link qorv_test_gl).

namespace qorvtest {

// Every call queued on the main run loop and every timer due, as the
// default mode runs them: redraws of views, and the update tick when it is
// due. A loop that never goes idle (a call that queues itself again) fails
// the test instead of hanging it.
void settle();

// Runs what the main run loop has queued (a queued redraw holds its view)
// and lets go of every panel the repaint manager holds for its region lists
// (their regions are dropped), so that no panel of a test outlives it there.
void release_dirty_panels();

class PanelWindow {
public:
    // The window's content rectangle on the screen (y up); it is shown and
    // its redraw made, so the view has its context and the panel is laid
    // out and painted. The panel's creator reference is kept here.
    PanelWindow(int width, int height, int x = 0, int y = 0);
    // Drops the panel, closes the window and runs what was queued for it;
    // the repaint manager lets go of the panel too.
    ~PanelWindow();
    PanelWindow(const PanelWindow&) = delete;
    PanelWindow& operator=(const PanelWindow&) = delete;

    ui::NativePanel& panel() const { return *m_panel; }
    NSView* view() const { return static_cast<NSView*>(m_panel->getNativePeer().view.ptr); }
    NSWindow* window() const { return m_window.get(); }
    // What the view shows now.
    ViewImage image() const;
    // Validates the queued roots, as an update tick would, and lets the
    // view redraw what that changed (synchronous painting).
    void layOut();

    // Sends an event at a point in the panel's coordinates (y down), made in
    // a pool of its own.
    void sendMouse(NSEventType type, double x, double y, NSUInteger modifierFlags = 0, NSInteger clickCount = 1);
    void sendWheel(double x, double y, double deltaY);
    void sendKey(NSEventType type, unsigned short keyCode, const std::string& characters, NSUInteger flags = 0);
    // Queues a mouse event for a view tracking a press.
    void postMouse(NSEventType type, double x, double y, NSUInteger modifierFlags = 0);
    // The window's point (y up) of a point in the panel.
    NSPoint toWindow(double x, double y) const;

private:
    util::Ref<ui::NativePanel> m_panel;
    NSHolder<NSWindow> m_window;
};

// Asynchronous painting on the manual clock and a stepped display link for
// the life of the scope: updateTick runs the update timer once, step the
// repaint tick once (on the display-refresh thread). Without a display link
// (display link creation made to fail) the 1 ms timer presents instead.
class AsyncPainting {
public:
    explicit AsyncPainting(bool withDisplayLink = true);
    // Flushes, so that no frame buffer holds a panel any more.
    ~AsyncPainting();
    AsyncPainting(const AsyncPainting&) = delete;
    AsyncPainting& operator=(const AsyncPainting&) = delete;

    static void updateTick();
    static void step();
    // Update and repaint ticks until nothing is dirty or waiting in a frame.
    static void flush();
};

}

#endif
