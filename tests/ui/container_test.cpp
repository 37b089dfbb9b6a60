/*
 * Tests for the container: child order and hit testing, the references that adding, removing and
 * layout managers hold, how layout managers receive children, size queries, painting with
 * clipping, dotted-name search and root and screen conversion, and process-stopping contract
 * checks. Each test builds its own tree of probes that log to a Journal or count repaints and
 * revalidates. It checks a RecordingGraphics, which records each drawing call as a string. A
 * handle from util::adopt holds the reference each object starts with, so the expected reference
 * counts below are one per extra holder.
 */
#include "support/componentprobes.h"
#include "support/recordinggraphics.h"

#include "ui/absolutelayout.h"
#include "ui/borderlayout.h"
#include "ui/componentsearch.h"
#include "ui/componentui.h"
#include "ui/container.h"
#include "ui/flowlayout.h"
#include "ui/initialize.h"
#include "ui/nativepanel.h"
#include "ui/repaintmanager.h"
#include "ui/utilities.h"
#include "util/ref.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using qorvtest::Journal;
using qorvtest::ProbeComponent;
using qorvtest::ProbeContainer;
using qorvtest::RecordingGraphics;

// Logs what a container hands its layout manager.
class LoggingLayout : public ui::AbsoluteLayout {
public:
    // The journal is held by reference and must outlive the layout; in the tests it is declared
    // before the container that keeps the layout alive.
    explicit LoggingLayout(Journal& journal)
        : m_journal(journal)
    {
    }
    // Only whether the constraints pointer is null is logged, not what it points to, so tests can
    // see when a container passes children on without their constraints.
    void addLayoutComponent(ui::Component& c, const void* constraints) override
    {
        m_journal.add(std::string("add ") + c.getName() + (constraints ? " with" : " null"));
    }
    // Entries are appended in call order, which lets a test check the order in which children are
    // removed.
    void removeLayoutComponent(const ui::Component& c) override
    {
        m_journal.add(std::string("remove ") + c.getName());
    }
    // Logs instead of placing children, so bounds set by a test are left alone when a layout runs.
    void layoutContainer(ui::Container&) const override { m_journal.add("layoutContainer"); }

private:
    Journal& m_journal;
};

// Index 0 comes first, so the result lists children from the top of the z-order down.
std::vector<std::string> names(const ui::Container& container)
{
    std::vector<std::string> result;
    for (unsigned int i = 0; i < container.getComponentCount(); ++i) {
        result.push_back(container.getComponent(i)->getName());
    }
    return result;
}

// A reference count of 1 on the flow layout means the container's own reference is the only one.
TEST(Container, StartsWithACentredFlowLayout)
{
    auto c = util::adopt(new ProbeContainer());
    ui::FlowLayout* flow = dynamic_cast<ui::FlowLayout*>(c->getLayout());
    ASSERT_NE(nullptr, flow);
    EXPECT_EQ(ui::ALIGN_HORIZONTAL_CENTER, flow->getAlignment());
    EXPECT_EQ(6, flow->getHorizontalGap());
    EXPECT_EQ(6, flow->getVerticalGap());
    EXPECT_EQ(1, flow->getRefCount());
    EXPECT_EQ(0u, c->getComponentCount());
}

