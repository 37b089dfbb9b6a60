// The AppKit and Foundation stand-ins a native view lives in: autorelease
// pools, notifications, views (geometry, hierarchy, redraw, focus) and
// windows (routing, the event queue).
#include "keyboard/GetKeys.h"
#include "runloop/NSAutoreleasePool.h"
#include "runloop/NSNotificationCenter.h"
#include "runloop/NSRunLoop.h"
#include "view/NSEvent.h"
#include "view/NSView.h"
#include "view/NSWindow.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace {

using Journal = std::vector<std::string>;

// Holds the creator's retain.
struct Release {
    // Deleter for Held: drops the one reference the creating new gave.
    void operator()(NSObject* object) const { object->release(); }
};
template <typename T>
using Held = std::unique_ptr<T, Release>;

// Records "<name> gone" when its last reference goes. The protected destructor means only
// release() destroys it.
class NamedObject : public NSObject {
public:
    NamedObject(const char* name, Journal* journal)
        : m_name(name)
        , m_journal(journal)
    {
    }

protected:
    ~NamedObject() override { m_journal->push_back(m_name + " gone"); }

private:
    std::string m_name;
    Journal* m_journal;
};

// A view that writes what it is told into the journal.
class ProbeView : public NSView {
public:
    // flipped is fixed at construction; acceptsFocus is public so a test can let the view become
    // first responder.
    ProbeView(const char* name, NSRect frame, Journal* journal, bool flipped = false)
        : NSView(frame)
        , m_name(name)
        , m_journal(journal)
        , m_flipped(flipped)
    {
    }

    bool isFlipped() const override { return m_flipped; }
    bool acceptsFirstResponder() const override { return acceptsFocus; }
    // window is the window being joined, or null when leaving; the note is made before the move.
    void viewWillMoveToWindow(NSWindow* window) override { note(window ? "will join" : "will leave"); }
    // Reads window() after the move, so a view that left sees null.
    void viewDidMoveToWindow() override { note(this->window() ? "joined" : "left"); }
    // Notes the call, then forwards it so the base class still takes the focus.
    void lockFocus() override
    {
        note("lockFocus");
        NSView::lockFocus();
    }
    // Records the rect's size truncated to ints, e.g. "drawRect 40x30" for a 40 by 30 window.
    void drawRect(NSRect rect) override
    {
        note("drawRect " + std::to_string(static_cast<int>(rect.size.width)) + "x" +
             std::to_string(static_cast<int>(rect.size.height)));
    }
    void mouseDown(NSEvent* e) override { noteEvent("mouseDown", e); }
    void mouseUp(NSEvent* e) override { noteEvent("mouseUp", e); }
    void mouseDragged(NSEvent* e) override { noteEvent("mouseDragged", e); }
    void rightMouseDown(NSEvent* e) override { noteEvent("rightMouseDown", e); }
    void mouseMoved(NSEvent* e) override { noteEvent("mouseMoved", e); }
    void scrollWheel(NSEvent* e) override { noteEvent("scrollWheel", e); }
    void keyDown(NSEvent* e) override { noteEvent("keyDown", e); }
    void keyUp(NSEvent* e) override { noteEvent("keyUp", e); }

    const std::string& name() const { return m_name; }

    bool acceptsFocus = false;

private:
    void note(const std::string& what) { m_journal->push_back(m_name + " " + what); }
    // Records the event's location in window coordinates, truncated to ints.
    void noteEvent(const char* what, NSEvent* e)
    {
        note(std::string(what) + " " + std::to_string(static_cast<int>(e->locationInWindow().x)) + " " +
             std::to_string(static_cast<int>(e->locationInWindow().y)));
    }

    std::string m_name;
    Journal* m_journal;
    bool m_flipped;
};

// The swap empties journal and returns what it held, so each check sees only what happened since
// the last take.
Journal take(Journal& journal)
{
    Journal taken;
    taken.swap(journal);
    return taken;
}

