// The native panel and its view outside any window, without the toolkit's
// singletons unless a test starts them: the counts that tie the two, the
// tree's end, the root pane container, and the peers that cannot be made.
// Panels in windows are tested with GL (tests/gl).
#include "support/componentprobes.h"
#include "support/eventprobes.h"
#include "support/listenerregistry.h"

#include "ui/carbonpanel.h"
#include "ui/context.h"
#include "ui/layeredpane.h"
#include "ui/nativepanel.h"
#include "ui/qxcocoapanelmac.h"
#include "ui/rootpane.h"
#include "util/ref.h"

#include "view/NSView.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using qorvtest::Journal;
using qorvtest::ProbeComponent;
using qorvtest::ProbeContainer;

// Casts the peer's untyped view pointer to the NSView the panel was made with, so it is only
// meaningful for panels of the NSView peer type.
NSView* view_of(ui::NativePanel& panel)
{
    return static_cast<NSView*>(panel.getNativePeer().view.ptr);
}

TEST(NativePanel, CreationLeavesThePanelWithTwoReferencesAndTheViewWithOneRetain)
{
    // A repaint manager would be one more holder of the panel and would throw off every count
    // checked below.
    ASSERT_EQ(nullptr, ui::GetRepaintManager()) << "no holder but the creator and the view";
    ui::NativePanel* panel = ui::NativePanel::create(ui::NATIVE_PEER_TYPE_NSVIEW);
    ASSERT_NE(nullptr, panel);
    NSView* view = view_of(*panel);
    EXPECT_EQ(ui::NATIVE_PEER_TYPE_NSVIEW, panel->getNativePeer().type);
    // The two references are the creator's and the view's.
    EXPECT_EQ(2, panel->getRefCount());
    EXPECT_EQ(1, view->retainCount());

    // The host retains the view and the creator lets go: from then on the
    // host's retain is the view's only one, and the view the panel's only
    // holder.
    view->retain();
    EXPECT_EQ(2, view->retainCount());
    // util::release returns the count left behind, here 1, which is the view's reference.
    EXPECT_EQ(1, util::release(panel));
    EXPECT_EQ(1, view->retainCount());

    // Further holders: the view is retained once, while the panel's count is
    // 2 or more.
    const struct {
        bool take;
        int panelCount;
        int viewCount;
    } steps[] = {{true, 2, 2}, {true, 3, 2}, {false, 2, 2}, {false, 1, 1}};
    for (const auto& step : steps) {
        if (step.take) {
            util::retain(panel);
        } else {
            util::release(panel);
        }
        EXPECT_EQ(step.panelCount, panel->getRefCount());
        EXPECT_EQ(step.viewCount, view->retainCount());
    }
    // The panel is back at count 1, so this drops the host's retain on a view whose only other
    // holder is the panel.
    view->release();
}

TEST(NativePanel, ReleasingTheViewDeletesThePanelAndItsTree)
{
    Journal journal;
    ui::NativePanel* panel = ui::NativePanel::create(ui::NATIVE_PEER_TYPE_NSVIEW);
    ASSERT_NE(nullptr, panel);
    {
        // The leaf is adopted inside a scope, so once the scope ends the content pane holds its
        // only reference, and its deletion shows in the journal.
        auto leaf = util::adopt(new ProbeComponent("leaf", &journal));
        panel->getContentPane()->add(leaf.get(), nullptr);
    }
    // Counts the calls to removeReferences the panel makes to its reference listeners, which here
    // is one call, at its deletion.
    struct Watch : public util::ReferenceListener {
        void removeReferences(const util::RefCount*) override { ++deaths; }
        int deaths = 0;
    } watch;
    panel->addReferenceListener(&watch);
    NSView* view = view_of(*panel);
    view->retain();
    util::release(panel);
    // The view still holds the panel, so nothing in the tree has been deleted yet.
    EXPECT_TRUE(journal.entries.empty());

    // Releasing the view's last retain deletes the panel. That tells watch once and deletes the
    // leaf with the rest of the tree.
    view->release();
    EXPECT_EQ(1, watch.deaths);
    EXPECT_EQ(std::vector<std::string>{"deleted leaf"}, journal.entries);
}