TEST(Container, AddAtIndexZeroPutsTheChildOnTop)
{
    auto parent = util::adopt(new ProbeContainer("parent"));
    parent->setLayout(0);
    auto a = util::adopt(new ProbeComponent("a"));
    auto b = util::adopt(new ProbeComponent("b"));
    auto c = util::adopt(new ProbeComponent("c"));
    // Inserting at index 0 puts a child in front: a gives [a], b at 0 gives [b, a], and c at 2,
    // the current count, appends to give [b, a, c].
    parent->add(a.get(), 0, nullptr);
    parent->add(b.get(), 0, nullptr);
    parent->add(c.get(), 2, nullptr);
    EXPECT_EQ((std::vector<std::string>{"b", "a", "c"}), names(*parent));
    EXPECT_EQ(parent.get(), a->getParent());
    // Two references: the handle and the parent.
    EXPECT_EQ(2, a->getRefCount());
    parent->setBounds(0, 0, 20, 20);
    a->setBounds(0, 0, 10, 10);
    b->setBounds(0, 0, 10, 10);

    // b is hit first and painted last.
    EXPECT_EQ(b.get(), parent->findComponentAt(5, 5));
    // getComponentAt also returns b, because both children cover (5, 5) and b is at index 0.
    EXPECT_EQ(b.get(), parent->getComponentAt(5, 5));
    // A plain ComponentUi is shared by both children; the fills below show that it fills with each
    // child's background colour.
    auto ui = util::adopt(new ui::ComponentUi());
    a->setUi(ui.get());
    b->setUi(ui.get());
    a->setBackgroundColor(ui::Color(1.0f, 0.0f, 0.0f, 1.0f));
    b->setBackgroundColor(ui::Color(0.0f, 0.0f, 1.0f, 1.0f));
    RecordingGraphics g;
    // With recordState set, colour changes are recorded as well, so the loop can pair each fill
    // with the last setColor before it.
    g.recordState = true;
    parent->paint(g);
    // The colour in force at each fill.
    std::vector<std::string> fills;
    std::string color;
    for (const std::string& call : g.calls) {
        // The prefix compared includes the trailing space, nine characters.
        if (0 == call.compare(0, 9, "setColor ")) {
            color = call;
        } else if (0 == call.compare(0, 8, "fillRect")) {
            fills.push_back(color);
        }
    }
    // Red (a, index 1) is filled before blue (b, index 0): children paint from the back, so the
    // child that hit tests first ends up on top.
    EXPECT_EQ((std::vector<std::string>{"setColor 1 0 0 1", "setColor 0 0 1 1"}), fills);

    EXPECT_EQ(1u, parent->getComponentZOrder(*a));
    // Moving c to index 0 pushes the others back one place; moving it to 2 afterwards restores the
    // order.
    parent->setComponentZOrder(*c, 0);
    EXPECT_EQ((std::vector<std::string>{"c", "b", "a"}), names(*parent));
    parent->setComponentZOrder(*c, 2);
    EXPECT_EQ((std::vector<std::string>{"b", "a", "c"}), names(*parent));
}

TEST(Container, RemoveDeletesAChildWhoseLastReferenceItHeld)
{
    Journal journal;
    auto parent = util::adopt(new ProbeContainer("parent", &journal));
    ProbeComponent* child = new ProbeComponent("child", &journal);
    auto kept = util::adopt(new ProbeComponent("kept", &journal));
    // The two-argument add appends at the end.
    parent->add(child, nullptr);
    parent->add(kept.get(), nullptr);
    // Dropping the creation reference leaves the parent's as the only one, as the count of 1
    // confirms.
    util::release(child);
    EXPECT_EQ(1, child->getRefCount());
    const int revalidates = parent->revalidates;
    // The cast selects the remove overload that takes a component rather than an index.
    parent->remove(static_cast<ui::Component*>(child));
    EXPECT_EQ(std::vector<std::string>{"deleted child"}, journal.entries);
    // One removal triggers exactly one revalidate.
    EXPECT_EQ(revalidates + 1, parent->revalidates);
    EXPECT_EQ(std::vector<std::string>{"kept"}, names(*parent));

    // A border layout holding the child does not keep it alive either.
    auto border = util::adopt(new ui::BorderLayout());
    parent->setLayout(border.get());
    // The handle is dropped; the container's reference keeps the border layout alive.
    border.reset();
    auto south = util::adopt(new ProbeComponent("south", &journal));
    const ui::BorderLayoutLocation location = ui::BORDER_LAYOUT_LOCATION_SOUTH;
    parent->add(south.get(), &location);
    // Three references: the handle, the parent and the border layout, which keeps the child it was
    // given.
    EXPECT_EQ(3, south->getRefCount());
    south.reset();
    // kept is at index 0 and south was appended at 1; removing it also takes it out of the layout,
    // and the journal shows that both references are then gone.
    parent->remove(0u + 1u);
    EXPECT_EQ((std::vector<std::string>{"deleted child", "deleted south"}), journal.entries);

    // Destroying the container lets go of the children it held last.
    parent.reset();
    // kept survives because its handle still holds a reference.
    EXPECT_EQ((std::vector<std::string>{"deleted child", "deleted south", "deleted parent"}), journal.entries);
    // Destroying the container clears the remaining child's parent and gives back its reference,
    // leaving the handle's count of 1.
    EXPECT_EQ(nullptr, kept->getParent());
    EXPECT_EQ(1, kept->getRefCount());
}

