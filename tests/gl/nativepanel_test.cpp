// A native panel shown in a window: its frame, its screen coordinates, and
// the AppKit events its view turns into toolkit events.
#include "support/eventprobes.h"
#include "support/logcapture.h"
#include "support/panelwindow.h"

#include "ui/container.h"
#include "ui/event.h"
#include "ui/listeners.h"
#include "ui/nativepanel.h"
#include "ui/rootpane.h"
#include "util/ref.h"

#include "opengl/NSOpenGL.h"
#include "runloop/NSAutoreleasePool.h"
#include "runloop/NSRunLoop.h"
#include "view/NSEvent.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

namespace {

using qorvtest::EventComponent;
using qorvtest::Journal;
using qorvtest::PanelWindow;
using Lines = std::vector<std::string>;

// A panel of 100 x 100 with a probe at (10, 10, 50, 50) in its content
// pane, which writes the events it gets with their modifiers.
class PanelEvents : public ::testing::Test {
protected:
    // The probe keeps the bounds set here because the content pane has no layout. It writes each
    // event with its modifiers, and it takes wheel events. A panel point (x, y) reaches it as (x -
    // 10, y - 10), so a press at (20, 20) is logged as "pressed 10 10".
    PanelEvents()
        : m_shown(100, 100)
        , m_target(util::adopt(new EventComponent("target", &m_journal)))
    {
        ui::Container* content = m_shown.panel().getContentPane();
        content->setLayout(0);
        content->add(m_target.get(), nullptr);
        m_target->setBounds(10, 10, 50, 50);
        m_target->setFocusable(true);
        m_target->withModifiers = true;
        m_target->takeWheelEvents();
        m_shown.layOut();
    }

    // Takes the probe out of the content pane before the members go. The destructor body runs
    // before m_target's reference and the window are destroyed.
    ~PanelEvents() override { m_target->getParent()->remove(m_target.get()); }

    // The journal's lines, less the entered and exited events that tell the
    // pointer's moves and the probe's layouts.
    Lines take()
    {
        // Drops any line that contains "entered" or "exited" anywhere, and any line that starts
        // with "layout". Every other line is kept in the order it was written.
        Lines lines;
        for (const std::string& line : m_journal.take()) {
            if (std::string::npos == line.find("entered") && std::string::npos == line.find("exited")
                && 0 != line.find("layout")) {
                lines.push_back(line);
            }
        }
        return lines;
    }