TEST(NativePanel, AnswersForTheRootPaneUntilItIsRemoved)
{
    auto panel = qorvtest::make_native_panel();
    ASSERT_EQ(1u, panel->getComponentCount());
    // The panel's only child is its root pane, and the pane getters below forward to it.
    ui::RootPane* rootPane = dynamic_cast<ui::RootPane*>(panel->getComponent(0));
    ASSERT_NE(nullptr, rootPane);
    EXPECT_EQ(rootPane, panel->getRootPane());
    // The const overload of getRootPane must answer the same.
    EXPECT_EQ(rootPane, static_cast<const ui::NativePanel&>(*panel).getRootPane());
    EXPECT_EQ(rootPane->getContentPane(), panel->getContentPane());
    EXPECT_EQ(rootPane->getGlassPane(), panel->getGlassPane());
    EXPECT_EQ(rootPane->getLayeredPane(), panel->getLayeredPane());
    // The panel is itself the RootPaneContainer, not a member it holds.
    EXPECT_EQ(panel.get(), dynamic_cast<ui::RootPaneContainer*>(panel.get()));

    auto content = util::adopt(new ProbeContainer("content"));
    panel->setContentPane(content.get());
    EXPECT_EQ(content.get(), panel->getContentPane());

    // Keeps the root pane alive after its removal so its own content pane can be checked
    // afterwards.
    const util::Ref<ui::RootPane> kept = util::retained(rootPane);
    panel->remove(0u);
    // With the root pane gone, every pane getter answers null, and the setters below have nothing
    // to act on.
    EXPECT_EQ(nullptr, panel->getRootPane());
    EXPECT_EQ(nullptr, panel->getContentPane());
    EXPECT_EQ(nullptr, panel->getGlassPane());
    EXPECT_EQ(nullptr, panel->getLayeredPane());
    auto other = util::adopt(new ProbeContainer("other"));
    panel->setContentPane(other.get());
    panel->setGlassPane(other.get());
    panel->setLayeredPane(0);
    // The kept root pane still has the content pane set before its removal, so the later setters
    // reached nothing.
    EXPECT_EQ(content.get(), kept->getContentPane());
    EXPECT_EQ(0u, panel->getComponentCount());
}

// Outside a window there is nothing to draw into and no screen position.
TEST(NativePanel, WithoutAWindowNoContextAndNoScreenPosition)
{
    // Starts the toolkit's singletons for this test only, so the focus and display calls below run
    // with them present.
    qorvtest::ToolkitScope toolkit;
    auto panel = qorvtest::make_native_panel();
    NSView* view = view_of(*panel);
    // Focus and display requests on a view outside any window must return without drawing.
    view->lockFocus();
    view->unlockFocus();
    view->setNeedsDisplay(true);
    view->displayIfNeeded();
    EXPECT_EQ(nullptr, panel->getContext());
    EXPECT_EQ(nullptr, panel->getGraphics());
    EXPECT_FALSE(panel->isDisplayable());
    EXPECT_FALSE(panel->lockFocusIfCanDraw());
    // Both conversions give (0, 0) for every point, including the fractional, negative one.
    for (const ui::Point& point : {ui::Point(0, 0), ui::Point(10.5, -3)}) {
        for (const ui::Point& converted : {panel->toGlobalCoordinates(point), panel->toLocalCoordinates(point)}) {
            EXPECT_EQ(0.0, converted.x);
            EXPECT_EQ(0.0, converted.y);
        }
    }
    // The frame is the panel's bounds all the same.
    panel->setBounds(1, 2, 30, 40);
    // setBounds takes x, y, width and height, which come back unchanged through the view's frame.
    EXPECT_EQ(ui::Rectangle(1, 2, 30, 40), panel->getBounds());
    EXPECT_EQ(30, panel->getWidth());
}

TEST(NativePanel, NoHIViewHostExists)
{
    // An HIView host can't be made, and create answers null rather than failing an assertion as it
    // does for HWND.
    EXPECT_EQ(nullptr, ui::NativePanel::create(ui::NATIVE_PEER_TYPE_HIVIEW));
    EXPECT_EQ(nullptr, ui::CarbonPanel::create());
}

