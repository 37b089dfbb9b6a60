/*
 * Tests the flow, box, absolute and border layouts, the empty border, and the layouts that scroll,
 * tabbed, root and layered panes use. Most tests are tables of cases. For each case a Fixture
 * builds a container with a border, a layout and probe children that report fixed sizes, runs the
 * layout once, and compares each child's bounds, printed as text, with the expected strings. Two
 * tests look past the layouts' results: one counts how often each child is asked for its sizes,
 * and one pushes sizes and insets beyond int's range. A final death test checks that setters and
 * constructors stop the process on out-of-range arguments.
 */
#include "support/componentprobes.h"

#include "ui/absolutelayout.h"
#include "ui/borderlayout.h"
#include "ui/boxlayout.h"
#include "ui/emptyborder.h"
#include "ui/flowlayout.h"
#include "ui/layeredpane.h"
#include "ui/panel.h"
#include "ui/rootlayout.h"
#include "ui/rootpane.h"
#include "ui/scrollpane.h"
#include "ui/tabbedpane.h"
#include "ui/tabbedpanelayout.h"
#include "ui/viewport.h"
#include "util/ref.h"

#include <gtest/gtest.h>

#include <climits>
#include <functional>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

namespace {

using qorvtest::ProbeComponent;
using qorvtest::ProbeContainer;

// The largest Dimension. It serves as the default maximum of a child and as the maximum size that
// the flow layout is expected to report.
const ui::Dimension UNBOUNDED(ui::Dimension::MAX_WIDTH, ui::Dimension::MAX_HEIGHT);

// Prints a rectangle as "x y width height" with the stream's default formatting, so the expected
// strings in the tables must match that spelling exactly. A bound read back as 7 after a preferred
// width of 7.9 prints as "7".
std::string describe(const ui::Rectangle& r)
{
    std::ostringstream out;
    out << r.x << " " << r.y << " " << r.width << " " << r.height;
    return out.str();
}

// Describes one child for a Fixture: the three sizes its SizedUi reports, whether it is shown, and
// what it is added with.
struct ChildSpec {
    ui::Dimension preferred;
    ui::Dimension minimum;
    ui::Dimension maximum;
    bool visible;
    // Handed to the container's add.
    const void* constraints = nullptr;
};

// Makes a child whose minimum is zero and whose maximum is unbounded. Only its preferred size
// limits it, unless a layout stretches it to the room it gets.
ChildSpec child(double width, double height, bool visible = true)
{
    return {ui::Dimension(width, height), ui::Dimension(0, 0), UNBOUNDED, visible};
}

// A container (a plain one unless one is given, which the fixture adopts)
// with a border of the given insets, a layout, and children of the given
// sizes; each child gets its own sizing delegate.
class Fixture {
public:
    // When made is given, the fixture adopts it and so holds the reference it was created with.
    // Otherwise it makes a ProbeContainer. The layout and border are handed to the container
    // before the children are added, and the children are added in spec order, which is the order
    // that layOut reports.
    Fixture(ui::LayoutManager* layout, const ui::Insets& insets, double width, double height,
            const std::vector<ChildSpec>& children, ui::Container* made = nullptr)
        : container(made ? util::adopt(made) : util::Ref<ui::Container>(util::adopt(new ProbeContainer("container"))))
    {
        container->setLayout(layout);
        container->setBorder(util::adopt(new ui::EmptyBorder(insets)).get());
        // The container sits at the origin. Only its width and height matter to the layouts under
        // test.
        container->setBounds(ui::Rectangle(0.0, 0.0, width, height));
        for (const ChildSpec& spec : children) {
            const auto c = util::adopt(new ProbeComponent("child"));
            // Each child gets its own SizedUi, so the sizes and ask counts of one child never mix
            // with another's.
            c->setUi(util::adopt(new qorvtest::SizedUi(spec.preferred, spec.minimum, spec.maximum)).get());
            c->setVisible(spec.visible);
            container->add(c.get(), spec.constraints);
        }
    }
    // A fixture holds exactly one reference to its container, so copies are refused.
    Fixture(const Fixture&) = delete;
    Fixture& operator=(const Fixture&) = delete;

    // Calls layoutContainer directly, so one call is exactly one pass, and then reads every
    // child's bounds by index. Invisible children are listed too, which is how a case shows they
    // were left where they were.
    std::vector<std::string> layOut()
    {
        container->getLayout()->layoutContainer(*container);
        std::vector<std::string> result;
        for (unsigned int i = 0; i < container->getComponentCount(); ++i) {
            result.push_back(describe(container->getComponent(i)->getBounds()));
        }
        return result;
    }