// Every queued call and due timer of the main run loop, in every mode.
void settle()
{
    NSRunLoop::mainRunLoop()->runUntilIdle(NSRunLoopCommonModes);
}

// Builds a mouse event of type at (x, y) in the window's coordinates; the other arguments stay the
// same for every event here.
NSEvent* mouse(NSEventType type, double x, double y, NSWindow* window)
{
    return NSEvent::mouseEventWithType(type, NSMakePoint(x, y), 0, 1.0, window, 1);
}

// a starts with one reference, gets one more from retain, and is autoreleased twice, so two
// pending releases take it to zero. b has one reference and one pending release. That makes three
// pending, and "b gone" before "a gone" shows the inner pool drained first.
TEST(AutoreleasePool, ReleasesEachAutoreleaseWhenDrainedInnerPoolsFirst)
{
    Journal journal;
    NSAutoreleasePool* outer = new NSAutoreleasePool();
    NamedObject* a = new NamedObject("a", &journal);
    a->retain();
    a->autorelease();
    a->autorelease();
    NSAutoreleasePool* inner = new NSAutoreleasePool();
    (new NamedObject("b", &journal))->autorelease();
    EXPECT_EQ(3u, NSAutoreleasePool::getPendingCount());
    EXPECT_TRUE(journal.empty());
    // Draining the outer pool drains the inner one first.
    outer->drain();
    EXPECT_EQ((Journal{"b gone", "a gone"}), journal);
    // inner was drained along with outer, so it is not drained or released on its own.
    EXPECT_EQ(0u, NSAutoreleasePool::getPendingCount());
    (void)inner;
}

TEST(NotificationCenter, TellsMatchingObserversInOrderAndSkipsOnesRemovedMeanwhile)
{
    struct Observer : public NSObject {
        // self is the observer registered with this callback; it removes another observer when
        // told to.
        static void heard(id self, id note)
        {
            Observer* observer = static_cast<Observer*>(self);
            NSNotification* notification = static_cast<NSNotification*>(note);
            observer->journal->push_back(observer->name + " heard " + notification->name());
            if (observer->removes) {
                NSNotificationCenter::defaultCenter()->removeObserver(observer->removes);
            }
        }
        std::string name;
        Journal* journal = 0;
        Observer* removes = 0;
    };
    Journal journal;
    Held<Observer> first(new Observer);
    Held<Observer> second(new Observer);
    Held<Observer> third(new Observer);
    Held<NSObject> sender(new NSObject);
    first->name = "first";
    second->name = "second";
    third->name = "third";
    first->journal = second->journal = third->journal = &journal;
    NSNotificationCenter* center = NSNotificationCenter::defaultCenter();
    // The default center is shared across tests, so only the change in count is checked.
    const unsigned before = center->getObserverCount();
    // first wants "ping" from sender only, second anything from anyone, third "ping" from any
    // sender.
    center->addObserver(first.get(), &Observer::heard, "ping", sender.get());
    center->addObserver(second.get(), &Observer::heard, 0, 0);
    center->addObserver(third.get(), &Observer::heard, "ping", 0);

    // "pong" reaches only second, and a "ping" with no sender skips first, which asked for a
    // sender. Observers are told in the order they were added.
    center->postNotificationName("pong", sender.get());
    center->postNotificationName("ping", 0);
    EXPECT_EQ((Journal{"second heard pong", "second heard ping", "third heard ping"}), take(journal));

    // second removes third while a post is under way; third is then skipped in that same post.
    second->removes = third.get();
    center->postNotificationName("ping", sender.get());
    EXPECT_EQ((Journal{"first heard ping", "second heard ping"}), take(journal));

    // third was already removed inside second's callback, so removing these two brings the count
    // back.
    center->removeObserver(first.get());
    center->removeObserver(second.get());
    EXPECT_EQ(before, center->getObserverCount());
}