// Two children give three revalidates: one per removal plus one more for removeAll itself.
TEST(Container, RemoveAllEmptiesFromTheBackAndRevalidatesOnceMore)
{
    Journal journal;
    auto parent = util::adopt(new ProbeContainer("parent"));
    auto layout = util::adopt(new LoggingLayout(journal));
    parent->setLayout(layout.get());
    layout.reset();
    auto a = util::adopt(new ProbeComponent("a"));
    auto b = util::adopt(new ProbeComponent("b"));
    parent->add(a.get(), nullptr);
    parent->add(b.get(), nullptr);
    // Drops the entries logged by the adds so that only removals are compared.
    journal.entries.clear();
    const int revalidates = parent->revalidates;
    parent->removeAll();
    EXPECT_EQ((std::vector<std::string>{"remove b", "remove a"}), journal.entries);
    EXPECT_EQ(revalidates + 3, parent->revalidates);
    EXPECT_EQ(nullptr, a->getParent());
}

TEST(Container, SetLayoutHandsEveryChildOverWithNullConstraints)
{
    Journal journal;
    auto parent = util::adopt(new ProbeContainer("parent"));
    auto first = util::adopt(new LoggingLayout(journal));
    parent->setLayout(first.get());
    auto a = util::adopt(new ProbeComponent("a"));
    auto b = util::adopt(new ProbeComponent("b"));
    const ui::BorderLayoutLocation north = ui::BORDER_LAYOUT_LOCATION_NORTH;
    parent->add(a.get(), &north);
    parent->add(b.get(), &north);
    EXPECT_EQ((std::vector<std::string>{"add a with", "add b with"}), journal.entries);

    journal.entries.clear();
    const int revalidates = parent->revalidates;
    // Setting the layout already in place does nothing: no child is removed or re-added.
    parent->setLayout(first.get());
    EXPECT_TRUE(journal.entries.empty());
    auto second = util::adopt(new LoggingLayout(journal));
    // The old layout loses each child in index order before the new one receives them, all with
    // null constraints, so the north constraint given at add is not passed on.
    parent->setLayout(second.get());
    EXPECT_EQ((std::vector<std::string>{"remove a", "remove b", "add a null", "add b null"}), journal.entries);
    // Count 1 on the old layout and 2 on the new show that the container released one and holds
    // the other.
    EXPECT_EQ(1, first->getRefCount());
    EXPECT_EQ(2, second->getRefCount());
    // Changing the layout does not revalidate.
    EXPECT_EQ(revalidates, parent->revalidates);
    first.reset();

    // A border layout put in afterwards takes each child into the centre in
    // turn and ends up laying out only the last.
    auto stretchy = util::adopt(new qorvtest::SizedUi(ui::Dimension(10, 10), ui::Dimension(0, 0),
                                                ui::Dimension(ui::Dimension::MAX_WIDTH, ui::Dimension::MAX_HEIGHT)));
    // Each child now prefers 10x10 and may shrink to 0x0 or grow to the maximum.
    a->setUi(stretchy.get());
    b->setUi(stretchy.get());
    stretchy.reset();
    auto border = util::adopt(new ui::BorderLayout());
    // Each child arrives with null constraints and goes to the centre, so b replaces a: a keeps 2
    // references (handle, parent) and b has 3 (handle, parent, layout).
    parent->setLayout(border.get());
    EXPECT_EQ(2, a->getRefCount());
    EXPECT_EQ(3, b->getRefCount());
    parent->setBounds(0, 0, 100, 50);
    border->layoutContainer(*parent);
    // a is no longer in the layout and is never placed; b, alone in the centre, fills the whole
    // 100x50.
    EXPECT_EQ(ui::Rectangle(0, 0, 0, 0), a->getBounds());
    EXPECT_EQ(ui::Rectangle(0, 0, 100, 50), b->getBounds());

    parent->setLayout(0);
    EXPECT_EQ(nullptr, parent->getLayout());
    // Removing the layout gives back its reference to b.
    EXPECT_EQ(2, b->getRefCount());
}

TEST(Container, SizesComeFromTheLayoutUnlessThePreferredSizeIsSet)
{
    auto parent = util::adopt(new ProbeContainer("parent"));
    auto a = util::adopt(new ProbeComponent("a"));
    a->setPreferredSize(20, 10);
    parent->add(a.get(), nullptr);
    // With the default flow layout and one child, preferred and minimum sizes are the child's
    // 20x10; the maximum is unbounded.
    EXPECT_EQ(ui::Dimension(20, 10), parent->getPreferredSize());
    EXPECT_EQ(ui::Dimension(20, 10), parent->getMinimumSize());
    EXPECT_EQ(ui::Dimension(ui::Dimension::MAX_WIDTH, ui::Dimension::MAX_HEIGHT), parent->getMaximumSize());
    // A set preferred size overrides the layout for the preferred size only; the minimum still
    // comes from the layout.
    parent->setPreferredSize(99, 98);
    EXPECT_EQ(ui::Dimension(99, 98), parent->getPreferredSize());
    EXPECT_EQ(ui::Dimension(20, 10), parent->getMinimumSize());
    parent->setLayout(0);
    parent->clearPreferredSize();
    // With no layout and no set size, both preferred and maximum come out as 0x0.
    EXPECT_EQ(ui::Dimension(0, 0), parent->getPreferredSize());
    EXPECT_EQ(ui::Dimension(0, 0), parent->getMaximumSize());
}

