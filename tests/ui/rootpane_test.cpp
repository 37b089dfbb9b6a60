/*
 * Tests ui::LayeredPane ordering and ui::RootPane with its RootLayout, using named probe
 * components from the support code. order lists a container's children from the front to the back,
 * so expectations read as names. The LayeredPaneTest fixture builds a layered pane that already
 * holds a content container in the frame-content layer, as a root pane's does. The RootPane tests
 * cover the three panes a root pane starts with, how the layout places them within the insets,
 * what removing or replacing a pane does to references and parents, the order in which panes are
 * deleted and the checks that stop the process.
 */
#include "support/componentprobes.h"

#include "ui/borderlayout.h"
#include "ui/emptyborder.h"
#include "ui/layeredpane.h"
#include "ui/panel.h"
#include "ui/rootlayout.h"
#include "ui/rootpane.h"
#include "util/ref.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using qorvtest::ProbeComponent;
using qorvtest::ProbeContainer;

// The children's names from index 0 (the front) to the back.
std::vector<std::string> order(const ui::Container& container)
{
    // Index 0 comes first, which is the front of the stacking order.
    std::vector<std::string> names;
    for (unsigned int i = 0; i < container.getComponentCount(); ++i) {
        names.push_back(container.getComponent(i)->getName());
    }
    return names;
}

using Names = std::vector<std::string>;

// A layered pane holding a content pane, as a root pane's does.
class LayeredPaneTest : public ::testing::Test {
public:
    LayeredPaneTest()
        : pane(util::adopt(new ui::LayeredPane()))
        , content(util::adopt(new ProbeContainer("content")))
        , a(util::adopt(new ProbeComponent("A")))
        , b(util::adopt(new ProbeComponent("B")))
        , c(util::adopt(new ProbeComponent("C")))
    {
        const int contentLayer = ui::LayeredPane::FRAME_CONTENT_LAYER;
        // The content goes in at position 0 of the frame-content layer, which holds -30000, so any
        // component in a higher layer sits in front of it.
        pane->add(content.get(), 0, &contentLayer);
    }

    // Only the layer is given, so the component goes in at the default position within that layer.
    void addInLayer(ui::Component& component, int layer) { pane->add(&component, &layer); }

    util::Ref<ui::LayeredPane> pane;
    util::Ref<ProbeContainer> content;
    util::Ref<ProbeComponent> a;
    util::Ref<ProbeComponent> b;
    util::Ref<ProbeComponent> c;
};

TEST_F(LayeredPaneTest, OrdersByLayerThenPosition)
{
    addInLayer(*a, ui::LayeredPane::POPUP_LAYER);
    addInLayer(*b, ui::LayeredPane::DEFAULT_LAYER);
    addInLayer(*c, ui::LayeredPane::POPUP_LAYER);
    // A higher layer number sits nearer the front. Within one layer, a later add without a
    // position goes behind the earlier ones, so A comes before C.
    EXPECT_EQ((Names{"A", "C", "B", "content"}), order(*pane));
    EXPECT_EQ(300, pane->getLayer(*c));
    EXPECT_EQ(-30000, pane->getLayer(*content));
    EXPECT_EQ(2, pane->getComponentCountInLayer(300));
    // Lists the layer's members in their index order.
    const util::Vector<ui::Component*> popups = pane->getComponentsInLayer(300);
    ASSERT_EQ(2u, popups.size());
    EXPECT_EQ(a.get(), popups[0]);
    EXPECT_EQ(c.get(), popups[1]);
    // getIndexOf is the index in the whole pane, counting every layer, whereas getPosition counts
    // within the layer only.
    EXPECT_EQ(1, pane->getIndexOf(*c));

    // One step: what it does, the order it should give, C's position within its layer, and what
    // lowestLayer should report.
    struct Step {
        const char* what;
        void (*act)(LayeredPaneTest&);
        Names expected;
        int positionOfC;
        int lowest;
    };
    // As these values show, lowestLayer reports the largest layer number in use and highestLayer
    // the smallest one, which is the content's -30000.
    const Step steps[] = {
        {"moveToFront(C)", [](LayeredPaneTest& t) { t.pane->moveToFront(*t.c); }, {"C", "A", "B", "content"}, 0, 300},
        {"moveToBack(C)", [](LayeredPaneTest& t) { t.pane->moveToBack(*t.c); }, {"A", "C", "B", "content"}, 1, 300},
        {"setPosition(C, 1) keeps it", [](LayeredPaneTest& t) { t.pane->setPosition(*t.c, 1); },
         {"A", "C", "B", "content"}, 1, 300},
        {"setPosition(C, 5) is the back", [](LayeredPaneTest& t) { t.pane->setPosition(*t.c, 5); },
         {"A", "C", "B", "content"}, 1, 300},
        {"setLayer(B, 400)", [](LayeredPaneTest& t) { t.pane->setLayer(*t.b, 400); }, {"B", "A", "C", "content"}, 1, 400},
        {"setLayer(A, 0, 0)", [](LayeredPaneTest& t) { t.pane->setLayer(*t.a, 0, 0); }, {"B", "C", "A", "content"}, 0, 400},
    };
    // The steps are cumulative: each one acts on the order that the step before it left.
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        step.act(*this);
        EXPECT_EQ(step.expected, order(*pane));
        EXPECT_EQ(step.positionOfC, pane->getPosition(*c));
        EXPECT_EQ(step.lowest, pane->lowestLayer());
        EXPECT_EQ(-30000, pane->highestLayer());
    }
}

