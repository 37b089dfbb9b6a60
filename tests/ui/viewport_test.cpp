/*
 * Tests ui::Viewport and its ViewportLayout, using probe components and listeners from the test
 * support headers. A viewport holds at most one view: setView or add replaces it, and each real
 * change of view, extent, view size or position is announced to change listeners once. Tree puts a
 * viewport under a displayable root that has no layout, so only the tests' own calls size and
 * place it. The tests cover the starting state, the single-view rule, change announcements, how
 * scrollRectToVisible and the layout clamp the view position, a listener that drops the last
 * reference, contract violations, and the shared listener-registry suite.
 */
#include "support/componentprobes.h"
#include "support/geometrytext.h"
#include "support/listenerregistry.h"
#include "support/nullgraphics.h"
#include "support/widgetprobes.h"

#include "ui/emptyborder.h"
#include "ui/viewport.h"
#include "ui/viewportlayout.h"
#include "util/ref.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace {

using qorvtest::Journal;
using qorvtest::ProbeComponent;
using qorvtest::ProbeContainer;
using qorvtest::ToolkitScope;
using qorvtest::text;
using qorvtest::WidgetListener;
using qorvtest::sized_probe;
using ui::Dimension;
using ui::Point;
using ui::Rectangle;
using ui::Viewport;

// Used as the unbounded maximum size on both axes.
const double MAX = Dimension::MAX_WIDTH;

// A viewport in a displayable root that lays out only what a test asks.
struct Tree {
    // Declared first so it is built before root and destroyed after it, since root keeps a raw
    // pointer to it.
    qorvtest::NullGraphics graphics;
    util::Ref<ProbeContainer> root = util::adopt(new ProbeContainer("root"));
    util::Ref<Viewport> viewport = util::adopt(new Viewport());

    Tree()
    {
        root->graphics = &graphics;
        // With no layout on the root, nothing resizes or moves the viewport, so each test sets the
        // extent itself.
        root->setLayout(nullptr);
        root->add(viewport.get(), nullptr);
    }
};

TEST(Viewport, StartsEmptyWithItsLayoutAndNoInsets)
{
    ToolkitScope toolkit;
    const util::Ref<Viewport> viewport = util::adopt(new Viewport());
    EXPECT_EQ(nullptr, viewport->getView());
    EXPECT_EQ(0u, viewport->getComponentCount());
    ASSERT_NE(nullptr, dynamic_cast<ui::ViewportLayout*>(viewport->getLayout()));
    // The viewport holds the only reference to its default layout.
    EXPECT_EQ(1, viewport->getLayout()->getRefCount()) << "the container holds the only reference";
    EXPECT_EQ(Dimension(0, 0), viewport->getViewSize());
    EXPECT_EQ(text(Point(0, 0)), text(viewport->getViewPosition()));
    EXPECT_EQ(Dimension(0, 0), viewport->getPreferredSize());
    // The minimum size is 4 by 4 even though the preferred size of an empty viewport is 0 by 0.
    EXPECT_EQ(Dimension(4, 4), viewport->getMinimumSize());
    EXPECT_EQ(Dimension(MAX, MAX), viewport->getMaximumSize());
    const util::Ref<ui::EmptyBorder> border = util::adopt(new ui::EmptyBorder(1, 2, 3, 4));
    viewport->setBorder(border.get());
    const ui::Insets insets = viewport->getInsets();
    // The border is set, yet every inset is still 0.
    EXPECT_EQ(0, insets.top + insets.left + insets.bottom + insets.right) << "a border takes no room";
    const util::Ref<ProbeComponent> view = sized_probe(Dimension(30, 40));
    const util::Ref<Viewport> showing = util::adopt(new Viewport(view.get()));
    EXPECT_EQ(view.get(), showing->getView());
    EXPECT_EQ(Dimension(30, 40), showing->getPreferredSize()) << "the view size";
}

