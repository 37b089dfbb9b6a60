/*
 * Drives a native panel in a real window from tests. settle pumps the main run loop until a round
 * runs nothing, and release_dirty_panels empties the repaint manager's region and panel lists.
 * PanelWindow puts a panel's view into a shown window and feeds it synthetic events. AsyncPainting
 * switches the repaint manager to asynchronous painting on a manual clock and a stepped display
 * link, and its flush pumps both until frames drain.
 */
#include "support/panelwindow.h"

#include "ui/initialize.h"
#include "ui/repaintmanager.h"

#include "display/CVDisplayLink.h"
#include "runloop/NSAutoreleasePool.h"

#include <climits>

namespace qorvtest {

void settle()
{
    NSRunLoop* main = NSRunLoop::mainRunLoop();
    // Each round runs what is due now; a false result is taken as idle and ends the pump. After
    // 1000 busy rounds the test fails rather than hangs.
    for (int i = 0; i < 1000; ++i) {
        if (!main->runMode(NSDefaultRunLoopMode, NSDate::date())) {
            return;
        }
    }
    ADD_FAILURE() << "the main run loop does not go idle";
}

void release_dirty_panels()
{
    settle();
    ui::RepaintManager* manager = ui::GetRepaintManager();
    // Regions go first, with the largest possible argument, then the panels those lists kept.
    manager->pruneDirtyRegions(ULLONG_MAX);
    manager->prunePanels();
}

PanelWindow::PanelWindow(int width, int height, int x, int y)
    : m_panel(util::adopt(ui::NativePanel::create(ui::NATIVE_PEER_TYPE_NSVIEW)))
    , m_window(new NSWindow(NSMakeRect(x, y, width, height)))
{
    // The view becomes the content view before the window is shown, so the first settle redraws it
    // with a context; layOut then validates and paints the panel.
    m_window->setContentView(view());
    m_window->orderFront();
    settle();
    layOut();
}

PanelWindow::~PanelWindow()
{
    // The panel reference is dropped before the window closes, and the settle inside
    // release_dirty_panels runs redraws still queued for the view.
    m_panel.reset();
    m_window.reset();
    release_dirty_panels();
}

void PanelWindow::layOut()
{
    ui::GetRepaintManager()->validateInvalidComponents();
    settle();
}

ViewImage PanelWindow::image() const
{
    ViewImage image;
    view()->copyPresentedImage(&image);
    return image;
}

NSPoint PanelWindow::toWindow(double x, double y) const
{
    // Converts from the view's coordinates (y down) into the window's (y up); a target view of 0
    // means window coordinates.
    return view()->convertPointToView(NSMakePoint(x, y), 0);
}

void PanelWindow::sendMouse(NSEventType type, double x, double y, NSUInteger modifierFlags, NSInteger clickCount)
{
    // Each event is built inside its own autorelease pool, released once the window has handled
    // it, so objects autoreleased along the way do not pile up over a test.
    NSAutoreleasePool* pool = new NSAutoreleasePool();
    m_window->sendEvent(
        NSEvent::mouseEventWithType(type, toWindow(x, y), modifierFlags, 2.5, m_window.get(), clickCount));
    pool->release();
}

void PanelWindow::sendWheel(double x, double y, double deltaY)
{
    NSAutoreleasePool* pool = new NSAutoreleasePool();
    m_window->sendEvent(NSEvent::scrollWheelEvent(toWindow(x, y), 0, 2.5, m_window.get(), 0, deltaY));
    pool->release();
}

void PanelWindow::sendKey(NSEventType type, unsigned short keyCode, const std::string& characters, NSUInteger flags)
{
    NSAutoreleasePool* pool = new NSAutoreleasePool();
    m_window->sendEvent(NSEvent::keyEventWithType(type, NSMakePoint(0, 0), flags, 2.5, m_window.get(), characters,
                                                  characters, false, keyCode));
    pool->release();
}

void PanelWindow::postMouse(NSEventType type, double x, double y, NSUInteger modifierFlags)
{
    NSAutoreleasePool* pool = new NSAutoreleasePool();
    // postEvent queues instead of dispatching, for a view that reads events in its own tracking
    // loop; false appends to the queue's end.
    m_window->postEvent(NSEvent::mouseEventWithType(type, toWindow(x, y), modifierFlags, 2.5, m_window.get(), 1),
                        false);
    pool->release();
}

AsyncPainting::AsyncPainting(bool withDisplayLink)
{
    RunLoopClock::setManual(true);
    DisplayLinkTesting::setStepped(true);
    // Display link creation is made to fail before async painting is enabled, so enabling falls
    // back to the timer; the failure is cleared right after, so later link calls succeed.
    if (!withDisplayLink) {
        DisplayLinkTesting::setFailure(DISPLAY_LINK_CALL_CREATE, kCVReturnError);
    }
    ui::GetRepaintManager()->setAsyncPaintingEnabled(true);
    DisplayLinkTesting::setFailure(DISPLAY_LINK_CALL_NONE, kCVReturnSuccess);
}

AsyncPainting::~AsyncPainting()
{
    // Flushes while async painting is still on, then undoes the constructor's settings in reverse
    // order.
    flush();
    ui::GetRepaintManager()->setAsyncPaintingEnabled(false);
    DisplayLinkTesting::setStepped(false);
    RunLoopClock::setManual(false);
}

void AsyncPainting::updateTick()
{
    // Moves the manual clock on by 10 ms and runs the main loop until idle, so the timers due by
    // then fire.
    RunLoopClock::advance(0.01);
    NSRunLoop::mainRunLoop()->runUntilIdle(NSDefaultRunLoopMode);
}

void AsyncPainting::step()
{
    DisplayLinkTesting::step();
}

void AsyncPainting::flush()
{
    // Three rounds empty every buffer; two more leave no region behind.
    for (int i = 0; i < 5; ++i) {
        updateTick();
        step();
    }
    updateTick();
}

}