TEST_F(LayeredPaneTest, PositionsCountWithinTheLayer)
{
    // Index 0 is the front of the layer; a position past the layer is its back.
    const int layer = ui::LayeredPane::PALETTE_LAYER;
    // Position 0 puts the new member in front within the layer, so B pushes A back. C at 1 then
    // goes between them, which gives B, C, A.
    pane->add(a.get(), 0, &layer);
    pane->add(b.get(), 0, &layer);
    pane->add(c.get(), 1, &layer);
    EXPECT_EQ((Names{"B", "C", "A", "content"}), order(*pane));
    EXPECT_EQ(2, pane->getPosition(*a));
    const util::Ref<ProbeComponent> d = util::adopt(new ProbeComponent("D"));
    // Position 1000 is past the end of the layer, so D goes to the layer's back but stays in front
    // of the lower content layer.
    pane->add(d.get(), 1000, &layer);
    EXPECT_EQ((Names{"B", "C", "A", "D", "content"}), order(*pane));
}

TEST_F(LayeredPaneTest, NullConstraintMeansTheDefaultLayerAndRemovalForgetsTheLayer)
{
    const util::Ref<ProbeComponent> never = util::adopt(new ProbeComponent("never"));
    // A component that was never added reports layer 0 and position 0 rather than stopping the
    // process.
    EXPECT_EQ(0, pane->getLayer(*never));
    EXPECT_EQ(0, pane->getPosition(*never));
    addInLayer(*a, ui::LayeredPane::DRAG_LAYER);
    // A null constraint puts the component in the default layer, 0, which sits behind the drag
    // layer but in front of the content.
    pane->add(b.get(), nullptr);
    EXPECT_EQ(0, pane->getLayer(*b));
    EXPECT_EQ((Names{"A", "B", "content"}), order(*pane));
    // Removing A forgets its layer and clears its parent. lowestLayer falls back to B's layer, 0.
    pane->remove(a.get());
    EXPECT_EQ(0, pane->getLayer(*a));
    EXPECT_EQ(0, pane->lowestLayer());
    EXPECT_EQ(nullptr, a->getParent());
    // Back in, it is a new record.
    addInLayer(*a, ui::LayeredPane::MODAL_LAYER);
    // Added again, A gets the new layer rather than the one it had before.
    EXPECT_EQ(200, pane->getLayer(*a));
    // Once the pane is empty, both lowestLayer and highestLayer report 0, and the content's layer
    // is forgotten as well.
    pane->removeAll();
    EXPECT_EQ(0, pane->lowestLayer());
    EXPECT_EQ(0, pane->highestLayer());
    EXPECT_EQ(0, pane->getLayer(*content));
}

TEST_F(LayeredPaneTest, HasNoLayoutAndLeavesBoundsAlone)
{
    EXPECT_EQ(nullptr, pane->getLayout());
    content->setBounds(1, 2, 3, 4);
    pane->setBounds(0, 0, 100, 100);
    // With no layout, validating the pane leaves the child's bounds exactly as they were set.
    pane->validate();
    EXPECT_EQ(ui::Rectangle(1, 2, 3, 4), content->getBounds());
}

