#include "componenttesting.h"
#include "recordinggraphics.h"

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

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using test::Journal;
using test::ProbeComponent;
using test::ProbeContainer;
using test::RecordingGraphics;

// Logs what a container hands its layout manager.
class LoggingLayout : public ui::AbsoluteLayout {
public:
    explicit LoggingLayout(Journal& journal)
        : m_journal(journal)
    {
    }
    void addLayoutComponent(ui::Component& c, const void* constraints) override
    {
        m_journal.add(std::string("add ") + c.getName() + (constraints ? " with" : " null"));
    }
    void removeLayoutComponent(const ui::Component& c) override
    {
        m_journal.add(std::string("remove ") + c.getName());
    }
    void layoutContainer(ui::Container&) const override { m_journal.add("layoutContainer"); }

private:
    Journal& m_journal;
};

std::vector<std::string> names(const ui::Container& container)
{
    std::vector<std::string> result;
    for (unsigned int i = 0; i < container.getComponentCount(); ++i) {
        result.push_back(container.getComponent(i)->getName());
    }
    return result;
}

TEST(Container, StartsWithACentredFlowLayout)
{
    ProbeContainer* c = new ProbeContainer();
    ui::FlowLayout* flow = dynamic_cast<ui::FlowLayout*>(c->getLayout());
    ASSERT_NE(nullptr, flow);
    EXPECT_EQ(ui::ALIGN_HORIZONTAL_CENTER, flow->getAlignment());
    EXPECT_EQ(6, flow->getHorizontalGap());
    EXPECT_EQ(6, flow->getVerticalGap());
    EXPECT_EQ(1, flow->getRefCount());
    EXPECT_EQ(0u, c->getComponentCount());
    util::release(c);
}

TEST(Container, AddAtIndexZeroPutsTheChildOnTop)
{
    ProbeContainer* parent = new ProbeContainer("parent");
    parent->setLayout(0);
    ProbeComponent* a = new ProbeComponent("a");
    ProbeComponent* b = new ProbeComponent("b");
    ProbeComponent* c = new ProbeComponent("c");
    parent->add(a, 0, nullptr);
    parent->add(b, 0, nullptr);
    parent->add(c, 2, nullptr);
    EXPECT_EQ((std::vector<std::string>{"b", "a", "c"}), names(*parent));
    EXPECT_EQ(parent, a->getParent());
    EXPECT_EQ(2, a->getRefCount());
    parent->setBounds(0, 0, 20, 20);
    a->setBounds(0, 0, 10, 10);
    b->setBounds(0, 0, 10, 10);

    // b is hit first and painted last.
    EXPECT_EQ(b, parent->findComponentAt(5, 5));
    EXPECT_EQ(b, parent->getComponentAt(5, 5));
    ui::ComponentUi* ui = new ui::ComponentUi();
    a->setUi(ui);
    b->setUi(ui);
    a->setBackgroundColor(ui::Color(1.0f, 0.0f, 0.0f, 1.0f));
    b->setBackgroundColor(ui::Color(0.0f, 0.0f, 1.0f, 1.0f));
    RecordingGraphics g;
    g.recordState = true;
    parent->paint(g);
    // The colour in force at each fill.
    std::vector<std::string> fills;
    std::string color;
    for (const std::string& call : g.calls) {
        if (0 == call.compare(0, 9, "setColor ")) {
            color = call;
        } else if (0 == call.compare(0, 8, "fillRect")) {
            fills.push_back(color);
        }
    }
    EXPECT_EQ((std::vector<std::string>{"setColor 1 0 0 1", "setColor 0 0 1 1"}), fills);

    EXPECT_EQ(1u, parent->getComponentZOrder(*a));
    parent->setComponentZOrder(*c, 0);
    EXPECT_EQ((std::vector<std::string>{"c", "b", "a"}), names(*parent));
    parent->setComponentZOrder(*c, 2);
    EXPECT_EQ((std::vector<std::string>{"b", "a", "c"}), names(*parent));

    util::release(ui);
    util::release(a);
    util::release(b);
    util::release(c);
    util::release(parent);
}