// Points at the window's top left, at a point inside nested views and at
// fractions, into a view and back, with and without flipping.
TEST(ViewGeometry, ConversionsFollowFramesAndFlippingAndAreInverses)
{
    Journal journal;
    Held<NSWindow> window(new NSWindow(NSMakeRect(100, 200, 400, 300)));
    // A content view given a zero frame takes the window's content size, 400 by 300, as the check
    // below shows.
    Held<ProbeView> content(new ProbeView("content", NSMakeRect(0, 0, 0, 0), &journal, true));
    Held<ProbeView> plain(new ProbeView("plain", NSMakeRect(10, 20, 100, 50), &journal, false));
    Held<ProbeView> flipped(new ProbeView("flipped", NSMakeRect(5, 6, 30, 40), &journal, true));
    window->setContentView(content.get());
    content->addSubview(plain.get());
    plain->addSubview(flipped.get());
    EXPECT_TRUE(NSEqualRects(NSMakeRect(0, 0, 400, 300), content->frame()));

    struct Case {
        const NSView* view;
        NSPoint local;
        NSPoint base;
    } cases[] = {
        // Flipped content: its top left is the window's (0, 300).
        {content.get(), {0, 0}, {0, 300}},
        {content.get(), {10.5, 20.25}, {10.5, 279.75}},
        // Unflipped in a flipped superview: its bottom left lies at the
        // frame's bottom edge, 20 + 50 down from the content's top.
        {plain.get(), {0, 0}, {10, 230}},
        {plain.get(), {0, 50}, {10, 280}},
        // Flipped in an unflipped superview: its top left lies 6 + 40 up.
        {flipped.get(), {0, 0}, {15, 276}},
        {flipped.get(), {1.5, 40}, {16.5, 236}},
    };
    // Each point goes to the window's base coordinates and back, so every case checks a conversion
    // and its inverse.
    for (const Case& c : cases) {
        const NSPoint base = c.view->convertPointToView(c.local, 0);
        EXPECT_TRUE(NSEqualPoints(c.base, base)) << base.x << ", " << base.y;
        const NSPoint back = c.view->convertPointFromView(base, 0);
        EXPECT_TRUE(NSEqualPoints(c.local, back)) << back.x << ", " << back.y;
    }
    // Between views, through the window.
    const NSPoint inPlain = flipped->convertPointToView(NSMakePoint(0, 0), plain.get());
    EXPECT_TRUE(NSEqualPoints(NSMakePoint(5, 46), inPlain));
    EXPECT_TRUE(NSEqualPoints(NSMakePoint(0, 0), flipped->convertPointFromView(inPlain, plain.get())));

    // Hits: the deepest view, none outside the window.
    EXPECT_EQ(flipped.get(), content->hitTest(NSMakePoint(16, 275)));
    EXPECT_EQ(plain.get(), content->hitTest(NSMakePoint(12, 231)));
    EXPECT_EQ(content.get(), content->hitTest(NSMakePoint(300, 100)));
    // x 401 is past the 400-wide window, so nothing is hit.
    EXPECT_EQ(nullptr, content->hitTest(NSMakePoint(401, 100)));
}

// Siblings that overlap: the one added last lies in front and is hit where
// both are; added again, a view comes to the front.
TEST(ViewGeometry, OverlappingSubviewsAreHitFrontFirst)
{
    Journal journal;
    // root has no window and its origin is 0, so the test points are in root's own coordinates.
    // back covers 10..110, front 50..150.
    Held<ProbeView> root(new ProbeView("root", NSMakeRect(0, 0, 200, 200), &journal));
    Held<ProbeView> back(new ProbeView("back", NSMakeRect(10, 10, 100, 100), &journal));
    Held<ProbeView> front(new ProbeView("front", NSMakeRect(50, 50, 100, 100), &journal));
    root->addSubview(back.get());
    root->addSubview(front.get());
    struct Case {
        NSPoint point;
        const NSView* hit;
    };
    const Case first[] = {
        {{80, 80}, front.get()},
        {{20, 20}, back.get()},
        {{140, 140}, front.get()},
        {{180, 20}, root.get()},
    };
    for (const Case& c : first) {
        EXPECT_EQ(c.hit, root->hitTest(c.point)) << c.point.x << ", " << c.point.y;
    }
    // Adding a view that is already a subview moves it to the front, so back now wins at (80, 80)
    // where the two overlap.
    root->addSubview(back.get());
    const Case second[] = {
        {{80, 80}, back.get()},
        {{20, 20}, back.get()},
        {{140, 140}, front.get()},
    };
    for (const Case& c : second) {
        EXPECT_EQ(c.hit, root->hitTest(c.point)) << c.point.x << ", " << c.point.y;
    }
}

