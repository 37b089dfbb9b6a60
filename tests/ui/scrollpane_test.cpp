/*
 * Exercises the scroll pane and ScrollPaneLayout: the two bars the pane makes itself, the viewport
 * made for a main view, header viewports and corners, bar policies, and layout inside the insets.
 * It also covers how bar values and viewport positions follow each other, wheel scrolling, parts
 * leaving the pane, and the references each part holds. Tree puts a pane at fixed bounds in a root
 * with no layout. Its layOut repeats invalidate and validate, because whether an as-needed bar
 * takes room depends on the viewport size from the previous pass. range_of prints a bar's model
 * and block increment as one string, so one comparison checks it all.
 */
#include "support/componentprobes.h"
#include "support/geometrytext.h"
#include "support/listenerregistry.h"
#include "support/nullgraphics.h"
#include "support/valuearrays.h"
#include "support/widgetprobes.h"

#include "ui/emptyborder.h"
#include "ui/eventdispatcher.h"
#include "ui/scrollbar.h"
#include "ui/scrollpane.h"
#include "ui/scrollpanelayout.h"
#include "ui/viewport.h"
#include "util/ref.h"

#include <gtest/gtest.h>

#include <climits>
#include <functional>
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
using ui::ScrollBar;
using ui::ScrollPane;
using ui::Viewport;

// The unbounded size reported by maximum sizes.
const double MAX = Dimension::MAX_WIDTH;

// Adds the counting probe's repaint, revalidate and deletion tracking to a real pane.
class TestPane : public qorvtest::CountingWidget<ScrollPane> {
public:
    using qorvtest::CountingWidget<ScrollPane>::CountingWidget;
};

// Notes the value of each adjustment event.
class AdjustmentJournal : public ui::AdjustmentListener {
public:
    // Only the value is kept; the hook may act on the pane while the event is delivered.
    void adjustmentValueChanged(ui::AdjustmentEvent& e) override
    {
        values.push_back(e.getValue());
        if (onAdjustment) {
            onAdjustment(e);
        }
    }

    std::vector<int> values;
    std::function<void(ui::AdjustmentEvent&)> onAdjustment;
};

// A pane of a given size in a displayable root that keeps it at that size.
struct Tree {
    // Declared first, so it is destroyed after root and pane, which refer to it.
    qorvtest::NullGraphics graphics;
    util::Ref<ProbeContainer> root = util::adopt(new ProbeContainer("root"));
    util::Ref<TestPane> pane = util::adopt(new TestPane());

    Tree(int width, int height)
    {
        // Gives the root the graphics it is displayed with.
        root->graphics = &graphics;
        // With no layout on the root, the pane keeps the bounds set here.
        root->setLayout(nullptr);
        root->add(pane.get(), nullptr);
        pane->setBounds(0, 0, width, height);
    }

    // Lays the pane out until its parts settle: the bars' room depends on
    // the viewport's size from the pass before.
    void layOut()
    {
        // Four passes cover the first pass on a 0 by 0 viewport, which gives both bars room, and
        // the passes that then take the room back.
        for (int pass = 0; pass < 4; ++pass) {
            pane->invalidate();
            root->validate();
        }
    }
    ScrollBar& horizontal() { return *pane->getHorizontalScrollBar(); }
    ScrollBar& vertical() { return *pane->getVerticalScrollBar(); }
};

// "value extent [minimum, maximum] block B".
std::string range_of(const ScrollBar& bar)
{
    return std::to_string(bar.getValue()) + " " + std::to_string(bar.getVisibleAmount()) + " [" +
           std::to_string(bar.getMinimum()) + ", " + std::to_string(bar.getMaximum()) + "] block " +
           std::to_string(bar.getBlockIncrement());
}

TEST(ScrollPane, StartsWithTwoBarsOfItsOwnAndNoViewportWhateverItIsGiven)
{
    ToolkitScope toolkit;
    // The policies passed here do not show in the getters below, which report as-needed for both
    // bars.
    const util::Ref<ScrollPane> pane =
        util::adopt(new ScrollPane(nullptr, ui::SCROLL_BAR_POLICY_NEVER, ui::SCROLL_BAR_POLICY_ALWAYS));
    EXPECT_EQ(nullptr, pane->getViewport());
    EXPECT_EQ(nullptr, pane->getColumnHeader());
    EXPECT_EQ(nullptr, pane->getRowHeader());
    for (ui::ScrollPaneCorner corner : {ui::SCROLL_PANE_CORNER_TOP_LEFT, ui::SCROLL_PANE_CORNER_TOP_RIGHT,
                                        ui::SCROLL_PANE_CORNER_BOTTOM_RIGHT, ui::SCROLL_PANE_CORNER_BOTTOM_LEFT}) {
        EXPECT_EQ(nullptr, pane->getCorner(corner));
    }
    EXPECT_EQ(ui::SCROLL_BAR_POLICY_AS_NEEDED, pane->getHorizontalScrollBarPolicy());
    EXPECT_EQ(ui::SCROLL_BAR_POLICY_AS_NEEDED, pane->getVerticalScrollBarPolicy());
    ASSERT_NE(nullptr, dynamic_cast<ui::ScrollPaneLayout*>(pane->getLayout()));
    ScrollBar* horizontal = pane->getHorizontalScrollBar();
    ScrollBar* vertical = pane->getVerticalScrollBar();
    ASSERT_NE(nullptr, horizontal);
    ASSERT_NE(nullptr, vertical);
    EXPECT_EQ(ui::ORIENT_HORIZONTAL, horizontal->getOrientation());
    EXPECT_EQ(ui::ORIENT_VERTICAL, vertical->getOrientation());
    for (ScrollBar* bar : {horizontal, vertical}) {
        // The bars start at value 0, extent 10, range 0 to 100 and block 5. A viewport later
        // overwrites these.
        EXPECT_EQ("0 10 [0, 100] block 5", range_of(*bar));
        EXPECT_EQ(pane.get(), bar->getParent());
        EXPECT_EQ(3, bar->getRefCount()) << "its slot, the children and the layout";
    }
    EXPECT_EQ(2u, pane->getComponentCount());
    // With no view both bars are hidden as needed, so the pane prefers 0 by 0.
    EXPECT_EQ(Dimension(0, 0), pane->getPreferredSize()) << "bars take no room without a view";
}