TEST(Container, RemoveDeletesAChildWhoseLastReferenceItHeld)
{
    Journal journal;
    ProbeContainer* parent = new ProbeContainer("parent", &journal);
    ProbeComponent* child = new ProbeComponent("child", &journal);
    ProbeComponent* kept = new ProbeComponent("kept", &journal);
    parent->add(child, nullptr);
    parent->add(kept, nullptr);
    util::release(child);
    EXPECT_EQ(1, child->getRefCount());
    const int revalidates = parent->revalidates;
    parent->remove(static_cast<ui::Component*>(child));
    EXPECT_EQ(std::vector<std::string>{"deleted child"}, journal.entries);
    EXPECT_EQ(revalidates + 1, parent->revalidates);
    EXPECT_EQ(std::vector<std::string>{"kept"}, names(*parent));

    // A border layout holding the child does not keep it alive either.
    ui::BorderLayout* border = new ui::BorderLayout();
    parent->setLayout(border);
    util::release(border);
    ProbeComponent* south = new ProbeComponent("south", &journal);
    const ui::BorderLayoutLocation location = ui::BORDER_LAYOUT_LOCATION_SOUTH;
    parent->add(south, &location);
    EXPECT_EQ(3, south->getRefCount());
    util::release(south);
    parent->remove(0u + 1u);
    EXPECT_EQ((std::vector<std::string>{"deleted child", "deleted south"}), journal.entries);

    // Destroying the container lets go of the children it held last.
    util::release(parent);
    EXPECT_EQ((std::vector<std::string>{"deleted child", "deleted south", "deleted parent"}), journal.entries);
    EXPECT_EQ(nullptr, kept->getParent());
    EXPECT_EQ(1, kept->getRefCount());
    util::release(kept);
}

TEST(Container, RemoveAllEmptiesFromTheBackAndRevalidatesOnceMore)
{
    Journal journal;
    ProbeContainer* parent = new ProbeContainer("parent");
    LoggingLayout* layout = new LoggingLayout(journal);
    parent->setLayout(layout);
    util::release(layout);
    ProbeComponent* a = new ProbeComponent("a");
    ProbeComponent* b = new ProbeComponent("b");
    parent->add(a, nullptr);
    parent->add(b, nullptr);
    journal.entries.clear();
    const int revalidates = parent->revalidates;
    parent->removeAll();
    EXPECT_EQ((std::vector<std::string>{"remove b", "remove a"}), journal.entries);
    EXPECT_EQ(revalidates + 3, parent->revalidates);
    EXPECT_EQ(nullptr, a->getParent());
    util::release(a);
    util::release(b);
    util::release(parent);
}