TEST(ViewGeometry, FrameChangesAndWindowMovesAreAnnounced)
{
    struct Observer : public NSObject {
        static void heard(id self, id note)
        {
            NSNotification* notification = static_cast<NSNotification*>(note);
            // All views in this test are ProbeViews, so the cast of the posting object holds here.
            static_cast<Observer*>(self)->notes.push_back(
                std::string(notification->name()) + " " + static_cast<ProbeView*>(notification->object())->name());
        }
        Journal notes;
    };
    Journal journal;
    Held<Observer> observer(new Observer);
    Held<NSWindow> window(new NSWindow(NSMakeRect(0, 0, 200, 100)));
    Held<ProbeView> content(new ProbeView("content", NSMakeRect(0, 0, 0, 0), &journal));
    Held<ProbeView> child(new ProbeView("child", NSMakeRect(1, 1, 5, 5), &journal));
    window->setContentView(content.get());
    content->addSubview(child.get());
    NSNotificationCenter* center = NSNotificationCenter::defaultCenter();
    center->addObserver(observer.get(), &Observer::heard, NSViewFrameDidChangeNotification, 0);
    center->addObserver(observer.get(), &Observer::heard, NSViewGlobalFrameDidChangeNotification, 0);

    // Setting the same frame still posts the notification.
    child->setFrame(child->frame());
    EXPECT_EQ((Journal{"NSViewFrameDidChangeNotification child"}), take(observer->notes)) << "also when equal";
    // Moving the window changes no frame within it, only the global one, announced for each view
    // from the content view down.
    window->setFrameOrigin(NSMakePoint(50, 60));
    EXPECT_EQ((Journal{"NSViewGlobalFrameDidChangeNotification content",
                       "NSViewGlobalFrameDidChangeNotification child"}),
              take(observer->notes));
    // Resizing the window resizes its content view, not the child. The origin stays put, so no
    // global notice follows.
    window->setFrame(NSMakeRect(50, 60, 300, 100));
    EXPECT_EQ((Journal{"NSViewFrameDidChangeNotification content"}), take(observer->notes));
    EXPECT_EQ(300, content->frame().size.width);
    // The center is shared, so the observer must be removed before it is released.
    center->removeObserver(observer.get());
}