// The stub keeps its component and listeners; it has nothing to draw into.
TEST(CarbonPanel, HoldsItsComponentTellsListenersAndAnswersZeros)
{
    Journal journal;
    // The address of handle serves only as a non-null HIViewRef, which the stub's constructor
    // requires.
    int handle = 0;
    auto panel = qorvtest::make_native_panel();
    panel->setName("panel");
    // The baseline count, so the stub's own reference shows as count + 1.
    const int count = panel->getRefCount();
    {
        ui::CarbonPanel carbon(reinterpret_cast<HIViewRef>(&handle));
        qorvtest::ComponentEventLog log(&journal);
        carbon.addComponentListener(&log);
        carbon.notifyComponentMoved();
        EXPECT_TRUE(journal.take().empty()) << "no component, nothing to tell";

        carbon.setComponent(panel.get());
        EXPECT_EQ(count + 1, panel->getRefCount());
        // Setting the same component again doesn't take a second reference.
        carbon.setComponent(panel.get());
        EXPECT_EQ(count + 1, panel->getRefCount());
        carbon.notifyComponentMoved();
        carbon.notifyComponentResized();
        carbon.notifyComponentShown();
        carbon.notifyComponentHidden();
        // One entry per notify call, in call order, each naming the component.
        EXPECT_EQ((std::vector<std::string>{"moved panel", "resized panel", "shown panel", "hidden panel"}),
                  journal.take());
        carbon.removeComponentListener(&log);
        carbon.notifyComponentMoved();
        EXPECT_TRUE(journal.take().empty());

        EXPECT_EQ(nullptr, carbon.getContext());
        EXPECT_EQ(nullptr, carbon.getGraphics());
        EXPECT_EQ(ui::Rectangle(0, 0, 0, 0), carbon.getBounds());
        for (const ui::Point& point :
             {carbon.getMouseLocation(), carbon.translateLocation(ui::Point(3, 4)),
              carbon.toGlobalCoordinates(ui::Point(3, 4)), carbon.toLocalCoordinates(ui::Point(3, 4))}) {
            EXPECT_EQ(0.0, point.x);
            EXPECT_EQ(0.0, point.y);
        }
    }
    // Destroying the stub gives back the reference it took in setComponent.
    EXPECT_EQ(count, panel->getRefCount()) << "let go with the stub";
}

// The stub tells the listeners registered when it starts: one that another
// removes before its turn is not told.
TEST(CarbonPanel, AListenerRemovedBeforeItsTurnIsNotTold)
{
    int handle = 0;
    ui::CarbonPanel carbon(reinterpret_cast<HIViewRef>(&handle));
    const util::Ref<ProbeComponent> component = util::adopt(new ProbeComponent());
    carbon.setComponent(component.get());
    std::vector<qorvtest::ListenerProbe*> journal;
    qorvtest::ListenerProbe first(&journal), second(&journal), third(&journal);
    first.onTold = [&] { carbon.removeComponentListener(&second); };
    carbon.addComponentListener(&first);
    carbon.addComponentListener(&second);
    carbon.addComponentListener(&third);
    carbon.notifyComponentMoved();
    EXPECT_EQ((std::vector<qorvtest::ListenerProbe*>{&first, &third}), journal);
    // The probes and the component are destroyed before carbon, since they are declared after it,
    // so the stub is emptied of them first.
    carbon.removeComponentListener(&first);
    carbon.removeComponentListener(&third);
    carbon.setComponent(nullptr);
}

struct MakeNativePanel {
    // Supplies the registry suite with a fresh panel per test.
    static util::Ref<ui::NativePanel> make() { return qorvtest::make_native_panel(); }
};

// Each move is a real change of the view's frame, which the view tells.
struct MoveNativePanel {
    // y stays 0 while x grows by one on each call, so no two calls set the same frame.
    static void fire(ui::NativePanel& panel) { panel.setLocation(panel.getX() + 1, 0); }
};

using NativePanelRegistries =
    ::testing::Types<qorvtest::NotifyingRegistry<MakeNativePanel, &ui::NativePanel::addComponentListener,
                                                 &ui::NativePanel::removeComponentListener, MoveNativePanel>>;

using NativePanelDeathTest = ::testing::Test;

TEST_F(NativePanelDeathTest, OnlyTheTwoViewPeerTypesAreKnown)
{
    // HWND is neither view type, so create aborts. The pattern escapes the pipes of the asserted
    // condition.
    EXPECT_DEATH(ui::NativePanel::create(ui::NATIVE_PEER_TYPE_HWND),
                 "NATIVE_PEER_TYPE_HIVIEW == type \\|\\| NATIVE_PEER_TYPE_NSVIEW == type");
}

TEST_F(NativePanelDeathTest, TheViewTranslatesOnlyTheEventTypesItHandles)
{
    // A scroll wheel event becomes the wheel mouse event type, and an event type the view doesn't
    // handle fails its assertion.
    EXPECT_EQ(static_cast<unsigned int>(ui::MOUSE_EVENT_TYPE_WHEEL), QXCocoaPanel::translateEventType(NSScrollWheel));
    EXPECT_DEATH(QXCocoaPanel::translateEventType(NSFlagsChanged), "\\(0\\), function translateEventType");
}

TEST_F(NativePanelDeathTest, TheCarbonStubNeedsAView)
{
    // A null view fails the constructor's assertion.
    EXPECT_DEATH(ui::CarbonPanel(0), "\\(0 != view\\), function CarbonPanel");
}

}

namespace qorvtest {
// Runs the shared ListenerRegistry suite on NativePanel, with moves as the notification.
INSTANTIATE_TYPED_TEST_SUITE_P(NativePanel, ListenerRegistry, NativePanelRegistries);
}