TEST(Container, SetLayoutHandsEveryChildOverWithNullConstraints)
{
    Journal journal;
    ProbeContainer* parent = new ProbeContainer("parent");
    LoggingLayout* first = new LoggingLayout(journal);
    parent->setLayout(first);
    ProbeComponent* a = new ProbeComponent("a");
    ProbeComponent* b = new ProbeComponent("b");
    const ui::BorderLayoutLocation north = ui::BORDER_LAYOUT_LOCATION_NORTH;
    parent->add(a, &north);
    parent->add(b, &north);
    EXPECT_EQ((std::vector<std::string>{"add a with", "add b with"}), journal.entries);

    journal.entries.clear();
    const int revalidates = parent->revalidates;
    parent->setLayout(first);
    EXPECT_TRUE(journal.entries.empty());
    LoggingLayout* second = new LoggingLayout(journal);
    parent->setLayout(second);
    EXPECT_EQ((std::vector<std::string>{"remove a", "remove b", "add a null", "add b null"}), journal.entries);
    EXPECT_EQ(1, first->getRefCount());
    EXPECT_EQ(2, second->getRefCount());
    EXPECT_EQ(revalidates, parent->revalidates);
    util::release(first);

    // A border layout put in afterwards takes each child into the centre in
    // turn and ends up laying out only the last.
    test::SizedUi* stretchy = new test::SizedUi(ui::Dimension(10, 10), ui::Dimension(0, 0),
                                                ui::Dimension(ui::Dimension::MAX_WIDTH, ui::Dimension::MAX_HEIGHT));
    a->setUi(stretchy);
    b->setUi(stretchy);
    util::release(stretchy);
    ui::BorderLayout* border = new ui::BorderLayout();
    parent->setLayout(border);
    EXPECT_EQ(2, a->getRefCount());
    EXPECT_EQ(3, b->getRefCount());
    parent->setBounds(0, 0, 100, 50);
    border->layoutContainer(*parent);
    EXPECT_EQ(ui::Rectangle(0, 0, 0, 0), a->getBounds());
    EXPECT_EQ(ui::Rectangle(0, 0, 100, 50), b->getBounds());

    parent->setLayout(0);
    EXPECT_EQ(nullptr, parent->getLayout());
    EXPECT_EQ(2, b->getRefCount());
    util::release(border);
    util::release(second);
    util::release(a);
    util::release(b);
    util::release(parent);
}

TEST(Container, SizesComeFromTheLayoutUnlessThePreferredSizeIsSet)
{
    ProbeContainer* parent = new ProbeContainer("parent");
    ProbeComponent* a = new ProbeComponent("a");
    a->setPreferredSize(20, 10);
    parent->add(a, nullptr);
    EXPECT_EQ(ui::Dimension(20, 10), parent->getPreferredSize());
    EXPECT_EQ(ui::Dimension(20, 10), parent->getMinimumSize());
    EXPECT_EQ(ui::Dimension(ui::Dimension::MAX_WIDTH, ui::Dimension::MAX_HEIGHT), parent->getMaximumSize());
    parent->setPreferredSize(99, 98);
    EXPECT_EQ(ui::Dimension(99, 98), parent->getPreferredSize());
    EXPECT_EQ(ui::Dimension(20, 10), parent->getMinimumSize());
    parent->setLayout(0);
    parent->clearPreferredSize();
    EXPECT_EQ(ui::Dimension(0, 0), parent->getPreferredSize());
    EXPECT_EQ(ui::Dimension(0, 0), parent->getMaximumSize());
    util::release(a);
    util::release(parent);
}

TEST(Container, FindComponentAtSkipsInvisibleChildrenAndDescends)
{
    ProbeContainer* root = new ProbeContainer("root");
    root->setLayout(0);
    ProbeContainer* panel = new ProbeContainer("panel");
    panel->setLayout(0);
    ProbeComponent* button = new ProbeComponent("button");
    ProbeComponent* cover = new ProbeComponent("cover");
    root->add(panel, nullptr);
    root->add(cover, 0, nullptr);
    panel->add(button, nullptr);
    root->setBounds(0, 0, 200, 200);
    panel->setBounds(10, 20, 100, 100);
    button->setBounds(5, 5, 10, 10);
    cover->setBounds(0, 0, 50, 50);
    cover->setVisible(false);

    EXPECT_EQ(button, root->findComponentAt(16, 26));
    EXPECT_EQ(button, static_cast<const ProbeContainer*>(root)->findComponentAt(ui::Point(15.5, 25.5)));
    // An invisible child on top is skipped by the deep search only.
    EXPECT_EQ(cover, root->getComponentAt(16, 26));
    // Inside the panel but off the button: the panel itself.
    EXPECT_EQ(panel, root->findComponentAt(ui::Point(90, 90)));
    // Covered by no child: the container, even outside its own bounds.
    EXPECT_EQ(root, root->findComponentAt(500, 500));
    EXPECT_EQ(nullptr, root->getComponentAt(500, 500));

    util::release(button);
    util::release(cover);
    util::release(panel);
    util::release(root);
}