TEST(LayeredPane, LayeredPaneAboveIsTheNearestAncestorThatIsOne)
{
    const util::Ref<ui::RootPane> root = util::adopt(new ui::RootPane());
    ui::LayeredPane* layers = root->getLayeredPane();
    const util::Ref<ProbeComponent> leaf = util::adopt(new ProbeComponent("leaf"));
    root->getContentPane()->add(leaf.get(), nullptr);
    // The search starts at the parent, not at the component itself, so the layered pane finds
    // nothing above itself and neither does the root.
    EXPECT_EQ(layers, ui::LayeredPane::getLayeredPaneAbove(*root->getContentPane()));
    EXPECT_EQ(layers, ui::LayeredPane::getLayeredPaneAbove(*leaf));
    EXPECT_EQ(nullptr, ui::LayeredPane::getLayeredPaneAbove(*layers));
    EXPECT_EQ(nullptr, ui::LayeredPane::getLayeredPaneAbove(*root));
}

TEST(RootPane, StartsWithItsThreeNamedPanesWithoutBorders)
{
    const util::Ref<ui::RootPane> root = util::adopt(new ui::RootPane());
    // The root has only two direct children, the glass pane in front and the layered pane behind
    // it. The content pane lives inside the layered pane.
    ASSERT_EQ((Names{"glass", "layers"}), order(*root));
    ui::Component* glass = root->getGlassPane();
    ui::LayeredPane* layers = root->getLayeredPane();
    ui::Container* content = root->getContentPane();
    EXPECT_EQ(glass, root->getComponent(0));
    EXPECT_EQ(layers, root->getComponent(1));
    EXPECT_FALSE(glass->isVisible());
    EXPECT_TRUE(content->isVisible());
    ASSERT_EQ((Names{"content"}), order(*layers));
    EXPECT_EQ(content, layers->getComponent(0));
    EXPECT_EQ(ui::LayeredPane::FRAME_CONTENT_LAYER, layers->getLayer(*content));
    for (ui::Component* pane : {glass, static_cast<ui::Component*>(layers), static_cast<ui::Component*>(content)}) {
        SCOPED_TRACE(pane->getName());
        EXPECT_EQ(nullptr, pane->getBorder());
    }
    EXPECT_NE(nullptr, dynamic_cast<ui::Panel*>(glass));
    EXPECT_NE(nullptr, dynamic_cast<ui::Panel*>(content));
    EXPECT_NE(nullptr, dynamic_cast<ui::RootLayout*>(root->getLayout()));
    EXPECT_NE(nullptr, dynamic_cast<ui::BorderLayout*>(content->getLayout()));
    // Each pane: the root pane's reference and its container's.
    EXPECT_EQ(2, glass->getRefCount());
    EXPECT_EQ(2, layers->getRefCount());
    EXPECT_EQ(2, content->getRefCount());
    EXPECT_EQ(root.get(), content->getRootPane());
}

TEST(RootPane, LaysOutItsPanesWithinItsInsets)
{
    const util::Ref<ui::RootPane> root = util::adopt(new ui::RootPane());
    const util::Ref<ProbeComponent> popup = util::adopt(new ProbeComponent("popup"));
    popup->setPreferredSize(30, 40);
    popup->setLocation(7, 8);
    const int popupLayer = ui::LayeredPane::POPUP_LAYER;
    root->getLayeredPane()->add(popup.get(), 0, &popupLayer);
    root->setBorder(util::adopt(new ui::EmptyBorder(1, 2, 3, 4)).get());
    root->setBounds(0, 0, 100, 50);
    root->getLayout()->layoutContainer(*root);
    // The layered pane and the glass pane fill the bounds inside the insets. With EmptyBorder(1,
    // 2, 3, 4) on 100 by 50 that is x 2 and y 1, width 100 − 2 − 4 = 94 and height 50 − 1 − 3 =
    // 46.
    EXPECT_EQ(ui::Rectangle(2, 1, 94, 46), root->getLayeredPane()->getBounds());
    EXPECT_EQ(ui::Rectangle(2, 1, 94, 46), root->getGlassPane()->getBounds());
    // The content is placed in the layered pane's coordinates, at 0,0 with the same 94 by 46.
    EXPECT_EQ(ui::Rectangle(0, 0, 94, 46), root->getContentPane()->getBounds());
    // The popup ends with its own location and its preferred size.
    EXPECT_EQ(ui::Rectangle(7, 8, 30, 40), popup->getBounds());

    const ui::RootLayout& layout = *dynamic_cast<ui::RootLayout*>(root->getLayout());
    // With this border and these panes the layout reports a preferred size of 100 by 50, no
    // minimum and an unbounded maximum.
    EXPECT_EQ(ui::Dimension(100, 50), layout.getPreferredSize(*root));
    EXPECT_EQ(ui::Dimension(0, 0), layout.getMinimumSize(*root));
    EXPECT_EQ(ui::Dimension(ui::Dimension::MAX_WIDTH, ui::Dimension::MAX_HEIGHT), layout.getMaximumSize(*root));
}