TEST(ScrollPane, AViewGivenToTheConstructorOrAddedBecomesTheMainView)
{
    ToolkitScope toolkit;
    const util::Ref<ProbeComponent> a = sized_probe(Dimension(10, 10));
    const util::Ref<ProbeComponent> b = sized_probe(Dimension(10, 10));
    const util::Ref<ScrollPane> given = util::adopt(new ScrollPane(a.get()));
    ASSERT_NE(nullptr, given->getViewport());
    EXPECT_EQ(a.get(), given->getViewport()->getView());
    // Takes a out of the first pane before it is added to the second.
    given->setViewportView(nullptr);

    const util::Ref<ScrollPane> pane = util::adopt(new ScrollPane());
    pane->add(nullptr, nullptr);
    EXPECT_EQ(nullptr, pane->getViewport()) << "null adds nothing";
    pane->setViewportView(nullptr);
    EXPECT_EQ(nullptr, pane->getViewport()) << "a null view makes no viewport";
    // Adding to the pane routes the component into the main viewport, making one if needed. The
    // index and the constraint pointer are ignored.
    pane->add(a.get(), 1, &a);
    Viewport* viewport = pane->getViewport();
    ASSERT_NE(nullptr, viewport);
    EXPECT_EQ(a.get(), viewport->getView()) << "whatever the index and constraint";
    EXPECT_EQ(pane.get(), viewport->getParent());
    Journal journal;
    WidgetListener listener("viewport", &journal);
    viewport->addChangeListener(&listener);
    pane->add(b.get(), nullptr);
    EXPECT_EQ(viewport, pane->getViewport()) << "the viewport stays";
    EXPECT_EQ(b.get(), viewport->getView());
    EXPECT_EQ(nullptr, a->getParent());
    // b is already the view, so this raises no change event.
    pane->setViewportView(b.get());
    pane->setViewportView(nullptr);
    EXPECT_EQ(viewport, pane->getViewport());
    EXPECT_EQ(nullptr, viewport->getView());
    EXPECT_EQ(std::vector<std::string>({"viewport change", "viewport change"}), journal.entries)
        << "the new view and the emptied viewport; setting the same view tells nobody";
    viewport->removeChangeListener(&listener);
}

// Without the toolkit, whose repaint manager would hold revalidated parts.
TEST(ScrollPane, HeadersAreMadeForTheirViewsAndSlotsCanBeReplacedOrEmptied)
{
    const util::Ref<ScrollPane> pane = util::adopt(new ScrollPane());
    const util::Ref<ProbeComponent> top = sized_probe(Dimension(10, 10));
    const util::Ref<ProbeComponent> left = sized_probe(Dimension(10, 10));
    // The row header runs along the top and the column header along the left, as later tests show.
    // Each header view gets its own viewport.
    pane->setRowHeaderView(top.get());
    pane->setColumnHeaderView(left.get());
    ASSERT_NE(nullptr, pane->getRowHeader());
    ASSERT_NE(nullptr, pane->getColumnHeader());
    EXPECT_EQ(top.get(), pane->getRowHeader()->getView());
    EXPECT_EQ(left.get(), pane->getColumnHeader()->getView());
    EXPECT_EQ(nullptr, pane->getViewport());
    const util::Ref<Viewport> header = util::retained(pane->getRowHeader());
    EXPECT_EQ(4, header->getRefCount()) << "the test, its slot, the children and the layout";
    const util::Ref<Viewport> other = util::adopt(new Viewport());
    pane->setRowHeader(other.get());
    EXPECT_EQ(other.get(), pane->getRowHeader());
    EXPECT_EQ(nullptr, header->getParent());
    EXPECT_EQ(1, header->getRefCount()) << "the old header is let go by slot, children and layout";
    pane->setColumnHeader(nullptr);
    EXPECT_EQ(nullptr, pane->getColumnHeader());
    // The two bars and the replacement row header.
    EXPECT_EQ(3u, pane->getComponentCount());
}