TEST(Container, PaintsChildrenClippedToTheirBoundsAndSkipsTheHiddenOnes)
{
    ProbeContainer* root = new ProbeContainer("root");
    root->setLayout(0);
    ui::ComponentUi* ui = new ui::ComponentUi();
    ProbeComponent* inside = new ProbeComponent("inside");
    ProbeComponent* partly = new ProbeComponent("partly");
    ProbeComponent* outside = new ProbeComponent("outside");
    ProbeComponent* hidden = new ProbeComponent("hidden");
    ProbeContainer* nested = new ProbeContainer("nested");
    nested->setLayout(0);
    ProbeComponent* deep = new ProbeComponent("deep");
    for (ui::Component* c : std::vector<ui::Component*>{inside, partly, outside, hidden, nested, deep}) {
        c->setUi(ui);
    }
    root->add(inside, nullptr);
    root->add(partly, nullptr);
    root->add(outside, nullptr);
    root->add(hidden, nullptr);
    root->add(nested, nullptr);
    nested->add(deep, nullptr);
    root->setBounds(0, 0, 100, 100);
    inside->setBounds(10, 10, 20, 20);
    partly->setBounds(90, 95, 20, 20);
    outside->setBounds(100, 0, 10, 10);
    hidden->setBounds(0, 0, 50, 50);
    hidden->setVisible(false);
    nested->setBounds(40, 40, 30, 30);
    deep->setBounds(25, -5, 10, 10);

    RecordingGraphics g;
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
    EXPECT_EQ(expected, g.calls);
    EXPECT_EQ(ui::Rectangle(0, 0, 100, 100), g.getClipBounds());
    EXPECT_TRUE(g.isClipEnabled());
    EXPECT_EQ(0, g.getOrigin().getX());

    // With clipping off the container's own bounds bound the children, and
    // clipping is off again afterwards.
    RecordingGraphics unclipped;
    root->setBounds(0, 0, 35, 35);
    root->paintChildren(unclipped);
    EXPECT_EQ(std::vector<std::string>{"fillRect 0 0 20 20 at 10 10 clip 10 10 20 20"}, unclipped.calls);
    EXPECT_FALSE(unclipped.isClipEnabled());

    for (ui::Component* c : std::vector<ui::Component*>{inside, partly, outside, hidden, deep, nested}) {
        util::release(c);
    }
    util::release(ui);
    util::release(root);
}

TEST(Container, ChildrenPaintWithTheirOwnColourAndFont)
{
    struct TextUi : public ui::ComponentUi {
        void paint(ui::Graphics& g, const ui::Component&) const override { g.drawString("x", 0, 0); }
    };
    ProbeContainer* root = new ProbeContainer("root");
    root->setLayout(0);
    ProbeComponent* label = new ProbeComponent("label");
    TextUi* ui = new TextUi();
    label->setUi(ui);
    label->setForegroundColor(ui::Color(0.0f, 1.0f, 0.0f, 1.0f));
    label->setFont(ui::Font("Serif", ui::FONT_STYLE_PLAIN, 20));
    root->add(label, nullptr);
    label->setBounds(1, 2, 30, 30);
    RecordingGraphics g;
    g.setClipBounds(0, 0, 100, 100);
    g.setClipEnabled(true);
    g.recordState = true;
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
    EXPECT_EQ((std::vector<std::string>{"setColor 0 1 0 1", "setFont Serif 20"}), beforeText);
    util::release(label);
    util::release(ui);
    util::release(root);
}

