/*
 * Keeps a tree of views, where each superview retains its subviews. Moving into or out of a window
 * always runs in three passes over the subtree: will-move, set-window, did-move. A drawing request
 * queues at most one block on the main run loop, and that block calls drawRect under the recursive
 * focus lock. The frame and the presented image sit under m_mutex, so other threads can read them.
 * A shared ViewLink outlives the view, and its view pointer is cleared under the link's mutex when
 * the view is destroyed.
 */
#include "view/NSView.h"

#include "program/process.h"
#include "runloop/NSNotificationCenter.h"
#include "runloop/NSRunLoop.h"
#include "view/NSWindow.h"

#include <algorithm>
#include <utility>

const char* const NSViewFrameDidChangeNotification = "NSViewFrameDidChangeNotification";
const char* const NSViewGlobalFrameDidChangeNotification = "NSViewGlobalFrameDidChangeNotification";

namespace {

using platform::fail;

}

// Whoever holds the shared link can outlive the view. The link's view pointer is the only way back
// to the view, and it is nulled in the destructor.
NSView::NSView(NSRect frame)
    : m_frame(frame)
    , m_link(std::make_shared<ViewLink>())
    , m_window(0)
    , m_superview(0)
    , m_needsDisplay(false)
    , m_displayQueued(false)
{
    m_link->view = this;
}

NSView::~NSView()
{
    // Subviews are retained by their superview, which is therefore never in
    // a window or a superview itself when it goes.
    std::vector<NSView*> subviews;
    // Swapping empties the list before any release runs. Each subview's superview is cleared
    // first, so a subview kept alive elsewhere never points at this dying view.
    subviews.swap(m_subviews);
    for (NSView* subview : subviews) {
        subview->m_superview = 0;
        subview->release();
    }
    // Waits for a context that is reading the frame or presenting.
    std::lock_guard<std::mutex> guard(m_link->mutex);
    m_link->view = 0;
}

// Geometry -------------------------------------------------------------------

NSRect NSView::frame() const
{
    std::lock_guard<std::mutex> guard(m_mutex);
    return m_frame;
}

void NSView::setFrame(NSRect frame)
{
    {
        // The scope closes before posting, so an observer that calls frame() does not deadlock on
        // the non-recursive mutex.
        std::lock_guard<std::mutex> guard(m_mutex);
        m_frame = frame;
    }
    NSNotificationCenter::defaultCenter()->postNotificationName(NSViewFrameDidChangeNotification, this);
}

NSRect NSView::bounds() const
{
    const NSRect f = frame();
    return NSMakeRect(0, 0, f.size.width, f.size.height);
}

bool NSView::isFlipped() const
{
    return false;
}

// Walks up to the root, one frame per step. For a frame (10,20,100,50) in an unflipped root, the
// point (5,5) becomes (15,25); if the view is flipped, y first becomes 50-5=45, giving (15,65).
NSPoint NSView::toBase(NSPoint point) const
{
    for (const NSView* view = this; 0 != view; view = view->m_superview) {
        const NSRect f = view->frame();
        // Into the view's unflipped coordinates, then into its superview's.
        if (view->isFlipped()) {
            point.y = f.size.height - point.y;
        }
        point.x += f.origin.x;
        if (0 != view->m_superview && view->m_superview->isFlipped()) {
            // In a flipped superview the frame's origin is its top edge. For a frame
            // (10,20,100,50), a local y of 5 becomes 20+50-5 = 65.
            point.y = f.origin.y + f.size.height - point.y;
        } else {
            point.y += f.origin.y;
        }
    }
    return point;
}

// Undoes one step of toBase in reverse order: the superview's flip first, then this view's own
// flip.
NSPoint NSView::fromSuperview(NSPoint point) const
{
    const NSRect f = frame();
    point.x -= f.origin.x;
    if (0 != m_superview && m_superview->isFlipped()) {
        point.y = f.origin.y + f.size.height - point.y;
    } else {
        point.y -= f.origin.y;
    }
    if (isFlipped()) {
        point.y = f.size.height - point.y;
    }
    return point;
}