TEST(ScrollPane, LaysOutHeadersBarsAndViewportWithinItsInsets)
{
    ToolkitScope toolkit;
    struct Case {
        const char* what;
        int width, height;
        Rectangle rowHeader, horizontal, columnHeader, vertical, viewport;
    };
    // Insets 1, 2, 3, 4; a row header 10 high along the top, a column header
    // 20 wide along the left, bars always taking room.
    const Case cases[] = {
        {"roomy", 200, 100, {22, 1, 162, 10}, {22, 85, 162, 12}, {2, 11, 20, 74}, {184, 11, 12, 74},
         {22, 11, 162, 74}},
        // The centre is 10 high: the vertical bar keeps its minimum of 24
        // and is centred on the offered space.
        {"low", 200, 36, {22, 1, 162, 10}, {22, 21, 162, 12}, {2, 11, 20, 10}, {184, 4, 12, 24}, {22, 11, 162, 10}},
        // The centre's edges cross (22 to 14 across, 11 to 5 down): every
        // part keeps its minimum, centred on the negative span, and the
        // viewport is offered 0 by 0.
        {"crushed", 30, 20, {16, 1, 4, 10}, {6, 5, 24, 12}, {2, 6, 20, 4}, {14, -4, 12, 24}, {20, 9, 4, 4}},
    };
    // Roomy traced: the insets leave x 2 to 196 and y 1 to 97. The column header takes 20 on the
    // left and the vertical bar 12 on the right, so the centre runs from 22 and is 200 - 6 - 20 -
    // 12 = 162 wide. The row header takes 10 at the top and the horizontal bar 12 at the bottom,
    // so the centre runs from 11 and is 100 - 4 - 10 - 12 = 74 high. The horizontal bar sits at y
    // = 97 - 12 = 85.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Tree tree(c.width, c.height);
        const util::Ref<ui::EmptyBorder> border = util::adopt(new ui::EmptyBorder(1, 2, 3, 4));
        tree.pane->setBorder(border.get());
        tree.pane->setHorizontalScrollBarPolicy(ui::SCROLL_BAR_POLICY_ALWAYS);
        tree.pane->setVerticalScrollBarPolicy(ui::SCROLL_BAR_POLICY_ALWAYS);
        const util::Ref<ProbeComponent> main = sized_probe(Dimension(500, 500));
        const util::Ref<ProbeComponent> top = sized_probe(Dimension(500, 10));
        const util::Ref<ProbeComponent> left = sized_probe(Dimension(20, 500));
        tree.pane->setViewportView(main.get());
        tree.pane->setRowHeaderView(top.get());
        tree.pane->setColumnHeaderView(left.get());
        // Crushed traced: the horizontal bar is offered x 22 with width -8. Its minimum length of
        // 24 is centred there: 22 + (-8 - 24) / 2 = 6. The viewport is offered 0 by 0 at (22, 11),
        // so its 4 by 4 minimum lands at (20, 9).
        tree.layOut();
        EXPECT_EQ(text(c.rowHeader), text(tree.pane->getRowHeader()->getBounds()));
        EXPECT_EQ(text(c.horizontal), text(tree.horizontal().getBounds()));
        EXPECT_EQ(text(c.columnHeader), text(tree.pane->getColumnHeader()->getBounds()));
        EXPECT_EQ(text(c.vertical), text(tree.vertical().getBounds()));
        EXPECT_EQ(text(c.viewport), text(tree.pane->getViewport()->getBounds()));
    }
}

TEST(ScrollPane, AsNeededABarTakesRoomOnlyForAViewLargerThanTheViewport)
{
    ToolkitScope toolkit;
    struct Case {
        const char* what;
        Dimension view;
        Rectangle viewport;
    };
    // 200 by 100; the horizontal bar never takes room.
    const Case cases[] = {
        {"as high as the viewport", {50, 100}, {0, 0, 200, 100}},
        {"a pixel higher", {50, 101}, {0, 0, 188, 100}},
        {"only wider", {500, 100}, {0, 0, 200, 100}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Tree tree(200, 100);
        // With the horizontal bar never shown, only the view's height decides. 101 is over 100, so
        // the vertical bar takes 12 off the viewport's width.
        tree.pane->setHorizontalScrollBarPolicy(ui::SCROLL_BAR_POLICY_NEVER);
        const util::Ref<ProbeComponent> view = sized_probe(c.view);
        tree.pane->setViewportView(view.get());
        tree.layOut();
        EXPECT_EQ(text(c.viewport), text(tree.pane->getViewport()->getBounds()));
        // The bars still get bounds: the vertical one starts at the viewport's right edge, and the
        // horizontal one at the pane's bottom edge, 100.
        EXPECT_EQ(text(Rectangle(c.viewport.width, 0, 12, 100)), text(tree.vertical().getBounds()))
            << "a bar that takes no room lies just outside";
        EXPECT_EQ(text(Rectangle(0, 100, c.viewport.width, 12)), text(tree.horizontal().getBounds()));
    }
}

// Each bar decides by its own axis, whichever the layout, the pane's
// preferred size or the visibility tests ask. Each view settles within the
// passes: the first, on a viewport still 0 by 0, gives both bars room.
TEST(ScrollPane, AsNeededEachBarFollowsItsOwnAxis)
{
    ToolkitScope toolkit;
    struct Case {
        const char* what;
        Dimension view;
        Rectangle viewport;
        bool horizontal, vertical;
        Dimension preferred;
    };
    // 200 by 100; a bar is 12 thick.
    const Case cases[] = {
        {"wider only", {500, 80}, {0, 0, 200, 88}, true, false, {500, 80 + 12}},
        {"a pixel wider, as high as what is left", {201, 88}, {0, 0, 200, 88}, true, false, {201, 88 + 12}},
        {"as wide as the viewport", {200, 88}, {0, 0, 200, 100}, false, false, {200, 88}},
        {"taller only", {150, 300}, {0, 0, 188, 100}, false, true, {150 + 12, 300}},
        {"a pixel taller, as wide as what is left", {188, 101}, {0, 0, 188, 100}, false, true, {188 + 12, 101}},
        {"as high as the viewport", {188, 100}, {0, 0, 200, 100}, false, false, {188, 100}},
    };
    // Traced for 201 by 88: the view is wider than 200, so the horizontal bar takes 12 and leaves
    // 88 of height. 88 is not taller than that, so the vertical bar stays hidden. The preferred
    // size is the view's size plus 12 for each visible bar.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Tree tree(200, 100);
        const util::Ref<ProbeComponent> view = sized_probe(c.view);
        tree.pane->setViewportView(view.get());
        tree.layOut();
        EXPECT_EQ(text(c.viewport), text(tree.pane->getViewport()->getBounds()));
        // The static visibility queries must agree with the layout that was just run.
        EXPECT_EQ(c.horizontal, ui::ScrollPaneLayout::isHorizontalScrollBarVisible(*tree.pane));
        EXPECT_EQ(c.vertical, ui::ScrollPaneLayout::isVerticalScrollBarVisible(*tree.pane));
        EXPECT_EQ(text(c.preferred), text(tree.pane->getPreferredSize()));
    }
}