TEST(ViewHierarchy, HoldersRetainAndViewsHearOfEveryWindowChange)
{
    Journal journal;
    Held<NSWindow> window(new NSWindow(NSMakeRect(0, 0, 100, 100)));
    Held<NSWindow> other(new NSWindow(NSMakeRect(0, 0, 100, 100)));
    Held<ProbeView> content(new ProbeView("content", NSMakeRect(0, 0, 0, 0), &journal));
    Held<ProbeView> child(new ProbeView("child", NSMakeRect(0, 0, 10, 10), &journal));
    content->addSubview(child.get());
    // Two references: the creator's and the superview's.
    EXPECT_EQ(2, child->retainCount());
    EXPECT_EQ(content.get(), child->superview());

    window->setContentView(content.get());
    EXPECT_EQ(2, content->retainCount());
    EXPECT_EQ(window.get(), child->window());
    // Every view in the subtree hears "will join" first, top down, and then "joined".
    EXPECT_EQ((Journal{"content will join", "child will join", "content joined", "child joined"}), take(journal));

    child->acceptsFocus = true;
    EXPECT_TRUE(window->makeFirstResponder(child.get()));
    // Moving the content view to another window takes it out of the first. The first window loses
    // its content view and forgets a first responder that went with it.
    other->setContentView(content.get());
    EXPECT_EQ(nullptr, window->contentView());
    EXPECT_EQ(nullptr, window->firstResponder()) << "a first responder that left is forgotten";
    EXPECT_EQ(other.get(), child->window());
    // The count stays 2: the old window let go and the new one took hold.
    EXPECT_EQ(2, content->retainCount());
    EXPECT_EQ((Journal{"content will leave", "child will leave", "content left", "child left", "content will join",
                       "child will join", "content joined", "child joined"}),
              take(journal));

    child->removeFromSuperview();
    // Back to the creator's single reference, and with no superview the child has no window.
    EXPECT_EQ(1, child->retainCount());
    EXPECT_EQ(nullptr, child->window());
    // Removing a window's content view empties that window's content view.
    content->removeFromSuperview();
    EXPECT_EQ(1, content->retainCount());
    EXPECT_EQ(nullptr, other->contentView());
}

// Marks coalesce into one display from the main run loop, drawn under the
// focus; a view that cannot draw waits until its window is shown.
TEST(ViewDisplay, RedrawRequestsAreCoalescedAndWaitForAVisibleWindow)
{
    Journal journal;
    Held<NSWindow> window(new NSWindow(NSMakeRect(0, 0, 40, 30)));
    Held<ProbeView> view(new ProbeView("view", NSMakeRect(0, 0, 0, 0), &journal));
    // Runs anything earlier tests left queued, so only this test's displays appear.
    settle();
    window->setContentView(view.get());
    view->setNeedsDisplay(true);
    settle();
    // The window was never shown, so nothing is drawn and the mark stays set.
    EXPECT_EQ((Journal{"view will join", "view joined"}), take(journal)) << "hidden window: nothing drawn";
    EXPECT_TRUE(view->needsDisplay());

    window->orderFront();
    // Two marks, one display: focus is taken, then the whole 40x30 view is drawn.
    view->setNeedsDisplay(true);
    view->setNeedsDisplay(true);
    settle();
    EXPECT_EQ((Journal{"view lockFocus", "view drawRect 40x30"}), take(journal));
    EXPECT_FALSE(view->needsDisplay());

    view->setNeedsDisplay(true);
    // Clearing the mark before the run loop runs cancels the pending display.
    view->setNeedsDisplay(false);
    settle();
    EXPECT_TRUE(journal.empty()) << "cleared before the display came";

    // Drawing threads take the focus without the override of lockFocus.
    EXPECT_TRUE(view->lockFocusIfCanDraw());
    EXPECT_TRUE(view->lockFocusIfCanDraw()) << "recursive";
    view->unlockFocus();
    view->unlockFocus();
    window->orderOut();
    // A hidden window cannot be drawn into.
    EXPECT_FALSE(view->lockFocusIfCanDraw());
    EXPECT_TRUE(journal.empty());
    // Detaches the view before the Held pointers release it.
    window->setContentView(0);
}