NSPoint NSView::fromBase(NSPoint point) const
{
    // The chain is collected from the view up to the root so that the loop below converts from the
    // outermost view inward.
    std::vector<const NSView*> chain;
    for (const NSView* view = this; 0 != view; view = view->m_superview) {
        chain.push_back(view);
    }
    for (auto view = chain.rbegin(); view != chain.rend(); ++view) {
        point = (*view)->fromSuperview(point);
    }
    return point;
}

NSPoint NSView::convertPointFromView(NSPoint point, const NSView* view) const
{
    // A null view means the point is already in base coordinates.
    return fromBase(0 != view ? view->toBase(point) : point);
}

NSPoint NSView::convertPointToView(NSPoint point, const NSView* view) const
{
    const NSPoint base = toBase(point);
    return 0 != view ? view->fromBase(base) : base;
}

NSView* NSView::hitTest(NSPoint point)
{
    // The point is in the superview's coordinates. The superview's flip decides whether the
    // frame's top or bottom edge counts as inside.
    const bool superFlipped = 0 != m_superview && m_superview->isFlipped();
    if (!NSMouseInRect(point, frame(), superFlipped)) {
        return 0;
    }
    const NSPoint local = fromSuperview(point);
    // Later-added subviews are tested first, and the first hit found wins.
    for (auto subview = m_subviews.rbegin(); subview != m_subviews.rend(); ++subview) {
        NSView* hit = (*subview)->hitTest(local);
        if (0 != hit) {
            return hit;
        }
    }
    return this;
}

void NSView::postGlobalFrameChange()
{
    NSNotificationCenter::defaultCenter()->postNotificationName(NSViewGlobalFrameDidChangeNotification, this);
    // Iterates over a copy, so observers that add or remove subviews do not invalidate the loop.
    const std::vector<NSView*> subviews = m_subviews;
    for (NSView* subview : subviews) {
        subview->postGlobalFrameChange();
    }
}

// Hierarchy ------------------------------------------------------------------

void NSView::addSubview(NSView* view)
{
    if (0 == view || view == this) {
        fail("NSView::addSubview: a view other than this one is required.");
    }
    // The retain comes before removeFromSuperview, whose release would otherwise destroy a view
    // held only by its old superview.
    view->retain();
    view->removeFromSuperview();
    m_subviews.push_back(view);
    view->m_superview = this;
    if (view->window() != window()) {
        view->moveToWindow(window());
    }
    view->setNeedsDisplay(true);
}

void NSView::removeFromSuperview()
{
    NSWindow* const window = this->window();
    // The window's content view has no superview here; detaching it is left to setContentView.
    if (0 != window && window->contentView() == this) {
        window->setContentView(0);
        return;
    }
    NSView* const superview = m_superview;
    if (0 == superview) {
        return;
    }
    if (0 != window) {
        // Leaving the window happens before the erase, so viewWillMoveToWindow(0) still sees the
        // view in its superview.
        moveToWindow(0);
    }
    superview->m_subviews.erase(std::find(superview->m_subviews.begin(), superview->m_subviews.end(), this));
    m_superview = 0;
    // Balances the retain taken in addSubview. It may destroy this view, so nothing after it
    // touches members.
    release();
}

void NSView::viewWillMoveToWindow(NSWindow*)
{
}

void NSView::viewDidMoveToWindow()
{
}

void NSView::moveToWindow(NSWindow* window)
{
    // Keeps the view alive through the callbacks, in case an override removes it from its
    // superview.
    retain();
    willMoveToWindow(window);
    setWindow(window);
    didMoveToWindow();
    release();
}

void NSView::willMoveToWindow(NSWindow* window)
{
    viewWillMoveToWindow(window);
    for (NSView* subview : m_subviews) {
        subview->willMoveToWindow(window);
    }
}

void NSView::setWindow(NSWindow* window)
{
    NSWindow* old = 0;
    {
        // A drawing thread checks the window under the focus lock, so the
        // window it finds stays until it lets go.
        std::lock_guard<std::recursive_mutex> focus(m_focus);
        // The swap happens under the focus lock, so lockFocusIfCanDraw sees either the old window
        // or the new one, never a change mid-draw.
        old = m_window.exchange(window);
    }
    if (0 != old && old != window) {
        old->forgetView(this);
    }
    for (NSView* subview : m_subviews) {
        subview->setWindow(window);
    }
}