TEST(ScrollPane, ASmallViewIsStretchedToTheViewportAndStaysAtTheOrigin)
{
    ToolkitScope toolkit;
    Tree tree(200, 100);
    const util::Ref<ProbeComponent> view = sized_probe(Dimension(50, 30));
    tree.pane->setViewportView(view.get());
    tree.layOut();
    // A view smaller than the viewport is stretched to fill it.
    EXPECT_EQ(text(Rectangle(0, 0, 200, 100)), text(view->getBounds()));
    // The bar's range is the view's preferred 50 with an extent of 50, so the model clamps 40 back
    // to 0 and the view stays put.
    tree.horizontal().setValue(40);
    EXPECT_EQ(text(Rectangle(0, 0, 200, 100)), text(view->getBounds()));
    EXPECT_EQ("0 50 [0, 50] block 200", range_of(tree.horizontal())) << "the whole view is visible";
}

TEST(ScrollPane, BarsAndTheMainViewMoveTogether)
{
    ToolkitScope toolkit;
    Tree tree(200, 100);
    const util::Ref<ProbeComponent> view = sized_probe(Dimension(400, 300));
    tree.pane->setViewportView(view.get());
    tree.layOut();
    Viewport& viewport = *tree.pane->getViewport();
    // Both axes overflow, so both bars take 12: 200 - 12 by 100 - 12.
    EXPECT_EQ(text(Rectangle(0, 0, 188, 88)), text(viewport.getBounds()));
    // The extent and block increment equal the viewport's size along the bar's axis; the maximum
    // is the view's size.
    EXPECT_EQ("0 188 [0, 400] block 188", range_of(tree.horizontal()));
    EXPECT_EQ("0 88 [0, 300] block 88", range_of(tree.vertical()));
    tree.horizontal().setValue(100);
    // Moving a bar moves the view by minus the value.
    EXPECT_EQ(text(Rectangle(-100, 0, 400, 300)), text(view->getBounds()));
    // The most the value can be is 300 - 88 = 212.
    tree.vertical().setValue(1000);
    EXPECT_EQ(text(Rectangle(-100, -212, 400, 300)), text(view->getBounds())) << "the bar's model clamps";
    // The other direction: moving the viewport sets both bars' values.
    viewport.setViewPosition(Point(50, 60));
    EXPECT_EQ("50 188 [0, 400] block 188", range_of(tree.horizontal()));
    EXPECT_EQ("60 88 [0, 300] block 88", range_of(tree.vertical()));
}

TEST(ScrollPane, AViewAddedToTheViewportDirectlyResetsTheBarsToo)
{
    ToolkitScope toolkit;
    Tree tree(200, 100);
    const util::Ref<ProbeComponent> first = sized_probe(Dimension(400, 300));
    const util::Ref<ProbeComponent> second = sized_probe(Dimension(800, 300));
    tree.pane->setViewportView(first.get());
    tree.layOut();
    // Replacing the view through the viewport's own add resets the bar to the new 800-wide view at
    // once, with no further layout.
    tree.pane->getViewport()->add(second.get(), nullptr);
    EXPECT_EQ("0 188 [0, 800] block 188", range_of(tree.horizontal()));
}

TEST(ScrollPane, EachHeaderFollowsOneBar)
{
    ToolkitScope toolkit;
    Tree tree(200, 100);
    const util::Ref<ProbeComponent> main = sized_probe(Dimension(400, 300));
    const util::Ref<ProbeComponent> top = sized_probe(Dimension(400, 10));
    const util::Ref<ProbeComponent> left = sized_probe(Dimension(20, 300));
    tree.pane->setViewportView(main.get());
    tree.pane->setRowHeaderView(top.get());
    tree.pane->setColumnHeaderView(left.get());
    tree.layOut();
    // The row header and the main view share the horizontal offset, and the column header and the
    // main view share the vertical one. Each header ignores the other axis.
    tree.horizontal().setValue(50);
    EXPECT_EQ(-50, main->getX());
    EXPECT_EQ(-50, top->getX()) << "the row header along the top follows the horizontal bar";
    EXPECT_EQ(0, left->getX()) << "the column header along the left keeps x = 0";
    tree.vertical().setValue(30);
    EXPECT_EQ(-30, main->getY());
    EXPECT_EQ(-30, left->getY());
    EXPECT_EQ(0, top->getY());
    EXPECT_EQ(-50, top->getX());
}