TEST(ComponentSearch, FindsComponentsByDottedNames)
{
    ProbeContainer* root = new ProbeContainer("root");
    ProbeContainer* panel = new ProbeContainer("panel");
    ProbeContainer* twin = new ProbeContainer("panel");
    ProbeComponent* button = new ProbeComponent("button");
    ProbeComponent* other = new ProbeComponent("button");
    root->add(panel, nullptr);
    root->add(twin, nullptr);
    panel->add(button, nullptr);
    twin->add(other, nullptr);
    ui::ComponentSearch search(root);
    EXPECT_EQ(2, root->getRefCount());
    EXPECT_EQ(root, search.getRootComponent());
    EXPECT_EQ('.', ui::ComponentSearch::NAMESPACE_SEPARATOR);

    struct Case {
        const char* path;
        ui::Component* expected;
    };
    const Case cases[] = {
        {"root.panel.button", button},
        {"root..panel.button", button},
        {".root.panel.button.", button},
        {"root.panel", panel},
        {"root", root},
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

    ui::ComponentSearch empty(0);
    EXPECT_EQ(nullptr, empty.findComponent("root"));
    ProbeComponent* unnamed = new ProbeComponent("");
    ui::ComponentSearch unnamedSearch(unnamed);
    EXPECT_EQ(nullptr, unnamedSearch.findComponent(""));
    EXPECT_EQ(nullptr, unnamedSearch.findComponent("."));

    util::release(unnamed);
    util::release(other);
    util::release(button);
    util::release(twin);
    util::release(panel);
    util::release(root);
}

TEST(Utilities, RootAndScreenConversion)
{
    ProbeContainer* root = new ProbeContainer("root");
    root->setLayout(0);
    ProbeComponent* leaf = new ProbeComponent("leaf");
    root->add(leaf, nullptr);
    leaf->setBounds(3, 4, 1, 1);
    EXPECT_EQ(root, &ui::Utilities::getRoot(*leaf));
    EXPECT_EQ(root, &ui::Utilities::getRoot(static_cast<const ui::Component&>(*root)));
    // Not shown in a native panel: no screen position.
    const ui::Point none = ui::Utilities::convertPointToScreen(ui::Point(1, 1), *leaf);
    EXPECT_EQ(0.0, none.x);
    EXPECT_EQ(0.0, none.y);
    EXPECT_EQ(0.0, ui::Utilities::convertPointFromScreen(ui::Point(1, 1), *leaf).x);

    // Shown in a panel without a window: the panel's screen origin is
    // unknown (0, 0) and the offsets of the chain below it are taken off.
    test::ProbePanel* panel = new test::ProbePanel();
    panel->setLayout(0);
    panel->add(root, nullptr);
    root->setBounds(10, 20, 100, 100);
    const ui::Point local = ui::Utilities::convertPointFromScreen(ui::Point(50, 50), *leaf);
    EXPECT_EQ(-13.0, local.x);
    EXPECT_EQ(-24.0, local.y);
    EXPECT_EQ(0.0, ui::Utilities::convertPointToScreen(ui::Point(1, 1), *leaf).x);

    util::release(leaf);
    util::release(root);
    util::release(panel);
}

using ContainerDeathTest = ::testing::Test;

TEST_F(ContainerDeathTest, ContractViolationsStopTheProcess)
{
    ProbeContainer* parent = new ProbeContainer("parent");
    ProbeContainer* other = new ProbeContainer("other");
    ProbeComponent* child = new ProbeComponent("child");
    ProbeComponent* stranger = new ProbeComponent("stranger");
    parent->add(child, nullptr);
    EXPECT_DEATH(parent->add(0, nullptr), "0 != component");
    EXPECT_DEATH(other->add(child, nullptr), "0 == component->getParent");
    EXPECT_DEATH(parent->add(stranger, 2, nullptr), "index <= static_cast<unsigned int>");
    EXPECT_DEATH(parent->remove(1u), "componentNo < static_cast<unsigned int>");
    EXPECT_DEATH(parent->remove(static_cast<ui::Component*>(stranger)), "Assertion failed");
    EXPECT_DEATH(parent->getComponentZOrder(*stranger), "Assertion failed");
    EXPECT_DEATH(parent->setComponentZOrder(*child, 1), "index < getComponentCount");
    EXPECT_DEATH(parent->getComponent(1), "Assertion failed");
    util::release(stranger);
    util::release(child);
    util::release(other);
    util::release(parent);
}

}