TEST(RootPane, RemovingAPaneForgetsItAndTheLayoutSkipsIt)
{
    const util::Ref<ui::RootPane> root = util::adopt(new ui::RootPane());
    // The test keeps its own references, so the panes outlive their removal and their counts can
    // be read.
    const util::Ref<ui::Component> glass = util::retained(root->getGlassPane());
    const util::Ref<ui::LayeredPane> layers = util::retained(root->getLayeredPane());
    root->remove(glass.get());
    EXPECT_EQ(nullptr, root->getGlassPane());
    // One reference left means the root dropped both its field and its container reference.
    EXPECT_EQ(1, glass->getRefCount());
    // Removing by index: once the glass pane is gone, the layered pane is at index 0.
    root->remove(0u);
    EXPECT_EQ(nullptr, root->getLayeredPane());
    EXPECT_EQ(1, layers->getRefCount());
    EXPECT_EQ(0u, root->getComponentCount());
    // The content pane is stored still; it stays in the removed layered pane.
    ASSERT_NE(nullptr, root->getContentPane());
    root->setBounds(0, 0, 20, 10);
    root->getLayout()->layoutContainer(*root);
    // With no layered pane to place, the layout gives the content pane the root's full 20 by 10
    // directly. The removed layered pane keeps its empty bounds.
    EXPECT_EQ(ui::Rectangle(0, 0, 20, 10), root->getContentPane()->getBounds());
    EXPECT_EQ(ui::Rectangle(0, 0, 0, 0), layers->getBounds());
}