TEST(Container, FindComponentAtSkipsInvisibleChildrenAndDescends)
{
    auto root = util::adopt(new ProbeContainer("root"));
    root->setLayout(0);
    auto panel = util::adopt(new ProbeContainer("panel"));
    panel->setLayout(0);
    auto button = util::adopt(new ProbeComponent("button"));
    auto cover = util::adopt(new ProbeComponent("cover"));
    root->add(panel.get(), nullptr);
    // Index 0 puts the cover on top of the panel.
    root->add(cover.get(), 0, nullptr);
    panel->add(button.get(), nullptr);
    root->setBounds(0, 0, 200, 200);
    panel->setBounds(10, 20, 100, 100);
    button->setBounds(5, 5, 10, 10);
    cover->setBounds(0, 0, 50, 50);
    cover->setVisible(false);

    // (16, 26) minus the panel's (10, 20) is (6, 6) inside the panel, which falls in the button at
    // (5, 5, 10, 10).
    EXPECT_EQ(button.get(), root->findComponentAt(16, 26));
    // The cast calls the const overload; (15.5, 25.5) maps to (5.5, 5.5), still inside the button.
    EXPECT_EQ(button.get(), static_cast<const ProbeContainer*>(root.get())->findComponentAt(ui::Point(15.5, 25.5)));
    // An invisible child on top is skipped by the deep search only.
    EXPECT_EQ(cover.get(), root->getComponentAt(16, 26));
    // Inside the panel but off the button: the panel itself.
    EXPECT_EQ(panel.get(), root->findComponentAt(ui::Point(90, 90)));
    // Covered by no child: the container, even outside its own bounds.
    EXPECT_EQ(root.get(), root->findComponentAt(500, 500));
    // getComponentAt finds no child here and returns null, unlike the deep search.
    EXPECT_EQ(nullptr, root->getComponentAt(500, 500));
}

TEST(Container, PaintsChildrenClippedToTheirBoundsAndSkipsTheHiddenOnes)
{
    auto root = util::adopt(new ProbeContainer("root"));
    root->setLayout(0);
    auto ui = util::adopt(new ui::ComponentUi());
    auto inside = util::adopt(new ProbeComponent("inside"));
    auto partly = util::adopt(new ProbeComponent("partly"));
    auto outside = util::adopt(new ProbeComponent("outside"));
    auto hidden = util::adopt(new ProbeComponent("hidden"));
    auto nested = util::adopt(new ProbeContainer("nested"));
    nested->setLayout(0);
    auto deep = util::adopt(new ProbeComponent("deep"));
    for (ui::Component* c : std::vector<ui::Component*>{inside.get(), partly.get(), outside.get(), hidden.get(),
                                                        nested.get(), deep.get()}) {
        c->setUi(ui.get());
    }
    root->add(inside.get(), nullptr);
    root->add(partly.get(), nullptr);
    root->add(outside.get(), nullptr);
    root->add(hidden.get(), nullptr);
    root->add(nested.get(), nullptr);
    nested->add(deep.get(), nullptr);
    root->setBounds(0, 0, 100, 100);
    inside->setBounds(10, 10, 20, 20);
    partly->setBounds(90, 95, 20, 20);
    outside->setBounds(100, 0, 10, 10);
    hidden->setBounds(0, 0, 50, 50);
    hidden->setVisible(false);
    nested->setBounds(40, 40, 30, 30);
    // deep sits at (65, 35) in root coordinates, partly above nested's top edge at 40.
    deep->setBounds(25, -5, 10, 10);

    RecordingGraphics g;
    // The clip rectangle covers the root exactly, so children are cut to 0..100 on both axes.
    g.setClipBounds(0, 0, 100, 100);
    g.setClipEnabled(true);
    root->paintChildren(g);
    const std::vector<std::string> expected = {
        // From the last child to the first; the nested container's child is
        // clipped to both its own bounds and its parent's clip.
        "fillRect 0 0 30 30 at 40 40 clip 40 40 30 30",
        "fillRect 0 0 10 10 at 65 35 clip 65 40 5 5",
        "fillRect 0 0 20 20 at 90 95 clip 90 95 10 5",
        "fillRect 0 0 20 20 at 10 10 clip 10 10 20 20",
    };
    // The nested container fills 30x30; deep's (65, 35, 10, 10) meets nested's (40, 40, 30, 30) in
    // (65, 40, 5, 5); partly is cut from 20x20 to 10x5. outside starts at x = 100, so nothing of
    // it is painted, and hidden is skipped as invisible.
    EXPECT_EQ(expected, g.calls);
    // The clip, clip state and origin are back as they were before painting children.
    EXPECT_EQ(ui::Rectangle(0, 0, 100, 100), g.getClipBounds());
    EXPECT_TRUE(g.isClipEnabled());
    EXPECT_EQ(0, g.getOrigin().getX());

    // With clipping off the container's own bounds bound the children, and
    // clipping is off again afterwards.
    RecordingGraphics unclipped;
    // Shrinking the root to 35x35 leaves only inside, at 10..30, within its bounds.
    root->setBounds(0, 0, 35, 35);
    root->paintChildren(unclipped);
    EXPECT_EQ(std::vector<std::string>{"fillRect 0 0 20 20 at 10 10 clip 10 10 20 20"}, unclipped.calls);
    EXPECT_FALSE(unclipped.isClipEnabled());
}