TEST(WindowEvents, PressesDragsMovesWheelsAndKeysReachTheirViews)
{
    NSAutoreleasePool* pool = new NSAutoreleasePool();
    Journal journal;
    Held<NSWindow> window(new NSWindow(NSMakeRect(0, 0, 100, 100)));
    Held<ProbeView> content(new ProbeView("content", NSMakeRect(0, 0, 0, 0), &journal));
    Held<ProbeView> child(new ProbeView("child", NSMakeRect(0, 0, 50, 50), &journal));
    window->setContentView(content.get());
    content->addSubview(child.get());
    child->acceptsFocus = true;
    take(journal);
    // Clears key state from earlier tests, so the GetKeys checks see only this test's keys.
    KeyboardState::releaseAllKeys();

    // The press lands in the child (0..50), and because the child accepts focus it becomes first
    // responder.
    window->sendEvent(mouse(NSLeftMouseDown, 10, 10, window.get()));
    EXPECT_EQ(child.get(), window->firstResponder());
    // The drag and release at 80 and 90 lie outside the child but still go to it.
    window->sendEvent(mouse(NSLeftMouseDragged, 80, 80, window.get()));
    window->sendEvent(mouse(NSLeftMouseUp, 90, 90, window.get()));
    // The move at (90, 90) goes to content, which lies under that point, not to the first
    // responder.
    window->sendEvent(mouse(NSMouseMoved, 90, 90, window.get()));
    window->sendEvent(NSEvent::scrollWheelEvent(NSMakePoint(20, 20), 0, 1.0, window.get(), 0, 1));
    // The right press at (70, 70) lands in content. Content does not accept focus, so the first
    // responder stays the child.
    window->sendEvent(mouse(NSRightMouseDown, 70, 70, window.get()));
    EXPECT_EQ(child.get(), window->firstResponder()) << "the content view does not take it";
    window->sendEvent(NSEvent::keyEventWithType(NSKeyDown, NSMakePoint(0, 0), 0, 1.0, window.get(), "a", "a",
                                                false, 0));
    KeyMap keys;
    GetKeys(keys);
    // Key events also update the map GetKeys reads: the lowest bit of its first byte is set while
    // this key is down and cleared on release.
    EXPECT_EQ(1u, reinterpret_cast<const unsigned char*>(keys)[0] & 1u);
    window->sendEvent(NSEvent::keyEventWithType(NSKeyUp, NSMakePoint(0, 0), 0, 1.0, window.get(), "a", "a",
                                                false, 0));
    GetKeys(keys);
    EXPECT_EQ(0u, reinterpret_cast<const unsigned char*>(keys)[0] & 1u);
    EXPECT_EQ((Journal{"child mouseDown 10 10", "child mouseDragged 80 80", "child mouseUp 90 90",
                       "content mouseMoved 90 90", "child scrollWheel 20 20", "content rightMouseDown 70 70",
                       "child keyDown 0 0", "child keyUp 0 0"}),
              journal);
    pool->release();
}

TEST(WindowEventQueue, TakesTheFirstMatchingEventAndWaitsInTheTrackingMode)
{
    NSAutoreleasePool* pool = new NSAutoreleasePool();
    Held<NSWindow> window(new NSWindow(NSMakeRect(0, 0, 100, 100)));
    window->postEvent(mouse(NSMouseMoved, 1, 1, window.get()), false);
    window->postEvent(mouse(NSLeftMouseUp, 2, 2, window.get()), false);
    // true puts the drag at the front of the queue, ahead of the two events posted earlier.
    window->postEvent(mouse(NSLeftMouseDragged, 3, 3, window.get()), true);

    NSEvent* event = window->nextEventMatchingMask(NSLeftMouseUpMask | NSLeftMouseDraggedMask);
    // The first match in queue order is the drag at the front.
    EXPECT_EQ(NSLeftMouseDragged, event->type());
    // With dequeue false the release is returned but stays queued, which leaves two events: the
    // move and the release.
    event = window->nextEventMatchingMask(NSLeftMouseUpMask, NSDate::distantFuture(), NSEventTrackingRunLoopMode,
                                          false);
    EXPECT_EQ(NSLeftMouseUp, event->type());
    EXPECT_EQ(2u, window->getQueuedEventCount()) << "not dequeued";
    window->nextEventMatchingMask(NSLeftMouseUpMask);

    // Nothing queued: the run loop runs in the tracking mode until a call
    // there posts the event.
    NSWindow* target = window.get();
    // Nothing matching is queued now, so the wait runs the main run loop in the tracking mode
    // until this block posts a release at (7, 7).
    NSRunLoop::mainRunLoop()->performBlock(
        [target]() { target->postEvent(mouse(NSLeftMouseUp, 7, 7, target), false); }, NSEventTrackingRunLoopMode);
    event = window->nextEventMatchingMask(NSLeftMouseUpMask);
    EXPECT_EQ(7, event->locationInWindow().x);

    // Expiring now with nothing matching returns null. The move posted first is still queued.
    EXPECT_EQ(nullptr, window->nextEventMatchingMask(NSLeftMouseUpMask, NSDate::date(), NSDefaultRunLoopMode, true));
    EXPECT_EQ(1u, window->getQueuedEventCount());
    pool->release();
}