TEST(RootPane, ReplacingAPaneTakesTheOldOneOutAndPutsTheNewOneInItsPlace)
{
    const util::Ref<ui::RootPane> root = util::adopt(new ui::RootPane());
    const util::Ref<ui::Container> oldContent = util::retained(root->getContentPane());
    const util::Ref<ui::Component> oldGlass = util::retained(root->getGlassPane());
    const util::Ref<ui::LayeredPane> oldLayers = util::retained(root->getLayeredPane());
    const util::Ref<ProbeComponent> popup = util::adopt(new ProbeComponent("popup"));
    const int popupLayer = ui::LayeredPane::POPUP_LAYER;
    oldLayers->add(popup.get(), 0, &popupLayer);

    const util::Ref<ProbeContainer> content = util::adopt(new ProbeContainer("content2"));
    // The new content goes into the current layered pane, in the frame-content layer and behind
    // the popup.
    root->setContentPane(content.get());
    EXPECT_EQ(content.get(), root->getContentPane());
    EXPECT_EQ((Names{"popup", "content2"}), order(*oldLayers));
    EXPECT_EQ(ui::LayeredPane::FRAME_CONTENT_LAYER, oldLayers->getLayer(*content));
    // The old content is detached, and only the test's reference is left.
    EXPECT_EQ(nullptr, oldContent->getParent());
    EXPECT_EQ(1, oldContent->getRefCount());
    // Three references: the test, the root's field and the layered pane as its container.
    EXPECT_EQ(3, content->getRefCount());
    // Setting the same content pane again does not add a reference.
    root->setContentPane(content.get());
    EXPECT_EQ(3, content->getRefCount());

    const util::Ref<ProbeComponent> glass = util::adopt(new ProbeComponent("glass2"));
    // The new glass pane takes the old one's place at index 0.
    root->setGlassPane(glass.get());
    EXPECT_EQ((Names{"glass2", "layers"}), order(*root));
    EXPECT_EQ(glass.get(), root->getGlassPane());
    EXPECT_EQ(1, oldGlass->getRefCount());

    const util::Ref<ui::LayeredPane> layers = util::adopt(new ui::LayeredPane());
    layers->setName("layers2");
    // The new layered pane takes the content pane along with it. Anything else in the old one
    // stays there.
    root->setLayeredPane(layers.get());
    EXPECT_EQ((Names{"glass2", "layers2"}), order(*root));
    EXPECT_EQ(layers.get(), root->getLayeredPane());
    EXPECT_EQ((Names{"content2"}), order(*layers));
    EXPECT_EQ(ui::LayeredPane::FRAME_CONTENT_LAYER, layers->getLayer(*content));
    // The old layered pane leaves with what else it holds.
    EXPECT_EQ((Names{"popup"}), order(*oldLayers));
    EXPECT_EQ(nullptr, oldLayers->getParent());
    EXPECT_EQ(1, oldLayers->getRefCount());
    // The content pane was moved, not added twice, so its count is still 3.
    EXPECT_EQ(3, content->getRefCount());

    root->setBounds(0, 0, 60, 30);
    root->getLayout()->layoutContainer(*root);
    // Without a border, the layered pane and the content both get the root's full bounds.
    EXPECT_EQ(ui::Rectangle(0, 0, 60, 30), layers->getBounds());
    EXPECT_EQ(ui::Rectangle(0, 0, 60, 30), content->getBounds());
}

TEST(RootPane, PanesDieWithTheRootPane)
{
    qorvtest::Journal journal;
    util::Ref<ui::RootPane> root = util::adopt(new ui::RootPane());
    root->setContentPane(util::adopt(new ProbeContainer("content2", &journal)).get());
    root->setGlassPane(util::adopt(new ProbeComponent("glass2", &journal)).get());
    root.reset();
    // The journal shows that the glass pane is deleted before the content pane when the root goes.
    EXPECT_EQ((std::vector<std::string>{"deleted glass2", "deleted content2"}), journal.entries);
}

using RootPaneDeathTest = ::testing::Test;

TEST_F(RootPaneDeathTest, ContractViolationsStopTheProcess)
{
    const util::Ref<ui::RootPane> root = util::adopt(new ui::RootPane());
    const util::Ref<ProbeComponent> c = util::adopt(new ProbeComponent("c"));
    // Children cannot be added to the root pane directly. Its add asserts on a constant, so the
    // message is just "(0)".
    EXPECT_DEATH(root->add(c.get(), nullptr), "\\(0\\), function add");
    EXPECT_DEATH(root->setContentPane(0), "\\(0 != pane\\), function setContentPane");
    EXPECT_DEATH(root->setGlassPane(0), "\\(0 != pane\\), function setGlassPane");
    EXPECT_DEATH(root->setLayeredPane(0), "\\(0 != pane\\), function setLayeredPane");
    const util::Ref<ProbeContainer> plain = util::adopt(new ProbeContainer("plain"));
    // RootLayout stops the process when the container it is asked to lay out is not a root pane.
    EXPECT_DEATH(root->getLayout()->layoutContainer(*plain), "\\(0 != pane\\), function layoutContainer");

    ui::LayeredPane& layers = *root->getLayeredPane();
    // Index 5 is out of range, so there is no component to remove.
    EXPECT_DEATH(layers.remove(5u), "\\(0 != component\\), function remove");
    // c is not in this layered pane, so it has no layer record, and setLayer, setPosition and
    // getIndexOf all stop the process.
    EXPECT_DEATH(layers.setLayer(*c, 1), "m_layers.find\\(&component\\) != m_layers.end\\(\\)");
    EXPECT_DEATH(layers.setPosition(*c, 0), "m_layers.find\\(&component\\) != m_layers.end\\(\\)");
    EXPECT_DEATH(layers.getIndexOf(*c), "\\(itor != m_components.end\\(\\)\\), function getComponentZOrder");
}

}