TEST(ScrollPane, TheWheelScrollsTheVerticalBarByItsUnitIncrement)
{
    ToolkitScope toolkit;
    struct Case {
        const char* what;
        ui::ScrollType type;
        int amount, rotation, unitIncrement;
        int value;
    };
    // The vertical bar starts at 100 of 0 to 300 with an extent of 88.
    const Case cases[] = {
        {"3 units down", ui::SCROLL_TYPE_WHEEL, 3, 1, 1, 103},
        {"up", ui::SCROLL_TYPE_WHEEL, 1, -2, 5, 90},
        {"past the end: clamped", ui::SCROLL_TYPE_WHEEL, 3, 100, 1, 212},
        {"a huge step saturates", ui::SCROLL_TYPE_WHEEL, INT_MAX, 3, INT_MAX, 212},
        {"blocks move nothing", ui::SCROLL_TYPE_BLOCK, 3, 1, 1, 100},
    };
    // Each wheel step moves the vertical bar by amount * rotation * unit increment. 3 * 1 * 1
    // moves 100 to 103. 1 * -2 * 5 moves it to 90. 3 * 100 = 300 would reach 400, clamped to 212.
    // INT_MAX * 3 * INT_MAX saturates, then clamps to 212. The block type moves nothing.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Tree tree(200, 100);
        // Over a component of the view that takes no wheel events: they
        // bubble up to the pane.
        const util::Ref<ProbeContainer> view = util::adopt(new ProbeContainer("view"));
        view->setPreferredSize(400, 300);
        view->setLayout(nullptr);
        const util::Ref<ProbeComponent> label = sized_probe(Dimension(50, 50));
        view->add(label.get(), nullptr);
        // The label sits at 100 to 150, so the wheel at (30, 20) lands on the bare view container.
        label->setBounds(100, 100, 50, 50);
        tree.pane->setViewportView(view.get());
        tree.layOut();
        tree.vertical().setValue(100);
        tree.vertical().setUnitIncrement(c.unitIncrement);
        std::vector<qorvtest::ListenerProbe*> told;
        // Records into told if the pane passes the wheel event on to its own listeners.
        qorvtest::ListenerProbe probe(&told);
        tree.pane->addMouseWheelListener(&probe);
        ui::GetEventDispatcher()->dispatchMouseWheelEvent(*tree.root, 0.0, 0, Point(30, 20), c.type, c.amount,
                                                          c.rotation);
        EXPECT_EQ(c.value, tree.vertical().getValue());
        EXPECT_EQ(0, tree.horizontal().getValue());
        EXPECT_TRUE(told.empty()) << "the pane keeps the event to itself";
        tree.pane->removeMouseWheelListener(&probe);
    }
}

TEST(ScrollPane, RemovingTheVerticalBarLetsItGoAndFreesItsRoom)
{
    ToolkitScope toolkit;
    Tree tree(200, 100);
    const util::Ref<ProbeComponent> view = sized_probe(Dimension(400, 300));
    tree.pane->setViewportView(view.get());
    tree.layOut();
    // Retained, so the bar outlives the pane's release of it and its reference count can be read.
    const util::Ref<ScrollBar> bar = util::retained(tree.pane->getVerticalScrollBar());
    // Removing the bar as a child also empties its slot and its layout location.
    tree.pane->remove(tree.pane->getComponentZOrder(*bar));
    EXPECT_EQ(nullptr, tree.pane->getVerticalScrollBar());
    EXPECT_EQ(nullptr, bar->getParent());
    EXPECT_EQ(1, bar->getRefCount()) << "slot, children and layout let it go";
    bar->setValue(50);
    EXPECT_EQ(0, view->getY()) << "the pane no longer hears it";
    tree.layOut();
    // With the vertical slot empty, the viewport gets the full 200 width; the horizontal bar still
    // takes 12.
    EXPECT_EQ(text(Rectangle(0, 0, 200, 88)), text(tree.pane->getViewport()->getBounds())) << "no room on the right";
    // The wheel has nothing to move.
    ui::GetEventDispatcher()->dispatchMouseWheelEvent(*tree.root, 0.0, 0, Point(30, 20), ui::SCROLL_TYPE_WHEEL, 3,
                                                      1);
    // Another bar takes the slot and the viewport's range at once.
    const util::Ref<ScrollBar> fresh = util::adopt(new ScrollBar(ui::ORIENT_VERTICAL, 0, 1, 0, 1));
    tree.pane->setVerticalScrollBar(fresh.get());
    // The new bar is given the viewport's range as soon as it is set, with no layout pass.
    EXPECT_EQ("0 88 [0, 300] block 88", range_of(*fresh));
    fresh->setValue(20);
    EXPECT_EQ(-20, view->getY());
    // The main viewport and the horizontal bar go the same way.
    tree.pane->remove(tree.pane->getComponentZOrder(*tree.pane->getViewport()));
    EXPECT_EQ(nullptr, tree.pane->getViewport());
    // Once the viewport is gone, the horizontal bar is reset to an empty range with block 1.
    EXPECT_EQ("0 0 [0, 0] block 1", range_of(tree.horizontal())) << "no viewport: an empty range";
    tree.pane->remove(tree.pane->getComponentZOrder(tree.horizontal()));
    EXPECT_EQ(nullptr, tree.pane->getHorizontalScrollBar());
}