    // Declared first so it is destroyed last: the window and the probe both write to it until they
    // go.
    Journal m_journal;
    PanelWindow m_shown;
    util::Ref<EventComponent> m_target;
};

// Control alone makes the press and release popup triggers. Caps lock, function, numeric pad and
// help map to no modifier, so they leave only [button1]. Command is written as meta.
TEST_F(PanelEvents, KeyFlagsBecomeModifiersAndPressesAndReleasesCarryTheirButton)
{
    const struct {
        NSUInteger flags;
        const char* modifiers;
    } flags[] = {
        {0, "[button1]"},
        {NSAlternateKeyMask, "[alt button1]"},
        {NSControlKeyMask, "popup [button1 control]"},
        {NSCommandKeyMask, "[button1 meta]"},
        {NSShiftKeyMask, "[button1 shift]"},
        {NSAlphaShiftKeyMask | NSFunctionKeyMask | NSNumericPadKeyMask | NSHelpKeyMask, "[button1]"},
        {NSShiftKeyMask | NSCommandKeyMask, "[button1 meta shift]"},
    };
    // Each row posts its release before the press, so the press's loop finds it waiting.
    for (const auto& f : flags) {
        // The release waits in the queue for the press's tracking loop.
        m_shown.postMouse(NSLeftMouseUp, 21, 22, f.flags);
        // The release at (21, 22) is logged 11, 12 in the probe, one step right and two down from
        // the press.
        m_shown.sendMouse(NSLeftMouseDown, 20, 20, f.flags);
        // Keeps only the button lines. The focus line of the first press, and any other lines, are
        // left out of the comparison.
        Lines buttons;
        for (const std::string& line : take()) {
            if (std::string::npos != line.find("pressed") || std::string::npos != line.find("released")) {
                buttons.push_back(line);
            }
        }
        EXPECT_EQ((Lines{std::string("target pressed 10 10 ") + f.modifiers,
                         std::string("target released 11 12 ") + f.modifiers}),
                  buttons);
        // The press's loop took the posted release, so nothing is left queued.
        EXPECT_EQ(0u, m_shown.window()->getQueuedEventCount());
    }
    // The other buttons and moves.
    m_shown.postMouse(NSOtherMouseUp, 20, 20);
    m_shown.sendMouse(NSOtherMouseDown, 20, 20);
    // A move carries no button and is no popup trigger, even with control held. (30, 40) in the
    // panel becomes (20, 30) in the probe.
    m_shown.sendMouse(NSMouseMoved, 30, 40, NSControlKeyMask);
    const Lines lines = take();
    EXPECT_EQ("target pressed 10 10 [button2]", lines.at(0));
    EXPECT_EQ("target released 10 10 [button2]", lines.at(1));
    EXPECT_EQ("target moved 20 30 [control]", lines.back());
}

// The drags of a right-button press reach the panel through its tracking
// loop without a button; events of other buttons stay queued.
TEST_F(PanelEvents, RightButtonDragsComeThroughTheTrackingLoop)
{
    // The left-button drag is posted first. It must stay queued after the right-button loop ends.
    m_shown.postMouse(NSLeftMouseDragged, 90, 90);
    m_shown.postMouse(NSRightMouseDragged, 30, 25);
    m_shown.postMouse(NSRightMouseDragged, 40, 35);
    m_shown.postMouse(NSRightMouseUp, 41, 36);
    // The press at (20, 20) is logged 10, 10. The drags at (30, 25) and (40, 35) are logged 20, 15
    // and 30, 25. The release at (41, 36) is logged 31, 26.
    m_shown.sendMouse(NSRightMouseDown, 20, 20, 0, 1);
    const Lines lines = take();
    EXPECT_EQ((Lines{"target gained from none", "target pressed 10 10 popup [button3]", "target dragged 20 15 []",
                     "target dragged 30 25 []", "target released 31 26 popup [button3]"}),
              lines);
    // The one event left is the left-button drag the loop passed over.
    EXPECT_EQ(1u, m_shown.window()->getQueuedEventCount());
}

// A listener takes the view out of its window in the middle of a drag: the
// loop ends instead of asking a window the view no longer has.
TEST_F(PanelEvents, TheTrackingLoopEndsWhenTheViewLeavesItsWindow)
{
    // Clears the window's content view on its first drag, so the view leaves its window from
    // inside the loop's own dispatch.
    struct Leaver : public ui::MouseMotionListener {
        void mouseDragged(ui::MouseEvent&) override { window->setContentView(0); }
        void mouseMoved(ui::MouseEvent&) override {}
        NSWindow* window = 0;
    } leaver;
    leaver.window = m_shown.window();
    m_target->addMouseMotionListener(&leaver);
    m_shown.postMouse(NSLeftMouseDragged, 30, 30);
    m_shown.postMouse(NSLeftMouseDragged, 40, 40);
    m_shown.postMouse(NSLeftMouseUp, 40, 40);
    m_shown.sendMouse(NSLeftMouseDown, 20, 20);
    // The second drag and the release never reach the probe.
    EXPECT_EQ((Lines{"target gained from none", "target pressed 10 10 [button1]", "target dragged 20 20 []"}),
              take());
    // The second drag and the release are still queued.
    EXPECT_EQ(2u, m_shown.window()->getQueuedEventCount());
    EXPECT_EQ(nullptr, m_shown.view()->window());
    m_target->removeMouseMotionListener(&leaver);

    // No event comes at all: the view leaves while the loop waits.
    NSAutoreleasePool* pool = new NSAutoreleasePool();
    // Takes every queued event, waiting for none, inside a pool of its own so the events it
    // dequeues are released here.
    while (0 != m_shown.window()->nextEventMatchingMask(NSAnyEventMask, NSDate::date(), NSDefaultRunLoopMode, true)) {
    }
    pool->release();
    // The view goes back into its window for the second case, with the probe's listener gone.
    m_shown.window()->setContentView(m_shown.view());
    NSWindow* window = m_shown.window();
    // Queued for the event tracking mode, the block runs only when the run loop runs in that mode
    // during the press. No release is posted, so the press is the only event the probe gets.
    NSRunLoop::mainRunLoop()->performBlock([window]() { window->setContentView(0); }, NSEventTrackingRunLoopMode);
    m_shown.sendMouse(NSLeftMouseDown, 20, 20);
    EXPECT_EQ((Lines{"target pressed 10 10 [button1]"}), take());
}

TEST_F(PanelEvents, WheelDeltasRoundAwayFromZeroAndStayWithinRange)
{
    // Neither NaN nor a zero delta makes any wheel event.
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    const struct {
        double deltaY;
        const char* line;  // null: no event
    } cases[] = {
        {-0.1, "target wheel 10 10 units 5 []"},
        {2.5, "target wheel 10 10 units -15 []"},
        {-3.0, "target wheel 10 10 units 15 []"},
        {0.0, 0},
        {nan, 0},
        // The units (amount times the rotation of 5) stay within int.
        {-inf, "target wheel 10 10 units 2147483645 []"},
        {1e300, "target wheel 10 10 units -2147483645 []"},
    };
    for (const auto& c : cases) {
        m_shown.sendWheel(20, 20, c.deltaY);
        // A null line expects an empty journal.
        const Lines expected = 0 != c.line ? Lines{c.line} : Lines{};
        EXPECT_EQ(expected, take()) << c.deltaY;
    }
}

// The click gives the focusable probe the focus, so the key events that follow reach it. Its lines
// are thrown away.
TEST_F(PanelEvents, KeysGivePressesAndTypedCharactersWhereTheyAreAscii)
{
    m_shown.postMouse(NSLeftMouseUp, 20, 20);
    m_shown.sendMouse(NSLeftMouseDown, 20, 20);
    take();
    const struct {
        NSEventType type;
        unsigned short keyCode;
        std::string characters;
        Lines lines;
    } keys[] = {
        {NSKeyDown, 0, "a", {"target key pressed 0 0 []", "target key typed 0 a []"}},
        {NSKeyDown, 0, "A", {"target key pressed 0 0 [shift]", "target key typed 0 A [shift]"}},
        {NSKeyDown, 36, "\r", {"target key pressed 36 0 []", "target key typed 36 13 []"}},
        {NSKeyDown, 126, NSStringFromCharacter(NSUpArrowFunctionKey), {"target key pressed 126 0 []"}},
        {NSKeyDown, 53, "\x1b", {"target key pressed 53 0 []"}},
        {NSKeyDown, 51, "\x7f", {"target key pressed 51 0 []"}},
        {NSKeyUp, 0, "a", {"target key released 0 0 []"}},
    };
    for (const auto& k : keys) {
        // Only the "A" row is sent with shift held, which its lines show as [shift].
        m_shown.sendKey(k.type, k.keyCode, k.characters, "A" == k.characters ? NSUInteger(NSShiftKeyMask) : NSUInteger(0));
        EXPECT_EQ(k.lines, take()) << k.keyCode;
    }
}

// Each case starts from the previous case's bounds. The first case changes only the location, the
// second only the size, the third both, and the last neither.
TEST(NativePanelFrame, MovesAndResizesAreToldAndThePanelIsLaidOutAndPaintedAgain)
{
    Journal journal;
    PanelWindow shown(400, 300);
    ui::NativePanel& panel = shown.panel();
    panel.setName("panel");
    qorvtest::ComponentEventLog log(&journal);
    panel.addComponentListener(&log);
    ui::Component* rootPane = panel.getRootPane();
    const struct {
        ui::Rectangle bounds;
        Lines told;
    } cases[] = {
        {ui::Rectangle(5, 6, 400, 300), {"moved panel"}},
        {ui::Rectangle(5, 6, 200, 100), {"resized panel"}},
        {ui::Rectangle(0, 0, 300, 200), {"moved panel", "resized panel"}},
        {ui::Rectangle(0, 0, 300, 200), {}},
    };
    for (const auto& c : cases) {
        // Undone by the panel's layout, which the frame change runs.
        rootPane->setBounds(1, 1, 1, 1);
        // Frames presented before the change, to check that each setBounds presents exactly one
        // more.
        const unsigned long long frames = shown.view()->getPresentedFrameCount();
        panel.setBounds(c.bounds);
        EXPECT_EQ(c.bounds, panel.getBounds());
        // Unchanged bounds tell no listener.
        EXPECT_EQ(c.told, journal.take());
        // The root pane is back at the panel's full size, even in the last case, where nothing was
        // told.
        EXPECT_EQ(ui::Rectangle(0, 0, c.bounds.width, c.bounds.height), rootPane->getBounds());
        EXPECT_EQ(frames + 1, shown.view()->getPresentedFrameCount());
        const ViewImage image = shown.image();
        // The view's image takes the panel's new size.
        EXPECT_EQ(c.bounds.getWidth(), image.width);
        EXPECT_EQ(c.bounds.getHeight(), image.height);
        shown.layOut();
    }
    panel.removeComponentListener(&log);
}

TEST(NativePanelFrame, ScreenCoordinatesAreTheWindowsWithYUp)
{
    // A 400 × 300 panel in a window whose content lies at (100, 200). A local point (x, y) is at
    // (100 + x, 200 + 300 - y) on the screen: (0, 0) is at (100, 500), and (10, 20) is at (110,
    // 480).
    PanelWindow shown(400, 300, 100, 200);
    const ui::NativePanel& panel = shown.panel();
    const struct {
        ui::Point local;
        ui::Point global;
    } cases[] = {
        {ui::Point(0, 0), ui::Point(100, 500)},
        {ui::Point(10, 20), ui::Point(110, 480)},
        {ui::Point(10.7, 20.9), ui::Point(110, 480)},
        {ui::Point(400, 300), ui::Point(500, 200)},
    };
    for (const auto& c : cases) {
        const ui::Point global = panel.toGlobalCoordinates(c.local);
        EXPECT_EQ(c.global.x, global.x);
        EXPECT_EQ(c.global.y, global.y);
        const ui::Point local = panel.toLocalCoordinates(global);
        EXPECT_EQ(std::trunc(c.local.x), local.x);
        EXPECT_EQ(std::trunc(c.local.y), local.y);
    }
    // A moved window moves the panel on the screen.
    shown.window()->setFrameOrigin(NSMakePoint(0, 0));
    // With the content now at (0, 0), the point's y is 300 - 20 = 280.
    EXPECT_EQ(280.0, panel.toGlobalCoordinates(ui::Point(10, 20)).y);
}

}