    util::Ref<ui::Container> container;
};

// One row of the flow table: the layout's settings, the container's insets and width, the
// children, and the bounds expected for each child in add order.
struct FlowCase {
    const char* name;
    ui::HorizontalAlignment alignment;
    int horizontalGap;
    int verticalGap;
    ui::Insets insets;
    double width;
    std::vector<ChildSpec> children;
    std::vector<std::string> bounds;
};

TEST(FlowLayout, LaysOutLinesByAlignmentGapsAndInsets)
{
    // Three 40-wide children whose heights differ, so that a line is as tall as its tallest child
    // and the shorter ones are centred within it.
    const std::vector<ChildSpec> three = {child(40, 10), child(40, 20), child(40, 10)};
    // In the first row the line has 100 - 5 - 5 = 90. Centred, the first line of 86 starts at 5 +
    // (90 - 86) / 2 = 7, and the second child follows at 7 + 40 + 6 = 53. The 10-high child lies
    // at 5 + (20 - 10) / 2 = 10 in the 20-high line. The second line starts at 5 + 20 + 6 = 31,
    // and its lone child starts at 5 + (90 - 40) / 2 = 30. For the over-wide row: 10 + (80 - 150)
    // / 2 = -25.
    const FlowCase cases[] = {
        // 40 + 6 + 40 = 86 fits in 90; the third child starts a second line
        // the vertical gap below the first line's height.
        {"centred", ui::ALIGN_HORIZONTAL_CENTER, 6, 6, ui::Insets(5, 5, 5, 5), 100, three,
         {"7 10 40 10", "53 5 40 20", "30 31 40 10"}},
        {"left", ui::ALIGN_HORIZONTAL_LEFT, 6, 6, ui::Insets(5, 5, 5, 5), 100, three,
         {"5 10 40 10", "51 5 40 20", "5 31 40 10"}},
        {"right", ui::ALIGN_HORIZONTAL_RIGHT, 6, 6, ui::Insets(5, 5, 5, 5), 100, three,
         {"9 10 40 10", "55 5 40 20", "55 31 40 10"}},
        {"gaps", ui::ALIGN_HORIZONTAL_LEFT, 2, 0, ui::Insets(0, 0, 0, 0), 84, three,
         {"0 5 40 10", "42 0 40 20", "0 20 40 10"}},
        {"exact fit", ui::ALIGN_HORIZONTAL_LEFT, 6, 6, ui::Insets(0, 0, 0, 0), 86,
         {child(40, 10), child(40, 10)}, {"0 0 40 10", "46 0 40 10"}},
        // An over-wide child stands alone; centred, it starts left of the
        // left inset.
        {"over-wide", ui::ALIGN_HORIZONTAL_CENTER, 6, 6, ui::Insets(0, 10, 0, 10), 100,
         {child(150, 10), child(10, 10)}, {"-25 0 150 10", "45 16 10 10"}},
        // Invisible children take neither place nor gap and are not moved.
        {"invisible", ui::ALIGN_HORIZONTAL_LEFT, 6, 6, ui::Insets(0, 0, 0, 0), 100,
         {child(40, 10), child(30, 10, false), child(40, 10)}, {"0 0 40 10", "0 0 0 0", "46 0 40 10"}},
        // The centring half stays a double until the position is set.
        {"odd half", ui::ALIGN_HORIZONTAL_CENTER, 6, 6, ui::Insets(0, 0, 0, 0), 11,
         {child(10, 9.5)}, {"0 0 10 9"}},
    };
    for (const FlowCase& fc : cases) {
        auto flow = util::adopt(new ui::FlowLayout());
        flow->setAlignment(fc.alignment);
        flow->setHorizontalGap(fc.horizontalGap);
        flow->setVerticalGap(fc.verticalGap);
        // A height of 200 leaves room for every line, so only the width decides where lines break.
        Fixture fixture(flow.get(), fc.insets, fc.width, 200, fc.children);
        // From here the test reaches the layout only through the container's getLayout.
        flow.reset();
        EXPECT_EQ(fc.bounds, fixture.layOut()) << fc.name;
    }
}

// The line from index 0 skips the invisible child 1 and takes child 2. Child 3 would need 86 + 6 +
// 40 = 132 of the 90 inside the insets, so the call returns 3 as the next start. The width is 40 +
// 6 + 40, with the default gap of 6 and no gap for the hidden child.
TEST(FlowLayout, GetLineReportsTheLineAndWhereTheNextStarts)
{
    auto flow = util::adopt(new ui::FlowLayout());
    Fixture fixture(flow.get(), ui::Insets(5, 5, 5, 5), 100, 100,
                    {child(40, 10), child(40, 20, false), child(40, 20), child(40, 10)});
    std::vector<ui::Component*> line;
    // The -1 starting values show that getLine writes both outputs.
    double width = -1;
    double height = -1;
    EXPECT_EQ(3u, flow->getLine(*fixture.container, 0, line, width, height));
    EXPECT_EQ(2u, line.size());
    EXPECT_EQ(86.0, width);
    EXPECT_EQ(20.0, height);
    // The last child alone makes the final line, and the returned index equals the component
    // count. The line vector holds one entry, not three, so it was refilled rather than appended
    // to.
    EXPECT_EQ(4u, flow->getLine(*fixture.container, 3, line, width, height));
    EXPECT_EQ(1u, line.size());
    EXPECT_EQ(40.0, width);
    EXPECT_EQ(10.0, height);
}

// Insets of top 1, left 1, bottom 2, right 2 add 3 each way. The width sums the visible children
// with the default gap of 6 between neighbours. The height is the tallest visible child's, with no
// vertical gap.
TEST(FlowLayout, PreferredSizeIsOneLineOfTheVisibleChildren)
{
    struct Case {
        std::vector<ChildSpec> children;
        ui::Dimension expected;
    };
    const Case cases[] = {
        {{child(40, 10), child(40, 20), child(40, 10)}, ui::Dimension(40 * 3 + 12 + 3, 20 + 3)},
        {{child(40, 10), child(99, 99, false), child(40, 10)}, ui::Dimension(86 + 3, 10 + 3)},
        {{child(7.5, 2.5)}, ui::Dimension(7.5 + 3, 2.5 + 3)},
        // No child: only the insets, no negative gap.
        {{}, ui::Dimension(3, 3)},
        {{child(10, 10, false)}, ui::Dimension(3, 3)},
    };
    // Minimum size equals preferred size here, and the container's own getPreferredSize gives the
    // layout's answer.
    for (const Case& c : cases) {
        auto flow = util::adopt(new ui::FlowLayout());
        Fixture fixture(flow.get(), ui::Insets(1, 1, 2, 2), 10, 10, c.children);
        EXPECT_EQ(c.expected, flow->getPreferredSize(*fixture.container));
        EXPECT_EQ(c.expected, flow->getMinimumSize(*fixture.container));
        EXPECT_EQ(c.expected, fixture.container->getPreferredSize());
        EXPECT_EQ(UNBOUNDED, flow->getMaximumSize(*fixture.container));
    }
}

// One row of the box table: the axis, the cross-axis alignment from 0 to 1, the children, and
// their expected bounds.
struct BoxCase {
    const char* name;
    ui::Axis axis;
    double alignment;
    std::vector<ChildSpec> children;
    std::vector<std::string> bounds;
};

TEST(BoxLayout, PlacesChildrenAlongTheAxisAndAlignsThemAcross)
{
    // Container 100 x 50 with insets top 1, left 2, bottom 3, right 4: the
    // available space is 94 x 46.
    const ChildSpec shortChild = {ui::Dimension(10, 20), ui::Dimension(0, 0), ui::Dimension(1000, 20), true};
    // The minimum height of 60 is larger than both the maximum of 20 and the 46 of room, and the
    // "x minimum wins" row shows that it still prevails.
    const ChildSpec tallChild = {ui::Dimension(10, 20), ui::Dimension(0, 60), ui::Dimension(1000, 20), true};
    // Capped at 30 across a y-axis box, so the alignment places it. At 1.0: 2 + (94 - 30) * 1.0 =
    // 66. At 0.5: 2 + 64 / 2 = 34.
    const ChildSpec narrowChild = {ui::Dimension(20, 10), ui::Dimension(0, 0), ui::Dimension(30, 1000), true};
    // Along the axis each child gets its preferred length, truncated as 15.5 becomes 15. Across
    // the axis it fills the room up to its maximum. A shorter child lies at the alignment's share
    // of the space left: 1 + (46 - 20) * 0.5 = 14, or 1 + 26 = 27 at 1.0. Invisible children take
    // their place like the others.
    const BoxCase cases[] = {
        {"x stretches", ui::AXIS_X, 0.0, {child(10, 20), child(15.5, 5)}, {"2 1 10 46", "12 1 15 46"}},
        {"x top", ui::AXIS_X, 0.0, {shortChild}, {"2 1 10 20"}},
        {"x centre", ui::AXIS_X, 0.5, {shortChild}, {"2 14 10 20"}},
        {"x bottom", ui::AXIS_X, 1.0, {shortChild}, {"2 27 10 20"}},
        {"x minimum wins", ui::AXIS_X, 1.0, {tallChild}, {"2 1 10 60"}},
        {"x invisible too", ui::AXIS_X, 0.0, {child(10, 5, false), child(10, 5)}, {"2 1 10 46", "12 1 10 46"}},
        {"y stretches", ui::AXIS_Y, 0.0, {child(10, 20), child(5, 15.5)}, {"2 1 94 20", "2 21 94 15"}},
        {"y right", ui::AXIS_Y, 1.0, {narrowChild}, {"66 1 30 10"}},
        {"y centre", ui::AXIS_Y, 0.5, {narrowChild, narrowChild}, {"34 1 30 10", "34 11 30 10"}},
    };
    for (const BoxCase& bc : cases) {
        auto box = util::adopt(new ui::BoxLayout(bc.axis, bc.alignment));
        Fixture fixture(box.get(), ui::Insets(1, 2, 3, 4), 100, 50, bc.children);
        box.reset();
        EXPECT_EQ(bc.bounds, fixture.layOut()) << bc.name;
    }
}

// The sum along the axis includes the invisible 30-wide child: 10 + 30 + 7 = 47. The cross size is
// the largest of 20, 5 and 8. Switching the axis swaps the roles: the largest width is 30, and the
// heights sum to 20 + 5 + 8 = 33. The minimum size is zero even with insets.
TEST(BoxLayout, PreferredSizeSumsAlongAndTakesTheLargestAcross)
{
    const std::vector<ChildSpec> children = {child(10, 20), child(30, 5, false), child(7, 8)};
    auto box = util::adopt(new ui::BoxLayout(ui::AXIS_X, 0.5));
    Fixture fixture(box.get(), ui::Insets(1, 2, 3, 4), 100, 50, children);
    EXPECT_EQ(ui::Dimension(47 + 6, 20 + 4), box->getPreferredSize(*fixture.container));
    EXPECT_EQ(ui::Dimension(0, 0), box->getMinimumSize(*fixture.container));
    box->setAxis(ui::AXIS_Y);
    EXPECT_EQ(ui::AXIS_Y, box->getAxis());
    EXPECT_EQ(ui::Dimension(30 + 6, 33 + 4), box->getPreferredSize(*fixture.container));
    box->setAlignment(1.0);
    EXPECT_EQ(1.0, box->getAlignment());
}

// The layout sets each child, hidden or not, to its preferred size and leaves its location alone.
// The stored size is truncated, so 7.9 x 3.2 becomes 7 x 3.
TEST(AbsoluteLayout, GivesPreferredSizesAndKeepsPositions)
{
    auto absolute = util::adopt(new ui::AbsoluteLayout());
    Fixture fixture(absolute.get(), ui::Insets(5, 5, 5, 5), 10, 10, {child(10, 20), child(7.9, 3.2, false)});
    fixture.container->getComponent(0)->setLocation(ui::Point(3.7, 4.2));
    fixture.container->getComponent(1)->setLocation(ui::Point(-2.0, 30.0));
    EXPECT_EQ((std::vector<std::string>{"3 4 10 20", "-2 30 7 3"}), fixture.layOut());
    // Insets do not count; integer positions do.
    EXPECT_EQ(ui::Dimension(13, 33.2), absolute->getPreferredSize(*fixture.container));
    EXPECT_EQ(ui::Dimension(0, 0), absolute->getMinimumSize(*fixture.container));
}

// One row of the border table: the location each child is added at, index for index with the
// children.
struct BorderCase {
    const char* name;
    std::vector<ui::BorderLayoutLocation> locations;
    std::vector<ChildSpec> children;
    std::vector<std::string> bounds;
};

// With the default gaps of 6 in the "all five" row: north takes y 1 and height 10. South lies at
// 100 - 3 - 12 = 85. The sides run from 1 + 10 + 6 = 17 down to 85 - 6, a height of 62. East
// starts at 200 - 4 - 22 = 174. The centre spans 2 + 20 + 6 = 28 up to 174 - 6, a width of 140.
TEST(BorderLayout, LaysOutTheFiveLocations)
{
    // Container 200 x 100 with insets top 1, left 2, bottom 3, right 4.
    const ChildSpec narrowNorth = {ui::Dimension(50, 10), ui::Dimension(0, 0), ui::Dimension(30, 1000), true};
    // The centre's maximum of 41 x 21 keeps it small, so it is centred in 194 x 96: 2 + (194 - 41)
    // / 2 = 78.5 and 1 + (96 - 21) / 2 = 38.5, stored as 78 and 38.
    const ChildSpec stubbornCenter = {ui::Dimension(5, 5), ui::Dimension(0, 0), ui::Dimension(41, 21), true};
    const BorderCase cases[] = {
        {"all five",
         {ui::BORDER_LAYOUT_LOCATION_NORTH, ui::BORDER_LAYOUT_LOCATION_SOUTH, ui::BORDER_LAYOUT_LOCATION_WEST,
          ui::BORDER_LAYOUT_LOCATION_EAST, ui::BORDER_LAYOUT_LOCATION_CENTER},
         {child(50, 10), child(50, 12), child(20, 30), child(22, 30), child(40, 40)},
         {"2 1 194 10", "2 85 194 12", "2 17 20 62", "174 17 22 62", "28 17 140 62"}},
        {"centre only", {ui::BORDER_LAYOUT_LOCATION_CENTER}, {child(1, 1)}, {"2 1 194 96"}},
        {"west and centre", {ui::BORDER_LAYOUT_LOCATION_WEST, ui::BORDER_LAYOUT_LOCATION_CENTER},
         {child(20, 5), child(1, 1)}, {"2 1 20 96", "28 1 168 96"}},
        // A side component that its maximum keeps small is centred in its
        // strip; so is a centre component.
        {"narrow north", {ui::BORDER_LAYOUT_LOCATION_NORTH}, {narrowNorth}, {"84 1 30 10"}},
        {"small centre", {ui::BORDER_LAYOUT_LOCATION_CENTER}, {stubbornCenter}, {"78 38 41 21"}},
    };
    for (const BorderCase& bc : cases) {
        auto border = util::adopt(new ui::BorderLayout());
        // The fixture starts without children, so each child below can be added with a pointer to
        // its own location.
        Fixture fixture(border.get(), ui::Insets(1, 2, 3, 4), 200, 100, {});
        for (std::size_t i = 0; i < bc.children.size(); ++i) {
            auto c = util::adopt(new ProbeComponent("child"));
            auto ui = util::adopt(new qorvtest::SizedUi(bc.children[i].preferred, bc.children[i].minimum,
                                                  bc.children[i].maximum));
            c->setUi(ui.get());
            ui.reset();
            fixture.container->add(c.get(), &bc.locations[i]);
        }
        EXPECT_EQ(bc.bounds, fixture.layOut()) << bc.name;
    }
}

// An empty border layout needs only its insets: 2 + 4 across and 1 + 3 down.
TEST(BorderLayout, PreferredAndMinimumSizes)
{
    auto border = util::adopt(new ui::BorderLayout());
    Fixture fixture(border.get(), ui::Insets(1, 2, 3, 4), 10, 10, {});
    EXPECT_EQ(ui::Dimension(6, 4), border->getPreferredSize(*fixture.container));

    const ChildSpec north = {ui::Dimension(100, 20), ui::Dimension(10, 2), UNBOUNDED, true};
    auto n = util::adopt(new ProbeComponent("north"));
    auto northUi = util::adopt(new qorvtest::SizedUi(north.preferred, north.minimum, north.maximum));
    n->setUi(northUi.get());
    const ui::BorderLayoutLocation northLocation = ui::BORDER_LAYOUT_LOCATION_NORTH;
    fixture.container->add(n.get(), &northLocation);
    // A north alone already adds the vertical gap: the preferred height is 20 + 6 and the minimum
    // height 2 + 6. The width is the north's own width plus the insets.
    EXPECT_EQ(ui::Dimension(100 + 6, 26 + 4), border->getPreferredSize(*fixture.container));
    EXPECT_EQ(ui::Dimension(10 + 6, 8 + 4), border->getMinimumSize(*fixture.container));

    struct Part {
        ui::BorderLayoutLocation location;
        ui::Dimension preferred;
    };
    const Part parts[] = {
        {ui::BORDER_LAYOUT_LOCATION_SOUTH, ui::Dimension(50, 12)},
        {ui::BORDER_LAYOUT_LOCATION_WEST, ui::Dimension(20, 30)},
        {ui::BORDER_LAYOUT_LOCATION_EAST, ui::Dimension(22, 35)},
        {ui::BORDER_LAYOUT_LOCATION_CENTER, ui::Dimension(140, 33)},
    };
    for (const Part& part : parts) {
        auto c = util::adopt(new ProbeComponent("part"));
        auto ui = util::adopt(new qorvtest::SizedUi(part.preferred, part.preferred, part.preferred));
        c->setUi(ui.get());
        ui.reset();
        fixture.container->add(c.get(), &part.location);
    }
    // Height: 20 + 6 + 12 + 6 + max(30, 35, 33); width: max(20 + 6 + 22 + 6
    // + 140, 100).
    EXPECT_EQ(ui::Dimension(194 + 6, 79 + 4), border->getPreferredSize(*fixture.container));
    // Each part's minimum equals its preferred size, so the minimum height is 2 + 6 + 12 + 6 + 35
    // = 61. The minimum width is the row of west, centre and east, 194, which beats the north's
    // minimum of 10.
    EXPECT_EQ(ui::Dimension(194 + 6, 61 + 4), border->getMinimumSize(*fixture.container));
}

// The reference counts show who holds a component. After the add, a count of 3 means the test, the
// container and the layout's location each hold one. When a new occupant displaces the old one,
// the layout lets go of the old one, but it stays a child of the container and keeps the bounds it
// last had.
TEST(BorderLayout, ANewOccupantReplacesTheOldOneWhichStaysWhereItWas)
{
    auto border = util::adopt(new ui::BorderLayout());
    Fixture fixture(border.get(), ui::Insets(0, 0, 0, 0), 100, 100, {});
    auto first = util::adopt(new ProbeComponent("first"));
    auto second = util::adopt(new ProbeComponent("second"));
    auto centre = util::adopt(new ProbeComponent("centre"));
    auto ui = util::adopt(new qorvtest::SizedUi(ui::Dimension(10, 10), ui::Dimension(0, 0), UNBOUNDED));
    first->setUi(ui.get());
    second->setUi(ui.get());
    centre->setUi(ui.get());
    const ui::BorderLayoutLocation north = ui::BORDER_LAYOUT_LOCATION_NORTH;
    fixture.container->add(first.get(), &north);
    EXPECT_EQ(3, first->getRefCount());
    fixture.layOut();
    EXPECT_EQ(ui::Rectangle(0, 0, 100, 10), first->getBounds());

    fixture.container->add(second.get(), &north);
    EXPECT_EQ(2, first->getRefCount());
    EXPECT_EQ(3, second->getRefCount());
    // After the resize only the current occupant is laid out. The old one keeps its 100-wide
    // bounds.
    fixture.container->setBounds(0, 0, 60, 60);
    fixture.layOut();
    EXPECT_EQ(ui::Rectangle(0, 0, 100, 10), first->getBounds());
    EXPECT_EQ(ui::Rectangle(0, 0, 60, 10), second->getBounds());

    // Adding the occupant again changes nothing; null constraints mean the
    // centre.
    border->addLayoutComponent(*second, ui::BORDER_LAYOUT_LOCATION_NORTH);
    // Re-adding the current occupant to its own location takes no extra reference.
    EXPECT_EQ(3, second->getRefCount());
    fixture.container->add(centre.get(), nullptr);
    fixture.layOut();
    // The null-constraint child lies below the north and its gap: y is 10 + 6 = 16, and the height
    // is 60 - 16 = 44.
    EXPECT_EQ(ui::Rectangle(0, 16, 60, 44), centre->getBounds());

    // Removing a component that is in no location changes nothing.
    border->removeLayoutComponent(*first);
    EXPECT_EQ(2, first->getRefCount());
    // The centre is in a location, so its removal does release the layout's reference, taking the
    // count from 3 to 2.
    border->removeLayoutComponent(*centre);
    EXPECT_EQ(2, centre->getRefCount());
}

// The requested size is first capped by the maximum and then raised to the minimum, so the minimum
// wins when the two conflict. In the fourth row, width 40 is capped to 30 and raised to 50. In the
// last row, a maximum of 30.9 yields 30.
TEST(BorderLayout, SetSizeClampsToMaximumThenMinimum)
{
    struct Case {
        ui::Dimension minimum;
        ui::Dimension maximum;
        int width;
        int height;
        ui::Dimension expected;
    };
    const Case cases[] = {
        {ui::Dimension(0, 0), ui::Dimension(100, 100), 40, 50, ui::Dimension(40, 50)},
        {ui::Dimension(0, 0), ui::Dimension(30, 20), 40, 50, ui::Dimension(30, 20)},
        {ui::Dimension(45, 55), ui::Dimension(100, 100), 40, 50, ui::Dimension(45, 55)},
        {ui::Dimension(50, 0), ui::Dimension(30, 100), 40, 50, ui::Dimension(50, 50)},
        {ui::Dimension(0, 0), ui::Dimension(30.9, 100), 40, 50, ui::Dimension(30, 50)},
    };
    for (const Case& c : cases) {
        auto component = util::adopt(new ProbeComponent("c"));
        auto ui = util::adopt(new qorvtest::SizedUi(ui::Dimension(1, 1), c.minimum, c.maximum));
        component->setUi(ui.get());
        ui::BorderLayout::setSize(*component, c.width, c.height);
        EXPECT_EQ(c.expected, component->getSize());
    }
}

// The insets come from the constructor alone, so a plain component and a container get the same
// ones. The border reports itself as not opaque.
TEST(EmptyBorder, GivesItsInsetsToAnyComponent)
{
    auto border = util::adopt(new ui::EmptyBorder(1, 2, 3, 4));
    auto fromInsets = util::adopt(new ui::EmptyBorder(ui::Insets(4, 3, 2, 1)));
    auto a = util::adopt(new ProbeComponent("a"));
    auto b = util::adopt(new ProbeContainer("b"));
    EXPECT_EQ(ui::Insets(1, 2, 3, 4), border->getBorderInsets(*a));
    EXPECT_EQ(ui::Insets(1, 2, 3, 4), border->getBorderInsets(*b));
    EXPECT_EQ(ui::Insets(4, 3, 2, 1), fromInsets->getBorderInsets(*a));
    EXPECT_FALSE(border->isBorderOpaque());
}

// A new ProbeContainer already has a FlowLayout. Changing its gaps or alignment triggers no
// revalidate or repaint on the container, so any new layout has to be requested separately.
TEST(Layouts, GapSettersChangeTheValueOnly)
{
    auto container = util::adopt(new ProbeContainer("c"));
    ui::FlowLayout* flow = dynamic_cast<ui::FlowLayout*>(container->getLayout());
    ASSERT_NE(nullptr, flow);
    const int revalidates = container->revalidates;
    const int repaints = container->repaints;
    flow->setHorizontalGap(0);
    flow->setVerticalGap(9);
    flow->setAlignment(ui::ALIGN_HORIZONTAL_RIGHT);
    EXPECT_EQ(0, flow->getHorizontalGap());
    EXPECT_EQ(9, flow->getVerticalGap());
    EXPECT_EQ(ui::ALIGN_HORIZONTAL_RIGHT, flow->getAlignment());
    EXPECT_EQ(revalidates, container->revalidates);
    EXPECT_EQ(repaints, container->repaints);
    auto border = util::adopt(new ui::BorderLayout());
    border->setHorizontalGap(1);
    border->setVerticalGap(2);
    EXPECT_EQ(1, border->getHorizontalGap());
    EXPECT_EQ(2, border->getVerticalGap());
}

// A counting child of each container kind: how often each of its sizes
// was asked.
struct Counted {
    util::Ref<ProbeComponent> component;
    util::Ref<qorvtest::SizedUi> ui;
};

// Every counted child has the same sizes: it prefers 40 x 20, has no minimum and is unbounded.
Counted counted()
{
    Counted c{util::adopt(new ProbeComponent("counted")),
              util::adopt(new qorvtest::SizedUi(ui::Dimension(40, 20), ui::Dimension(0, 0), UNBOUNDED))};
    c.component->setUi(c.ui.get());
    return c;
}

// A question to a container about its size asks each component below it
// for each of its sizes at most once, and so does its layout's pass: a
// child that is a container answers from its whole subtree, so a layout
// that asked twice would double the cost at every level of a nesting.
TEST(Layouts, EachQuestionAsksEachComponentOnce)
{
    const qorvtest::ToolkitScope toolkit;
    // Wraps a plain container setup. The layout is adopted once and shared through the capture by
    // every call of the returned maker, and each case calls its maker only once.
    const auto in_layout = [](ui::LayoutManager* made) {
        return [layout = util::adopt(made)](const std::vector<Counted>& children) {
            const auto container = util::adopt(new ProbeContainer("container"));
            container->setLayout(layout.get());
            for (const Counted& c : children) {
                container->add(c.component.get(), nullptr);
            }
            return util::Ref<ui::Container>(container);
        };
    };
    const struct {
        const char* name;
        std::function<util::Ref<ui::Container>(const std::vector<Counted>&)> make;
    } cases[] = {
        // In 100 pixels the third child ends the first line and begins the
        // second.
        {"flow", in_layout(new ui::FlowLayout())},
        {"box along x", in_layout(new ui::BoxLayout(ui::AXIS_X, 0.5))},
        {"box along y", in_layout(new ui::BoxLayout(ui::AXIS_Y, 0.5))},
        {"absolute", in_layout(new ui::AbsoluteLayout())},
        {"border",
         [](const std::vector<Counted>& children) {
             const auto container = util::adopt(new ProbeContainer("container"));
             container->setLayout(util::adopt(new ui::BorderLayout()).get());
             // The five children fill the five locations in the order of BORDER_LAYOUT_LOCATION.
             for (unsigned int i = 0; i < children.size(); ++i) {
                 container->add(children[i].component.get(), &ui::BORDER_LAYOUT_LOCATION[i]);
             }
             return util::Ref<ui::Container>(container);
         }},
        {"panel",
         [](const std::vector<Counted>& children) {
             const auto panel = util::adopt(new ui::Panel());
             for (const Counted& c : children) {
                 panel->add(c.component.get(), nullptr);
             }
             return util::Ref<ui::Container>(panel);
         }},
        // The main view, the two headers' views and a corner; the bars show
        // as needed, which the view's size decides.
        {"scroll pane",
         [](const std::vector<Counted>& children) {
             const auto pane = util::adopt(new ui::ScrollPane());
             // Only the first four children are placed; the fifth is counted without being asked
             // anything. The viewport case below uses only the first child.
             pane->setViewportView(children[0].component.get());
             pane->setRowHeaderView(children[1].component.get());
             pane->setColumnHeaderView(children[2].component.get());
             pane->setCorner(ui::SCROLL_PANE_CORNER_TOP_LEFT, children[3].component.get());
             return util::Ref<ui::Container>(pane);
         }},
        {"viewport",
         [](const std::vector<Counted>& children) {
             return util::Ref<ui::Container>(util::adopt(new ui::Viewport(children[0].component.get())));
         }},
        {"tabbed pane",
         [](const std::vector<Counted>& children) {
             const auto pane = util::adopt(new ui::TabbedPane());
             for (const Counted& c : children) {
                 pane->add(c.component.get(), "tab");
             }
             return util::Ref<ui::Container>(pane);
         }},
        // Popups in the layered pane, which the root pane's layout sizes.
        {"root pane",
         [](const std::vector<Counted>& children) {
             const auto root = util::adopt(new ui::RootPane());
             const int layer = ui::LayeredPane::POPUP_LAYER;
             for (const Counted& c : children) {
                 root->getLayeredPane()->add(c.component.get(), &layer);
             }
             return util::Ref<ui::Container>(root);
         }},
        {"layered pane",
         [](const std::vector<Counted>& children) {
             const auto pane = util::adopt(new ui::LayeredPane());
             for (const Counted& c : children) {
                 pane->add(c.component.get(), nullptr);
             }
             return util::Ref<ui::Container>(pane);
         }},
    };
    for (const auto& c : cases) {
        std::vector<Counted> children;
        // Five children, so that at 40 wide each, the flow case has more than one line in its
        // 100-pixel width.
        for (int i = 0; i < 5; ++i) {
            children.push_back(counted());
        }
        const util::Ref<ui::Container> container = c.make(children);
        container->setBounds(0, 0, 100, 50);
        // Every size of every child may be asked at most once per question. The counts are then
        // cleared, so the next question is judged on its own.
        const auto expect_once = [&](const char* question) {
            for (unsigned int i = 0; i < children.size(); ++i) {
                const qorvtest::SizedUi& ui = *children[i].ui;
                EXPECT_LE(ui.preferredAsked, 1) << c.name << ", " << question << ": child " << i << "'s preferred size";
                EXPECT_LE(ui.minimumAsked, 1) << c.name << ", " << question << ": child " << i << "'s minimum size";
                EXPECT_LE(ui.maximumAsked, 1) << c.name << ", " << question << ": child " << i << "'s maximum size";
                ui.clearCounts();
            }
        };
        // The first passes settle the scroll pane: the room its bars take
        // depends on the size the pass before gave the viewport, and each
        // change of that size has the pane ask the view again for its bars.
        for (int pass = 0; pass < 4; ++pass) {
            // A container whose getLayout returns null is not laid out.
            if (ui::LayoutManager* layout = container->getLayout()) {
                layout->layoutContainer(*container);
            }
        }
        // Only the settled state is judged: the settling passes may ask more than once.
        for (const Counted& child : children) {
            child.ui->clearCounts();
        }
        container->getPreferredSize();
        expect_once("preferred size");
        container->getMinimumSize();
        expect_once("minimum size");
        container->getMaximumSize();
        expect_once("maximum size");
        if (ui::LayoutManager* layout = container->getLayout()) {
            layout->layoutContainer(*container);
        }
        expect_once("layout");
    }
}

// Sizes and borders that scripts set may lie anywhere in int's range, and
// the layouts' sums beyond it: what a child is given saturates at int's
// bounds, and a preferred size sums in doubles. Each row shows its sum in
// any build (the sanitizer build checks besides that nothing overflows on
// the way).
TEST(Layouts, SizesAndPositionsSaturateAtIntsBounds)
{
    // 1e10 lies well beyond int's range in both directions of a dimension.
    const ui::Dimension huge(1e10, 1e10);
    const ChildSpec unbounded = {ui::Dimension(10, 10), ui::Dimension(0, 0), huge, true};
    const ChildSpec stubborn = {ui::Dimension(10, 10), huge, huge, true};
    const ChildSpec tallest = {ui::Dimension(10, 10), ui::Dimension(0, 1e10), huge, true};
    // As wide as int allows, so a gap after it already runs past INT_MAX.
    const ChildSpec widest = {ui::Dimension(INT_MAX, 10), ui::Dimension(0, 0), huge, true};
    // Its constraint places it in the north, so the centre child after it is pushed below a height
    // beyond int.
    const ChildSpec tallNorth = {ui::Dimension(10, 1e10), ui::Dimension(0, 0), huge, true,
                                 &ui::BORDER_LAYOUT_LOCATION[ui::BORDER_LAYOUT_LOCATION_NORTH]};
    const auto left_flow = [] {
        ui::FlowLayout* flow = new ui::FlowLayout();
        flow->setAlignment(ui::ALIGN_HORIZONTAL_LEFT);
        return static_cast<ui::LayoutManager*>(flow);
    };
    const auto flow = [] { return static_cast<ui::LayoutManager*>(new ui::FlowLayout()); };
    const auto box_x = [] { return static_cast<ui::LayoutManager*>(new ui::BoxLayout(ui::AXIS_X, 0.0)); };
    const auto box_y = [] { return static_cast<ui::LayoutManager*>(new ui::BoxLayout(ui::AXIS_Y, 0.0)); };
    const auto absolute = [] { return static_cast<ui::LayoutManager*>(new ui::AbsoluteLayout()); };
    const auto border = [] { return static_cast<ui::LayoutManager*>(new ui::BorderLayout()); };
    const auto root = [] { return static_cast<ui::LayoutManager*>(new ui::RootLayout()); };
    const auto tabs = [] { return static_cast<ui::LayoutManager*>(new ui::TabbedPaneLayout()); };
    // A null container has the Fixture make a ProbeContainer. The other two makers give panes that
    // bring their own children, which the layout under test then places.
    const auto plain = []() -> ui::Container* { return nullptr; };
    const auto root_pane = []() -> ui::Container* { return new ui::RootPane(); };
    const auto tabbed_pane = []() -> ui::Container* { return new ui::TabbedPane(); };
    const struct {
        const char* name;
        ui::LayoutManager* (*layout)();
        ui::Container* (*container)();
        ui::Insets insets;
        double width;
        double height;
        std::vector<ChildSpec> children;
        // Expected bounds as Rectangles, compared with ==, because huge values do not survive the
        // stream formatting that describe uses. In "box along x beyond int", the third child's x
        // of 2e9 + 2e9 saturates to INT_MAX. In "absolute beyond int", 1e10 and -1e10 become
        // INT_MAX and INT_MIN.
        std::vector<ui::Rectangle> bounds;
        // The container's preferred size, where the row shows it.
        std::optional<ui::Dimension> preferred;
    } cases[] = {
        // The width left inside the insets is below int's range: no second
        // child fits beside the first.
        {"flow in a width of INT_MIN", left_flow, plain, ui::Insets(5, 5, 5, 5), INT_MIN, 50,
         {child(10, 10), child(10, 10)}, {ui::Rectangle(5, 5, 10, 10), ui::Rectangle(5, 21, 10, 10)}, {}},
        {"flow of a child wider than int", flow, plain, ui::Insets(0, 0, 0, 0), 100, 50, {child(1e10, 10)},
         {ui::Rectangle(INT_MIN, 0, INT_MAX, 10)}, {}},
        // Insets of INT_MIN leave 3 * 2^31 - 1 for the line: x runs from
        // INT_MIN past each INT_MAX wide child and its gap of 6, beyond int
        // before the third.
        {"flow running beyond int", left_flow, plain, ui::Insets(0, INT_MIN, 0, INT_MIN), INT_MAX, 50,
         {widest, widest, child(10, 10)},
         {ui::Rectangle(INT_MIN, 0, INT_MAX, 10), ui::Rectangle(5, 0, INT_MAX, 10), ui::Rectangle(INT_MAX, 0, 10, 10)},
         {}},
        {"box along x beyond int", box_x, plain, ui::Insets(0, 0, 0, 0), 100, 50,
         {child(2e9, 10), child(2e9, 10), child(2e9, 10)},
         {ui::Rectangle(0, 0, 2e9, 50), ui::Rectangle(2e9, 0, 2e9, 50), ui::Rectangle(INT_MAX, 0, 2e9, 50)}, {}},
        {"box along x of a child taller than int", box_x, plain, ui::Insets(0, 0, 0, 0), 100, 50, {tallest},
         {ui::Rectangle(0, 0, 10, INT_MAX)}, {}},
        // The insets sum to -2^32 across and along: the height left inside
        // them is 50 + 2^32, the preferred size 10 - 2^32 each way.
        {"box along x inside insets of INT_MIN", box_x, plain, ui::Insets(INT_MIN, INT_MIN, INT_MIN, INT_MIN), 100,
         50, {unbounded}, {ui::Rectangle(INT_MIN, INT_MIN, 10, INT_MAX)},
         ui::Dimension(10.0 - 4294967296.0, 10.0 - 4294967296.0)},
        {"box along y in a width of INT_MIN", box_y, plain, ui::Insets(5, 5, 5, 5), INT_MIN, 50, {child(10, 10)},
         {ui::Rectangle(5, 5, 0, 10)}, {}},
        {"absolute beyond int", absolute, plain, ui::Insets(0, 0, 0, 0), 100, 50, {child(1e10, -1e10)},
         {ui::Rectangle(0, 0, INT_MAX, INT_MIN)}, {}},
        // The centre spans the width plus the negative insets.
        {"border in a width of INT_MAX", border, plain, ui::Insets(-10, -10, -10, -10), INT_MAX, 50, {unbounded},
         {ui::Rectangle(0, -10, INT_MAX, 70)}, {}},
        // Centred in 100 x 50: (100 - INT_MAX) / 2, (50 - INT_MAX) / 2.
        {"border of a minimum beyond int", border, plain, ui::Insets(0, 0, 0, 0), 100, 50, {stubborn},
         {ui::Rectangle(-1073741773, -1073741798, INT_MAX, INT_MAX)}, {}},
        // The centre starts below the north and its gap, at INT_MAX + 6:
        // the height left is -(INT_MAX - 44), so it gets none and lies at its
        // start plus half of that.
        {"border below a north taller than int", border, plain, ui::Insets(0, 0, 0, 0), 100, 50, {tallNorth, unbounded},
         {ui::Rectangle(0, 0, 100, INT_MAX), ui::Rectangle(0, 2147483653.0 - 1073741801, 100, 0)}, {}},
        // The glass and layered panes span the width plus the negative
        // insets.
        {"root pane in a width of INT_MAX", root, root_pane, ui::Insets(0, -10, 0, -10), INT_MAX, 50, {},
         {ui::Rectangle(-10, 0, INT_MAX, 50), ui::Rectangle(-10, 0, INT_MAX, 50)}, {}},
        // Below the tab strip, 15 pixels high, the height of INT_MIN less
        // the strip.
        {"tabbed pane of a height of INT_MIN", tabs, tabbed_pane, ui::Insets(0, 0, 0, 0), 100, INT_MIN,
         {child(10, 10)}, {ui::Rectangle(0, 15, 100, INT_MIN)}, {}},
    };
    for (const auto& c : cases) {
        // The adopted layout's temporary reference lasts until the fixture has been built, which
        // gives the layout to the container.
        Fixture fixture(util::adopt(c.layout()).get(), c.insets, c.width, c.height, c.children, c.container());
        fixture.layOut();
        // For a pane the count includes the children the pane made itself, such as the root pane's
        // two panes, which the empty child list leaves alone.
        ASSERT_EQ(c.bounds.size(), fixture.container->getComponentCount()) << c.name;
        for (unsigned int i = 0; i < c.bounds.size(); ++i) {
            const ui::Rectangle bounds = fixture.container->getComponent(i)->getBounds();
            // Printed in fixed notation, so a failing bound near int's limits shows every digit.
            EXPECT_TRUE(c.bounds[i] == bounds) << c.name << ", child " << i << ": " << std::fixed << bounds.x << " "
                                               << bounds.y << " " << bounds.width << " " << bounds.height;
        }
        // Only the rows that name a preferred size check it.
        if (c.preferred) {
            const ui::Dimension preferred = fixture.container->getPreferredSize();
            EXPECT_TRUE(*c.preferred == preferred)
                << c.name << ", preferred: " << std::fixed << preferred.width << " " << preferred.height;
        }
    }
}

using LayoutDeathTest = ::testing::Test;

// Each setter and constructor checks its argument and stops with the failed condition as its
// message. The __count values are one past the last valid enum value, a gap must not be negative,
// and a box alignment must lie between 0 and 1 inclusive.
TEST_F(LayoutDeathTest, ContractViolationsStopTheProcess)
{
    auto flow = util::adopt(new ui::FlowLayout());
    EXPECT_DEATH(flow->setAlignment(ui::ALIGN_HORIZONTAL__count), "alignment < ALIGN_HORIZONTAL__count");
    EXPECT_DEATH(flow->setHorizontalGap(-1), "gap >= 0");
    EXPECT_DEATH(flow->setVerticalGap(-1), "gap >= 0");
    // EXPECT_DEATH runs the statement in a child process, so the BoxLayout these lines try to make
    // never exists in the test's own process.
    EXPECT_DEATH(new ui::BoxLayout(ui::AXIS__count, 0.0), "axis < AXIS__count");
    EXPECT_DEATH(new ui::BoxLayout(ui::AXIS_X, 1.5), "0.0 <= alignment && alignment <= 1.0");
    EXPECT_DEATH(new ui::BoxLayout(ui::AXIS_X, -0.1), "0.0 <= alignment && alignment <= 1.0");
    auto box = util::adopt(new ui::BoxLayout(ui::AXIS_X, 0.0));
    EXPECT_DEATH(box->setAxis(ui::AXIS__count), "axis < AXIS__count");
    EXPECT_DEATH(box->setAlignment(2.0), "0.0 <= alignment && alignment <= 1.0");
    auto border = util::adopt(new ui::BorderLayout());
    EXPECT_DEATH(border->setHorizontalGap(-1), "gap >= 0");
    EXPECT_DEATH(border->setVerticalGap(-6), "gap >= 0");
    auto c = util::adopt(new ProbeComponent("c"));
    const ui::BorderLayoutLocation beyond = ui::BORDER_LAYOUT_LOCATION__count;
    // A pointer to a location one past the last stops the process here instead of indexing beyond
    // the layout's locations.
    EXPECT_DEATH(border->addLayoutComponent(*c, &beyond),
                 "0 <= location && location < BORDER_LAYOUT_LOCATION__count");
}

}