TEST(Container, ChildrenPaintWithTheirOwnColourAndFont)
{
    struct TextUi : public ui::ComponentUi {
        void paint(ui::Graphics& g, const ui::Component&) const override { g.drawString("x", 0, 0); }
    };
    auto root = util::adopt(new ProbeContainer("root"));
    root->setLayout(0);
    auto label = util::adopt(new ProbeComponent("label"));
    auto ui = util::adopt(new TextUi());
    label->setUi(ui.get());
    label->setForegroundColor(ui::Color(0.0f, 1.0f, 0.0f, 1.0f));
    label->setFont(ui::Font("Serif", ui::FONT_STYLE_PLAIN, 20));
    root->add(label.get(), nullptr);
    label->setBounds(1, 2, 30, 30);
    RecordingGraphics g;
    g.setClipBounds(0, 0, 100, 100);
    g.setClipEnabled(true);
    g.recordState = true;
    // Colour and font calls recorded before the first drawString show what the label painted with.
    root->paintChildren(g);
    std::vector<std::string> beforeText;
    for (const std::string& call : g.calls) {
        if (0 == call.compare(0, 10, "drawString")) {
            break;
        }
        if (0 == call.compare(0, 8, "setColor") || 0 == call.compare(0, 7, "setFont")) {
            beforeText.push_back(call);
        }
    }
    // The container sets the child's own foreground colour and font before the child's UI draws.
    EXPECT_EQ((std::vector<std::string>{"setColor 0 1 0 1", "setFont Serif 20"}), beforeText);
}

TEST(ComponentSearch, FindsComponentsByDottedNames)
{
    auto root = util::adopt(new ProbeContainer("root"));
    auto panel = util::adopt(new ProbeContainer("panel"));
    auto twin = util::adopt(new ProbeContainer("panel"));
    auto button = util::adopt(new ProbeComponent("button"));
    auto other = util::adopt(new ProbeComponent("button"));
    root->add(panel.get(), nullptr);
    root->add(twin.get(), nullptr);
    panel->add(button.get(), nullptr);
    twin->add(other.get(), nullptr);
    ui::ComponentSearch search(root.get());
    // The search holds a reference to its root.
    EXPECT_EQ(2, root->getRefCount());
    EXPECT_EQ(root.get(), search.getRootComponent());
    EXPECT_EQ('.', ui::ComponentSearch::NAMESPACE_SEPARATOR);

    struct Case {
        const char* path;
        ui::Component* expected;
    };
    // Paths are split at dots and empty segments are ignored; the first segment must name the
    // root, and names compare case-sensitively. Of the two children named panel, the first in
    // child order is found, so the path leads to button, not other.
    const Case cases[] = {
        {"root.panel.button", button.get()},
        {"root..panel.button", button.get()},
        {".root.panel.button.", button.get()},
        {"root.panel", panel.get()},
        {"root", root.get()},
        {"other.panel", nullptr},
        {"root.missing", nullptr},
        {"root.panel.button.deeper", nullptr},
        {"root.Panel", nullptr},
        {"", nullptr},
        {"...", nullptr},
        {nullptr, nullptr},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.expected, search.findComponent(c.path)) << (c.path ? c.path : "null");
    }

    // A search with no root finds nothing.
    ui::ComponentSearch empty(0);
    EXPECT_EQ(nullptr, empty.findComponent("root"));
    auto unnamed = util::adopt(new ProbeComponent(""));
    ui::ComponentSearch unnamedSearch(unnamed.get());
    // An empty name cannot be found: neither path has any non-empty segment.
    EXPECT_EQ(nullptr, unnamedSearch.findComponent(""));
    EXPECT_EQ(nullptr, unnamedSearch.findComponent("."));
}