namespace {

// No GL context can be made: the view stays without one, as outside a
// window, instead of stopping the host; the next redraw tries again.
TEST(NativePanelContext, AViewWhoseContextCannotBeMadeGoesOnWithoutOne)
{
    // The failure switch is global. Only EXPECT is used below, so the line that clears it always
    // runs.
    NSOpenGLTesting::setContextCreationFails(true);
    qorvtest::LogCapture log;
    PanelWindow shown(20, 10);
    const std::vector<std::string> lines = log.lines();
    EXPECT_NE(lines.end(), std::find(lines.begin(), lines.end(), "WARNING: QXCocoaPanel: failed to create context."));
    EXPECT_EQ(nullptr, shown.panel().getContext());
    EXPECT_EQ(nullptr, shown.panel().getGraphics());
    // Without a context, no frame is ever presented.
    EXPECT_EQ(0u, shown.view()->getPresentedFrameCount());

    NSOpenGLTesting::setContextCreationFails(false);
    // Once the switch is off, a redraw request and a settled run loop make the context and present
    // at least one frame.
    shown.view()->setNeedsDisplay(true);
    qorvtest::settle();
    EXPECT_NE(nullptr, shown.panel().getContext());
    EXPECT_LT(0u, shown.view()->getPresentedFrameCount());
}

}