TEST(Viewport, KeepsOneViewAndAnnouncesEveryNewOne)
{
    ToolkitScope toolkit;
    const util::Ref<Viewport> viewport = util::adopt(new Viewport());
    Journal journal;
    WidgetListener listener("viewport", &journal);
    viewport->addChangeListener(&listener);
    const util::Ref<ProbeComponent> a = sized_probe(Dimension(10, 10), Dimension(MAX, MAX), "a");
    const util::Ref<ProbeComponent> b = sized_probe(Dimension(10, 10), Dimension(MAX, MAX), "b");
    const util::Ref<ProbeComponent> c = sized_probe(Dimension(10, 10), Dimension(MAX, MAX), "c");
    // Each step gives its action, the view expected afterwards and how many change events it must
    // fire.
    struct Step {
        const char* what;
        std::function<void()> act;
        ui::Component* view;
        size_t announcements;
    };
    // Adding a component replaces the view, just as setView does. The index and constraint passed
    // to add are ignored, and setting the current view again fires nothing.
    const Step steps[] = {
        {"set a view", [&] { viewport->setView(a.get()); }, a.get(), 1},
        {"set it again", [&] { viewport->setView(a.get()); }, a.get(), 0},
        {"another replaces it", [&] { viewport->setView(b.get()); }, b.get(), 1},
        {"add the view again", [&] { viewport->add(b.get(), nullptr); }, b.get(), 0},
        {"add another: it replaces the view, announced", [&] { viewport->add(c.get(), nullptr); }, c.get(), 1},
        {"add at any index and constraint", [&] { viewport->add(a.get(), 5, &journal); }, a.get(), 1},
        {"null empties, announced", [&] { viewport->setView(nullptr); }, nullptr, 1},
        {"null again", [&] { viewport->setView(nullptr); }, nullptr, 0},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        journal.entries.clear();
        step.act();
        EXPECT_EQ(step.view, viewport->getView());
        // The viewport never has more than one child: one while a view is set, none without.
        EXPECT_EQ(step.view ? 1u : 0u, viewport->getComponentCount());
        EXPECT_EQ(step.announcements, journal.entries.size());
    }
    // Every replaced view was removed, with no parent left and only the test's own reference.
    for (ProbeComponent* view : {a.get(), b.get(), c.get()}) {
        EXPECT_EQ(nullptr, view->getParent());
        EXPECT_EQ(1, view->getRefCount());
    }
    viewport->removeChangeListener(&listener);
}

TEST(Viewport, ExtentViewSizeAndPositionAnnounceOnlyRealChanges)
{
    ToolkitScope toolkit;
    const util::Ref<ProbeComponent> view = sized_probe(Dimension(300, 200));
    const util::Ref<Viewport> viewport = util::adopt(new Viewport(view.get()));
    Journal journal;
    WidgetListener listener("viewport", &journal);
    viewport->addChangeListener(&listener);
    struct Step {
        const char* what;
        std::function<void()> act;
        size_t announcements;
    };
    // 100.5 leaves the extent at 100 by 50, as checked after the loop, and fires nothing.
    const Step steps[] = {
        {"extent", [&] { viewport->setExtentSize(Dimension(100, 50)); }, 1},
        {"same extent", [&] { viewport->setExtentSize(Dimension(100, 50)); }, 0},
        {"a fraction of a pixel", [&] { viewport->setExtentSize(Dimension(100.5, 50)); }, 0},
        {"view size", [&] { viewport->setViewSize(Dimension(400, 300)); }, 1},
        {"same view size", [&] { viewport->setViewSize(Dimension(400, 300)); }, 0},
        {"position", [&] { viewport->setViewPosition(Point(20, 30)); }, 1},
        {"same position", [&] { viewport->setViewPosition(Point(20, 30)); }, 0},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        journal.entries.clear();
        step.act();
        EXPECT_EQ(step.announcements, journal.entries.size());
    }
    EXPECT_EQ(Dimension(100, 50), viewport->getExtentSize());
    // The extent is the viewport's own size.
    EXPECT_EQ(Dimension(100, 50), viewport->getSize());
    EXPECT_EQ(Dimension(400, 300), view->getSize());
    // setViewSize sized the view component to 400 by 300, but getViewSize still reports the view's
    // preferred 300 by 200.
    EXPECT_EQ(Dimension(300, 200), viewport->getViewSize()) << "the view size is always the preferred size";
    EXPECT_EQ(text(Point(20, 30)), text(viewport->getViewPosition()));
    // The view sits at minus the position: position (20, 30) puts its corner at (-20, -30).
    EXPECT_EQ(text(Rectangle(-20, -30, 400, 300)), text(view->getBounds()));
    // The view rectangle is the position combined with the extent.
    EXPECT_EQ(text(Rectangle(20, 30, 100, 50)), text(viewport->getViewRect()));
    viewport->removeChangeListener(&listener);
    // Without a view the view setters do nothing.
    const util::Ref<Viewport> empty = util::adopt(new Viewport());
    empty->addChangeListener(&listener);
    journal.entries.clear();
    empty->setViewSize(Dimension(5, 5));
    empty->setViewPosition(Point(5, 5));
    EXPECT_TRUE(journal.entries.empty());
    EXPECT_EQ(text(Point(0, 0)), text(empty->getViewPosition()));
    empty->removeChangeListener(&listener);
}