// A view tracking a press takes itself out of its window while it waits:
// the wait ends instead of lasting for ever.
TEST(WindowEventQueue, AWaitForTheTrackingViewEndsWhenTheViewLeaves)
{
    struct Tracker : public ProbeView {
        Tracker(Journal* journal)
            : ProbeView("tracker", NSMakeRect(0, 0, 0, 0), journal)
        {
        }
        void mouseDown(NSEvent*) override
        {
            // Read before waiting, since the removal clears this->window().
            NSWindow* window = this->window();
            // The removal runs inside the wait below, which runs the tracking mode.
            NSRunLoop::mainRunLoop()->performBlock([this]() { removeFromSuperview(); },
                                                   NSEventTrackingRunLoopMode);
            // Null back from the wait means it ended because the view left, not because a release
            // came.
            ended = 0 == window->nextEventMatchingMask(NSLeftMouseUpMask);
        }
        bool ended = false;
    };
    NSAutoreleasePool* pool = new NSAutoreleasePool();
    Journal journal;
    Held<NSWindow> window(new NSWindow(NSMakeRect(0, 0, 100, 100)));
    Held<Tracker> tracker(new Tracker(&journal));
    window->setContentView(tracker.get());
    window->sendEvent(mouse(NSLeftMouseDown, 5, 5, window.get()));
    EXPECT_TRUE(tracker->ended);
    EXPECT_EQ(nullptr, tracker->window());
    // Only the creator's reference remains, so the window let go of the view.
    EXPECT_EQ(1, tracker->retainCount());
    pool->release();
}

TEST(WindowEventQueueThreads, AnEventPostedFromAnotherThreadWakesTheWait)
{
    NSAutoreleasePool* pool = new NSAutoreleasePool();
    Held<NSWindow> window(new NSWindow(NSMakeRect(0, 0, 100, 100)));
    NSWindow* target = window.get();
    std::thread poster([target]() {
        // A thread of its own gets its own pool for whatever the post creates there.
        NSAutoreleasePool* threadPool = new NSAutoreleasePool();
        target->postEvent(mouse(NSLeftMouseUp, 4, 4, target), false);
        threadPool->release();
    });
    // Nothing is queued yet, so this waits until the other thread's post wakes it.
    NSEvent* event = window->nextEventMatchingMask(NSLeftMouseUpMask);
    poster.join();
    ASSERT_NE(nullptr, event);
    EXPECT_EQ(4, event->locationInWindow().y);
    // Runs anything still queued on the main run loop before the window is released.
    settle();
    pool->release();
}

TEST(EventCharacters, AsciiDataOnlyForAsciiText)
{
    std::string data;
    // ASCII text, control characters included, passes and is copied byte for byte.
    EXPECT_TRUE(NSDataUsingASCIIEncoding("a\r\x1b", &data));
    EXPECT_EQ("a\r\x1b", data);
    // A function key's string is several bytes above the ASCII range, so it fails, as does the
    // two-byte accented letter.
    EXPECT_FALSE(NSDataUsingASCIIEncoding(NSStringFromCharacter(NSUpArrowFunctionKey), &data));
    EXPECT_FALSE(NSDataUsingASCIIEncoding("\xc3\xa9", &data));
    EXPECT_EQ("\xef\x9c\x80", NSStringFromCharacter(NSUpArrowFunctionKey));
}

}