void NSView::didMoveToWindow()
{
    viewDidMoveToWindow();
    // A display requested while canDraw was false queued nothing, so it is queued now.
    if (m_needsDisplay) {
        scheduleDisplay();
    }
    for (NSView* subview : m_subviews) {
        subview->didMoveToWindow();
    }
}

// Drawing --------------------------------------------------------------------

void NSView::setNeedsDisplay(bool flag)
{
    m_needsDisplay = flag;
    if (flag) {
        scheduleDisplay();
    }
}

void NSView::scheduleDisplay()
{
    // The exchange lets only the first caller queue a block. If the view can't draw,
    // m_needsDisplay stays set until didMoveToWindow.
    if (!canDraw() || m_displayQueued.exchange(true)) {
        return;
    }
    // The retain keeps the view alive until the queued block runs and releases it.
    retain();
    NSRunLoop::mainRunLoop()->performBlock(
        [this]() {
            // The flag is cleared before drawing, so a setNeedsDisplay made inside drawRect queues
            // another pass.
            m_displayQueued = false;
            displayIfNeeded();
            release();
        },
        NSRunLoopCommonModes);
}

void NSView::displayIfNeeded()
{
    if (!m_needsDisplay || !canDraw()) {
        return;
    }
    m_needsDisplay = false;
    lockFocus();
    drawRect(bounds());
    unlockFocus();
}

void NSView::drawRect(NSRect)
{
}

void NSView::lockFocus()
{
    m_focus.lock();
}

void NSView::unlockFocus()
{
    m_focus.unlock();
}

bool NSView::lockFocusIfCanDraw()
{
    // The check runs under the lock that setWindow takes. On true the window stays until the
    // caller calls unlockFocus.
    m_focus.lock();
    if (canDraw()) {
        return true;
    }
    m_focus.unlock();
    return false;
}

bool NSView::canDraw() const
{
    // This reads the window without the focus lock, so the answer can go stale unless the caller
    // holds that lock.
    const NSWindow* window = m_window.load();
    return 0 != window && window->isVisible();
}

bool NSView::isOpaque() const
{
    return false;
}

bool NSView::wantsDefaultClipping() const
{
    return true;
}

// Responder ------------------------------------------------------------------

bool NSView::acceptsFirstResponder() const
{
    return false;
}

bool NSView::canBecomeKeyView() const
{
    return false;
}

bool NSView::acceptsFirstMouse(NSEvent*) const
{
    return false;
}

void NSView::mouseDown(NSEvent*) {}
void NSView::mouseUp(NSEvent*) {}
void NSView::mouseDragged(NSEvent*) {}
void NSView::rightMouseDown(NSEvent*) {}
void NSView::rightMouseUp(NSEvent*) {}
void NSView::rightMouseDragged(NSEvent*) {}
void NSView::otherMouseDown(NSEvent*) {}
void NSView::otherMouseUp(NSEvent*) {}
void NSView::otherMouseDragged(NSEvent*) {}
void NSView::mouseMoved(NSEvent*) {}
void NSView::scrollWheel(NSEvent*) {}
void NSView::keyDown(NSEvent*) {}
void NSView::keyUp(NSEvent*) {}

// Presented image ----------------------------------------------------------

void NSView::copyPresentedImage(ViewImage* image) const
{
    std::lock_guard<std::mutex> guard(m_mutex);
    *image = m_presented;
}

unsigned long long NSView::getPresentedFrameCount() const
{
    // frameCount goes up by one with each present, so a reader can tell a new frame from one it
    // already copied.
    std::lock_guard<std::mutex> guard(m_mutex);
    return m_presented.frameCount;
}

void NSView::present(int width, int height, std::vector<unsigned char>* rgba)
{
    std::lock_guard<std::mutex> guard(m_mutex);
    m_presented.width = width;
    m_presented.height = height;
    // The swap takes the caller's pixels without copying and hands back the previous frame's
    // buffer, which is empty on the first call.
    m_presented.rgba.swap(*rgba);
    ++m_presented.frameCount;
}