TEST(Viewport, ScrollingARectangleIntoViewStaysInsideTheView)
{
    // The view notes its deletion here when the toolkit stops: the repaint
    // manager holds the trees that asked for validation.
    Journal journal;
    ToolkitScope toolkit;
    // Each case gives the rectangle to show and the view position expected afterwards.
    struct Case {
        const char* what;
        Rectangle rect;
        Point position;
    };
    // A view of 300 by 200.
    const Case cases[] = {
        {"inside", {40, 50, 100, 50}, {40, 50}},
        {"beyond the end", {250, 180, 100, 50}, {200, 150}},
        {"before the start", {-10, -5, 100, 50}, {0, 0}},
        {"larger than the view", {50, 50, 400, 300}, {0, 0}},
        {"the rectangle's size is the window", {290, 0, 1, 1}, {290, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A fresh Tree for each case, so no position carries over from the case before.
        Tree tree;
        const util::Ref<ProbeComponent> view = sized_probe(Dimension(300, 200));
        tree.viewport->setView(view.get());
        tree.viewport->setExtentSize(Dimension(100, 50));
        tree.viewport->scrollRectToVisible(c.rect);
        EXPECT_EQ(text(c.position), text(tree.viewport->getViewPosition()));
    }
    // A view that is not valid is laid out first.
    Tree tree;
    const util::Ref<ProbeComponent> view = sized_probe(Dimension(300, 200), Dimension(MAX, MAX), "view", &journal);
    tree.viewport->setView(view.get());
    // A view that was just set has not been laid out yet.
    ASSERT_FALSE(view->isValid());
    tree.viewport->scrollRectToVisible(Rectangle(10, 10, 5, 5));
    // The journal shows that scrollRectToVisible laid out the view before scrolling.
    EXPECT_EQ(std::vector<std::string>({"layout view"}), journal.entries);
    // A component inside the view hands its rectangle up to the viewport.
    view->scrollRectToVisible(Rectangle(20, 0, 5, 5));
    EXPECT_EQ(text(Point(20, 0)), text(tree.viewport->getViewPosition()));
}

TEST(Viewport, ItsLayoutStretchesTheViewToTheExtentAndKeepsThePositionInside)
{
    ToolkitScope toolkit;
    struct Case {
        const char* what;
        Dimension preferred, maximum;
        Point position;
        Rectangle bounds;
    };
    // An extent of 100 by 50.
    const Case cases[] = {
        {"a small view is stretched", {40, 20}, {MAX, MAX}, {0, 0}, {0, 0, 100, 50}},
        {"up to its maximum", {40, 20}, {70, 30}, {0, 0}, {0, 0, 70, 30}},
        {"never below its preferred size", {40, 20}, {10, 10}, {0, 0}, {0, 0, 40, 20}},
        {"a large view keeps its size and position", {300, 200}, {MAX, MAX}, {30, 40}, {-30, -40, 300, 200}},
        {"a position past the end comes back", {300, 200}, {MAX, MAX}, {250, 190}, {-200, -150, 300, 200}},
        {"a stretched view goes back to the origin", {40, 20}, {MAX, MAX}, {30, 10}, {0, 0, 100, 50}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Tree tree;
        const util::Ref<ProbeComponent> view = sized_probe(c.preferred, c.maximum);
        tree.viewport->setView(view.get());
        tree.viewport->setExtentSize(Dimension(100, 50));
        // Places the view at minus the case position with an oversized 1000 by 1000, so the layout
        // has to set both size and location again.
        view->setBounds(Rectangle(-c.position.x, -c.position.y, 1000, 1000));
        Journal journal;
        WidgetListener listener("viewport", &journal);
        tree.viewport->addChangeListener(&listener);
        // Called directly, because the Tree root has no layout to do it.
        tree.viewport->getLayout()->layoutContainer(*tree.viewport);
        EXPECT_EQ(text(c.bounds), text(view->getBounds()));
        EXPECT_TRUE(journal.entries.empty()) << "the layout moves the view silently";
        tree.viewport->removeChangeListener(&listener);
    }
    // Without a view the layout does nothing.
    const util::Ref<Viewport> empty = util::adopt(new Viewport());
    // Must return without touching anything, since there is no view.
    empty->getLayout()->layoutContainer(*empty);
}

// Without the toolkit: the repaint manager would hold the revalidated
// viewport.
TEST(Viewport, AListenerMayDropTheLastReferenceWhileItIsTold)
{
    bool deleted = false;
    // Without a toolkit, the test's Ref is the only reference to the viewport.
    util::Ref<qorvtest::CountingWidget<Viewport>> viewport =
        util::adopt(new qorvtest::CountingWidget<Viewport>());
    viewport->deleted = &deleted;
    Journal journal;
    WidgetListener dropper("dropper", &journal);
    WidgetListener after("after", &journal);
    // The first listener drops that reference during the notification. The second then checks that
    // the viewport is still alive, so it must stay alive until every listener has been told.
    dropper.onChange = [&](ui::ChangeEvent&) { viewport.reset(); };
    after.onChange = [&](ui::ChangeEvent&) { EXPECT_FALSE(deleted); };
    viewport->addChangeListener(&dropper);
    viewport->addChangeListener(&after);
    const util::Ref<ProbeComponent> view = sized_probe(Dimension(1, 1));
    viewport->setView(view.get());
    // The viewport is freed only once setView has returned.
    EXPECT_TRUE(deleted);
    EXPECT_EQ(std::vector<std::string>({"dropper change", "after change"}), journal.entries);
}

using ViewportDeathTest = ::testing::Test;

TEST_F(ViewportDeathTest, ItsLayoutServesViewportsOnlyAndAddNeedsAComponent)
{
    ToolkitScope toolkit;
    const util::Ref<ui::ViewportLayout> layout = util::adopt(new ui::ViewportLayout());
    const util::Ref<ProbeContainer> other = util::adopt(new ProbeContainer());
    // The layout asserts when it is given a container that is not a viewport.
    EXPECT_DEATH(layout->getPreferredSize(*other), "\\(0 != viewport\\)");
    EXPECT_DEATH(layout->layoutContainer(*other), "\\(0 != viewport\\)");
    const util::Ref<ProbeComponent> view = sized_probe(Dimension(1, 1));
    const util::Ref<Viewport> viewport = util::adopt(new Viewport(view.get()));
    // add with a null component is a contract violation, even when a view is already set.
    EXPECT_DEATH(viewport->add(nullptr, nullptr), "\\(0 != component\\)");
}

// Hooks for the shared registry suite. make builds a viewport, and fire causes one change event.
struct MakeViewport {
    static util::Ref<Viewport> make() { return util::adopt(new Viewport()); }
};
struct FireChange {
    static void fire(Viewport& viewport)
    {
        // Adds 1 to the width each call so the extent really changes every time, since an
        // unchanged extent fires nothing.
        viewport.setExtentSize(Dimension(viewport.getExtentSize().width + 1, 1));
    }
};
using ViewportRegistries =
    ::testing::Types<qorvtest::NotifyingRegistry<MakeViewport, &Viewport::addChangeListener,
                                                 &Viewport::removeChangeListener, FireChange>>;

}

namespace qorvtest {
// Runs the shared ListenerRegistry suite on Viewport's addChangeListener and removeChangeListener.
INSTANTIATE_TYPED_TEST_SUITE_P(Viewport, ListenerRegistry, ViewportRegistries);
}