// A bar that leaves the pane, however it leaves, no longer moves the pane's
// view: the viewport is scrolled elsewhere and stays there when the bar
// moves, while the pane lives and after it has gone. Without the toolkit,
// whose repaint manager would hold the revalidated pane.
TEST(ScrollPane, ABarThatLeftThePaneNoLongerMovesItsView)
{
    struct Case {
        const char* name;
        std::function<void(ScrollPane&, ScrollBar&)> takeOut;
    };
    // Shared by every case; only the third case installs it, and installing it again in a later
    // pane does not matter here.
    const util::Ref<ScrollBar> other = util::adopt(new ScrollBar(ui::ORIENT_VERTICAL, 0, 1, 0, 1));
    const Case cases[] = {
        {"removed as a child", [](ScrollPane& pane, ScrollBar& bar) { pane.remove(pane.getComponentZOrder(bar)); }},
        {"its slot emptied", [](ScrollPane& pane, ScrollBar&) { pane.setVerticalScrollBar(nullptr); }},
        {"replaced by another bar",
         [&other](ScrollPane& pane, ScrollBar&) { pane.setVerticalScrollBar(other.get()); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        bool paneGone = false;
        Tree tree(200, 100);
        tree.pane->deleted = &paneGone;
        const util::Ref<ProbeComponent> view = sized_probe(Dimension(400, 300));
        tree.pane->setViewportView(view.get());
        tree.layOut();
        const util::Ref<ScrollBar> bar = util::retained(tree.pane->getVerticalScrollBar());
        const util::Ref<Viewport> viewport = util::retained(tree.pane->getViewport());
        // Each case takes the vertical bar out of its pane in a different way.
        c.takeOut(*tree.pane, *bar);
        // Scrolls the view by hand, to check the old bar does not scroll it back.
        viewport->setViewPosition(Point(0, 100));
        ASSERT_EQ(-100, view->getY());
        bar->setValue(50);
        ASSERT_EQ(-100, view->getY()) << "the pane heard the bar and scrolled its view back to the top";
        // Removing the pane from the root and dropping the tree's reference destroys it, even
        // though the test still holds the bar and the viewport.
        tree.root->remove(tree.pane.get());
        tree.pane.reset();
        ASSERT_TRUE(paneGone);
        // The pane is gone; a bar that still held a link to it would touch a destroyed pane here.
        bar->setValue(20);
        EXPECT_EQ(-100, view->getY());
    }
}

TEST(ScrollPane, CornersAreChildrenThatTheLayoutNeverMoves)
{
    ToolkitScope toolkit;
    Tree tree(200, 100);
    const util::Ref<ProbeComponent> corner = sized_probe(Dimension(12, 12));
    const util::Ref<ProbeComponent> other = sized_probe(Dimension(12, 12));
    // Corners are plain children that the layout leaves wherever they are put.
    tree.pane->setCorner(ui::SCROLL_PANE_CORNER_BOTTOM_RIGHT, corner.get());
    corner->setBounds(1, 2, 3, 4);
    EXPECT_EQ(corner.get(), tree.pane->getCorner(ui::SCROLL_PANE_CORNER_BOTTOM_RIGHT));
    EXPECT_EQ(tree.pane.get(), corner->getParent());
    const util::Ref<ProbeComponent> view = sized_probe(Dimension(400, 300));
    tree.pane->setViewportView(view.get());
    tree.layOut();
    EXPECT_EQ(text(Rectangle(1, 2, 3, 4)), text(corner->getBounds()));
    // Replacing a corner releases the old one from slot, children and layout at once.
    tree.pane->setCorner(ui::SCROLL_PANE_CORNER_BOTTOM_RIGHT, other.get());
    EXPECT_EQ(nullptr, corner->getParent());
    EXPECT_EQ(1, corner->getRefCount());
    const int held = other->getRefCount();
    tree.pane->remove(tree.pane->getComponentZOrder(*other));
    EXPECT_EQ(nullptr, tree.pane->getCorner(ui::SCROLL_PANE_CORNER_BOTTOM_RIGHT));
    EXPECT_EQ(held - 3, other->getRefCount()) << "slot, children and layout let it go";
    // Another child (only the container's own add makes one) is removed as
    // by any container.
    const util::Ref<ProbeComponent> stray = sized_probe(Dimension(1, 1));
    // Calls Container's add directly, skipping the pane's add, which would route the component
    // into the viewport; only this makes a child that fills no slot.
    tree.pane->ui::Container::add(stray.get(), 0u, nullptr);
    tree.pane->remove(tree.pane->getComponentZOrder(*stray));
    EXPECT_EQ(nullptr, stray->getParent());
}

TEST(ScrollPane, APolicyChangeRevalidatesAndRepaintsOnlyWhenItChanges)
{
    ToolkitScope toolkit;
    const util::Ref<TestPane> pane = util::adopt(new TestPane());
    pane->setHorizontalScrollBarPolicy(ui::SCROLL_BAR_POLICY_AS_NEEDED);
    pane->setVerticalScrollBarPolicy(ui::SCROLL_BAR_POLICY_AS_NEEDED);
    EXPECT_EQ(0, pane->revalidates);
    EXPECT_EQ(0, pane->repaints);
    // Each real policy change revalidates and repaints once.
    pane->setHorizontalScrollBarPolicy(ui::SCROLL_BAR_POLICY_NEVER);
    pane->setVerticalScrollBarPolicy(ui::SCROLL_BAR_POLICY_ALWAYS);
    EXPECT_EQ(2, pane->revalidates);
    EXPECT_EQ(2, pane->repaints);
    EXPECT_EQ(ui::SCROLL_BAR_POLICY_NEVER, pane->getHorizontalScrollBarPolicy());
    EXPECT_EQ(ui::SCROLL_BAR_POLICY_ALWAYS, pane->getVerticalScrollBarPolicy());
}

TEST(ScrollPane, PreferredAndMinimumSizesAddUpItsParts)
{
    ToolkitScope toolkit;
    const util::Ref<ScrollPane> pane = util::adopt(new ScrollPane());
    const util::Ref<ui::EmptyBorder> border = util::adopt(new ui::EmptyBorder(1, 2, 3, 4));
    pane->setBorder(border.get());
    // A fractional height shows that sizes are summed as doubles, with no rounding.
    const util::Ref<ProbeComponent> main = sized_probe(Dimension(100, 50.5));
    const util::Ref<ProbeComponent> top = sized_probe(Dimension(80, 10));
    const util::Ref<ProbeComponent> left = sized_probe(Dimension(20, 40));
    pane->setViewportView(main.get());
    pane->setRowHeaderView(top.get());
    pane->setColumnHeaderView(left.get());
    pane->setHorizontalScrollBarPolicy(ui::SCROLL_BAR_POLICY_ALWAYS);
    pane->setVerticalScrollBarPolicy(ui::SCROLL_BAR_POLICY_ALWAYS);
    // Column header + vertical bar + the widest of row header, horizontal
    // bar and view + insets; likewise down.
    EXPECT_EQ(Dimension(20 + 12 + 100 + 6, 10 + 12 + 50.5 + 4), pane->getPreferredSize());
    // Viewports are at least 4 by 4, bars 24 long.
    EXPECT_EQ(Dimension(4 + 12 + 24 + 6, 4 + 12 + 24 + 4), pane->getMinimumSize());
    pane->setHorizontalScrollBarPolicy(ui::SCROLL_BAR_POLICY_NEVER);
    pane->setVerticalScrollBarPolicy(ui::SCROLL_BAR_POLICY_NEVER);
    // With both bars never shown, only the headers, the view and the insets count.
    EXPECT_EQ(Dimension(20 + 100 + 6, 10 + 50.5 + 4), pane->getPreferredSize());
    EXPECT_EQ(Dimension(4 + 4 + 6, 4 + 4 + 4), pane->getMinimumSize());
    pane->setVerticalScrollBarPolicy(ui::SCROLL_BAR_POLICY_AS_NEEDED);
    // The vertical bar may show, so its 12 width and 24 minimum length count. The horizontal bar
    // never shows and adds nothing.
    EXPECT_EQ(Dimension(4 + 12 + 4 + 6, 4 + 24 + 4), pane->getMinimumSize())
        << "a bar that may show counts for the minimum, visible now or not";
    EXPECT_EQ(Dimension(MAX, MAX), pane->getMaximumSize());
}

// The main viewport mostly prefers its view's size, which the pane then
// asks of the view only once; a viewport that prefers anything else is
// taken at its word.
TEST(ScrollPane, ThePreferredSizeFollowsTheMainViewportsOwn)
{
    ToolkitScope toolkit;
    struct Case {
        const char* what;
        std::function<void(Viewport&)> change;
        Dimension preferred;
    };
    const Case cases[] = {
        {"its view's", [](Viewport&) {}, {100, 50.5}},
        {"a size of its own", [](Viewport& viewport) { viewport.setPreferredSize(Dimension(70, 30.5)); },
         {70, 30.5}},
        {"its own size cleared",
         [](Viewport& viewport) {
             viewport.setPreferredSize(Dimension(70, 30.5));
             viewport.clearPreferredSize();
         },
         {100, 50.5}},
        {"no layout: its delegate's", [](Viewport& viewport) { viewport.setLayout(nullptr); }, {0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const util::Ref<ScrollPane> pane = util::adopt(new ScrollPane());
        pane->setHorizontalScrollBarPolicy(ui::SCROLL_BAR_POLICY_NEVER);
        pane->setVerticalScrollBarPolicy(ui::SCROLL_BAR_POLICY_NEVER);
        const util::Ref<ProbeComponent> view = sized_probe(Dimension(100, 50.5));
        pane->setViewportView(view.get());
        // The change is made after the view is set, on the viewport the pane made.
        c.change(*pane->getViewport());
        EXPECT_EQ(text(c.preferred), text(pane->getPreferredSize()));
    }
}

// The viewport's layout resizes the view without an event, and a pane of
// unchanged size gets no other: the pane's own layout pass brings the bars
// back to the view, announcing only real changes.
TEST(ScrollPane, TheBarsFollowAViewWhosePreferredSizeChangesWhileThePaneKeepsItsSize)
{
    ToolkitScope toolkit;
    Tree tree(200, 100);
    const util::Ref<ProbeComponent> view = sized_probe(Dimension(400, 300));
    tree.pane->setViewportView(view.get());
    tree.layOut();
    ASSERT_EQ("0 188 [0, 400] block 188", range_of(tree.horizontal()));
    AdjustmentJournal journal;
    tree.horizontal().addAdjustmentListener(&journal);
    tree.layOut();
    // Running the same layout again leaves every bar value alone, so no event goes out.
    EXPECT_TRUE(journal.values.empty()) << "a pass that changes nothing announces nothing";
    view->setPreferredSize(600, 300);
    tree.layOut();
    EXPECT_EQ("0 188 [0, 600] block 188", range_of(tree.horizontal()));
    EXPECT_EQ(std::vector<int>({0}), journal.values) << "one event for the new maximum";
    tree.horizontal().setValue(400);
    EXPECT_EQ(-400, view->getX());
    // 150 is under the viewport's 188, so the view is stretched and the bar's range shrinks to 0
    // to 150 with an extent of 150, putting the value back to 0.
    view->setPreferredSize(150, 300);
    tree.layOut();
    EXPECT_EQ(text(Rectangle(0, 0, 188, 300)), text(view->getBounds())) << "stretched back to the viewport";
    EXPECT_EQ("0 150 [0, 150] block 188", range_of(tree.horizontal()));
    view->setPreferredSize(120, 300);
    tree.layOut();
    // The bar follows the view's preferred width, not its bounds, which stay 188 wide.
    EXPECT_EQ("0 120 [0, 120] block 188", range_of(tree.horizontal()))
        << "even when the view's bounds stay those of the viewport";
    tree.horizontal().removeAdjustmentListener(&journal);
}

TEST(ScrollPane, ABarListenerMayTakeTheBarOutWhileThePaneSetsIt)
{
    ToolkitScope toolkit;
    Tree tree(200, 100);
    const util::Ref<ScrollBar> bar = util::retained(tree.pane->getHorizontalScrollBar());
    AdjustmentJournal journal;
    // The identity check keeps the listener from acting again once the slot is empty.
    journal.onAdjustment = [&](ui::AdjustmentEvent&) {
        if (tree.pane->getHorizontalScrollBar() == bar.get()) {
            tree.pane->setHorizontalScrollBar(nullptr);
        }
    };
    bar->addAdjustmentListener(&journal);
    const util::Ref<ProbeComponent> view = sized_probe(Dimension(400, 300));
    // Setting the view makes the pane update the horizontal bar, which calls the listener while
    // that update is still running.
    tree.pane->setViewportView(view.get());
    EXPECT_EQ(nullptr, tree.pane->getHorizontalScrollBar());
    // Only the test still holds the bar once the pane has let it go mid-update.
    EXPECT_EQ(1, bar->getRefCount());
    bar->removeAdjustmentListener(&journal);
}

// Without the toolkit, whose repaint manager would hold the revalidated
// pane.
TEST(ScrollPane, DyingLetsEveryPartGo)
{
    util::Ref<ScrollPane> pane = util::adopt(new ScrollPane());
    const util::Ref<ProbeComponent> view = sized_probe(Dimension(400, 300));
    const util::Ref<ProbeComponent> corner = sized_probe(Dimension(1, 1));
    pane->setViewportView(view.get());
    pane->setCorner(ui::SCROLL_PANE_CORNER_TOP_LEFT, corner.get());
    const util::Ref<ScrollBar> bar = util::retained(pane->getVerticalScrollBar());
    const util::Ref<Viewport> viewport = util::retained(pane->getViewport());
    // Destroying the pane releases every part: bar, viewport and corner.
    pane.reset();
    EXPECT_EQ(1, bar->getRefCount());
    EXPECT_EQ(1, viewport->getRefCount());
    EXPECT_EQ(1, corner->getRefCount());
    EXPECT_EQ(nullptr, bar->getParent());
    // The parts stay usable after the pane is gone, and setting them reaches no dead pane.
    bar->setValue(50);
    viewport->setViewPosition(Point(10, 10));
}

TEST(ScrollPane, TheLayoutsLocationsRunFromZero)
{
    // Checks that the layout's location enumerators run from 0 up to __count with no gap.
    qorvtest::expect_from_zero({{"SCROLL_PANE_LAYOUT_LOCATION",
                                 qorvtest::values(ui::SCROLL_PANE_LAYOUT_LOCATION,
                                                  ui::SCROLL_PANE_LAYOUT_LOCATION__count),
                                 ui::SCROLL_PANE_LAYOUT_LOCATION__count}});
}

TEST(ScrollPaneLayout, HoldsOneCountedComponentPerLocation)
{
    const util::Ref<ui::ScrollPaneLayout> layout = util::adopt(new ui::ScrollPaneLayout());
    const util::Ref<ProbeComponent> a = sized_probe(Dimension(1, 1));
    const util::Ref<ProbeComponent> b = sized_probe(Dimension(1, 1));
    const int east = ui::SCROLL_PANE_LAYOUT_LOCATION_EAST;
    // Adding the same component twice at one location takes one reference, not two.
    layout->addLayoutComponent(*a, &east);
    layout->addLayoutComponent(*a, &east);
    EXPECT_EQ(2, a->getRefCount()) << "the same component again is nothing new";
    layout->addLayoutComponent(*b, &east);
    EXPECT_EQ(1, a->getRefCount()) << "replaced";
    // A null constraint files the component at the centre, a location of its own, so it takes a
    // reference again.
    layout->addLayoutComponent(*a, nullptr);
    EXPECT_EQ(2, a->getRefCount()) << "null is the centre";
    layout->removeLayoutComponent(*a);
    layout->removeLayoutComponent(*a);
    EXPECT_EQ(1, a->getRefCount()) << "removed once; an unknown component changes nothing";
    EXPECT_EQ(2, b->getRefCount());
}

using ScrollPaneDeathTest = ::testing::Test;

TEST_F(ScrollPaneDeathTest, ContractViolationsStopTheProcess)
{
    ToolkitScope toolkit;
    const util::Ref<ScrollPane> pane = util::adopt(new ScrollPane());
    EXPECT_DEATH(pane->getCorner(ui::SCROLL_PANE_CORNER__count), "\\(corner < SCROLL_PANE_CORNER__count\\)");
    EXPECT_DEATH(pane->setCorner(ui::SCROLL_PANE_CORNER__count, nullptr),
                 "\\(corner < SCROLL_PANE_CORNER__count\\)");
    // The pane has only its two bars, so index 2 is out of range.
    EXPECT_DEATH(pane->remove(2u), "\\(componentNo < getComponentCount\\(\\)\\)");
    const util::Ref<ui::ScrollPaneLayout> layout = util::adopt(new ui::ScrollPaneLayout());
    const util::Ref<ProbeContainer> other = util::adopt(new ProbeContainer());
    // The layout measures and lays out only scroll panes.
    EXPECT_DEATH(layout->getPreferredSize(*other), "\\(0 != scrollPane\\)");
    EXPECT_DEATH(layout->getMinimumSize(*other), "\\(0 != scrollPane\\)");
    EXPECT_DEATH(layout->layoutContainer(*other), "\\(0 != scrollPane\\)");
    const util::Ref<ProbeComponent> part = sized_probe(Dimension(1, 1));
    for (int location : {-1, 9}) {
        EXPECT_DEATH(layout->addLayoutComponent(*part, &location),
                     "\\(0 <= location && location < SCROLL_PANE_LAYOUT_LOCATION__count\\)");
    }
    // The setter lets an invalid policy through; the abort comes only when sizing asks whether the
    // bar is visible.
    pane->setVerticalScrollBarPolicy(ui::SCROLL_BAR_POLICY__count);
    EXPECT_DEATH(pane->getPreferredSize(), "\\(0\\), function is_visible");
    Tree tree(100, 100);
    // The wheel event reaches the pane through dispatch, and the pane aborts on a scroll type out
    // of range.
    EXPECT_DEATH(ui::GetEventDispatcher()->dispatchMouseWheelEvent(*tree.root, 0.0, 0, Point(5, 5),
                                                                   ui::SCROLL_TYPE__count, 1, 1),
                 "\\(0\\), function processMouseWheelEvent");
}

}