TEST(Utilities, RootAndScreenConversion)
{
    auto root = util::adopt(new ProbeContainer("root"));
    root->setLayout(0);
    auto leaf = util::adopt(new ProbeComponent("leaf"));
    root->add(leaf.get(), nullptr);
    leaf->setBounds(3, 4, 1, 1);
    // getRoot climbs to the topmost ancestor and returns a root unchanged.
    EXPECT_EQ(root.get(), &ui::Utilities::getRoot(*leaf));
    EXPECT_EQ(root.get(), &ui::Utilities::getRoot(static_cast<const ui::Component&>(*root)));
    // Not shown in a native panel: no screen position.
    const ui::Point none = ui::Utilities::convertPointToScreen(ui::Point(1, 1), *leaf);
    EXPECT_EQ(0.0, none.x);
    EXPECT_EQ(0.0, none.y);
    // Outside a native panel both conversions give (0, 0).
    EXPECT_EQ(0.0, ui::Utilities::convertPointFromScreen(ui::Point(1, 1), *leaf).x);

    // Shown in a panel without a window: the panel's screen origin is
    // unknown (0, 0) and the offsets of the chain below it are taken off.
    auto panel = qorvtest::make_native_panel();
    panel->setLayout(0);
    panel->add(root.get(), nullptr);
    root->setBounds(10, 20, 100, 100);
    // The leaf's offsets below the panel add up to (10 + 3, 20 + 4) = (13, 24), and the expected
    // result is their negation.
    const ui::Point local = ui::Utilities::convertPointFromScreen(ui::Point(50, 50), *leaf);
    EXPECT_EQ(-13.0, local.x);
    EXPECT_EQ(-24.0, local.y);
    EXPECT_EQ(0.0, ui::Utilities::convertPointToScreen(ui::Point(1, 1), *leaf).x);
}

using ContainerDeathTest = ::testing::Test;

// googletest runs suites named with the DeathTest suffix before others. Each call below breaks a
// precondition and must stop the process with a message naming the failed check.
TEST_F(ContainerDeathTest, ContractViolationsStopTheProcess)
{
    auto parent = util::adopt(new ProbeContainer("parent"));
    auto other = util::adopt(new ProbeContainer("other"));
    auto child = util::adopt(new ProbeComponent("child"));
    auto stranger = util::adopt(new ProbeComponent("stranger"));
    parent->add(child.get(), nullptr);
    EXPECT_DEATH(parent->add(0, nullptr), "0 != component");
    // child already has a parent, so another container may not take it.
    EXPECT_DEATH(other->add(child.get(), nullptr), "0 == component->getParent");
    // With one child the largest valid insertion index is 1.
    EXPECT_DEATH(parent->add(stranger.get(), 2, nullptr), "index <= static_cast<unsigned int>");
    EXPECT_DEATH(parent->remove(1u), "componentNo < static_cast<unsigned int>");
    // Removing by pointer looks up the child's z-order first, so a non-child fails that lookup's
    // check.
    EXPECT_DEATH(parent->remove(static_cast<ui::Component*>(stranger.get())),
                 "\\(itor != m_components.end\\(\\)\\), function getComponentZOrder");
    EXPECT_DEATH(parent->getComponentZOrder(*stranger), "\\(itor != m_components.end\\(\\)\\), function getComponentZOrder");
    // With one child, 0 is the only valid z-order index.
    EXPECT_DEATH(parent->setComponentZOrder(*child, 1), "index < getComponentCount");
    EXPECT_DEATH(parent->getComponent(1), "\\(index < static_cast<unsigned int>\\(m_components.size\\(\\)\\)\\), function getComponent");
}

}
