/*
 * Exercises ui::Component through small probes: EventLog turns listener calls into strings,
 * RoutingProbe records which process handler an event reached, and the Probe types from the
 * support headers count repaints and revalidates or journal validate and layout calls. Each test
 * builds a small tree, changes one thing and compares the recorded strings or counters with the
 * expected ones. Tests that need the repaint manager or event dispatcher run inside a
 * qorvtest::ToolkitScope, and every listener on the stack is removed before the component that
 * holds it is released. The typed registry suite is instantiated for the five listener kinds, and
 * a death test checks the asserted contracts.
 */
#include "support/componentprobes.h"
#include "support/listenerregistry.h"
#include "support/recordinggraphics.h"

#include "ui/component.h"
#include "ui/componentui.h"
#include "ui/container.h"
#include "ui/emptyborder.h"
#include "ui/event.h"
#include "ui/eventdispatcher.h"
#include "ui/initialize.h"
#include "ui/listeners.h"
#include "ui/repaintmanager.h"
#include "ui/rootpane.h"
#include "util/ref.h"

#include <gtest/gtest.h>

#include <climits>
#include <limits>
#include <map>
#include <string>
#include <vector>

namespace {

using qorvtest::ProbeComponent;
using qorvtest::ProbeContainer;
using qorvtest::RecordingGraphics;

// Formats a rectangle as "x y width height" so a failing case in a table shows which bounds it
// used.
std::string describe(const ui::Rectangle& r)
{
    std::ostringstream out;
    out << r.x << " " << r.y << " " << r.width << " " << r.height;
    return out.str();
}

// Logs every notification it receives with the event's id and point.
class EventLog : public ui::ComponentListener,
                 public ui::MouseListener,
                 public ui::MouseMotionListener,
                 public ui::MouseWheelListener {
public:
    // One entry per call, in arrival order: component events give the word, the event id and the
    // component's name; mouse events give the word and the point.
    std::vector<std::string> entries;

    void componentHidden(ui::ComponentEvent& e) override { component("hidden", e); }
    void componentMoved(ui::ComponentEvent& e) override { component("moved", e); }
    void componentResized(ui::ComponentEvent& e) override { component("resized", e); }
    void componentShown(ui::ComponentEvent& e) override { component("shown", e); }
    void mouseClicked(ui::MouseEvent& e) override { mouse("clicked", e); }
    void mouseEntered(ui::MouseEvent& e) override { mouse("entered", e); }
    void mouseExited(ui::MouseEvent& e) override { mouse("exited", e); }
    void mousePressed(ui::MouseEvent& e) override { mouse("pressed", e); }
    void mouseReleased(ui::MouseEvent& e) override { mouse("released", e); }
    void mouseDragged(ui::MouseEvent& e) override { mouse("dragged", e); }
    void mouseMoved(ui::MouseEvent& e) override { mouse("moved", e); }
    void mouseWheelMoved(ui::MouseEvent& e) override { mouse("wheel", e); }

private:
    // Component events are told apart by id and source name, for example "moved <id> c".
    void component(const char* what, ui::ComponentEvent& e)
    {
        entries.push_back(std::string(what) + " " + std::to_string(e.getId()) + " " +
                          e.getComponent()->getName());
    }
    // Only the point is logged, so tests that need to tell ids apart put the id into x.
    void mouse(const char* what, ui::MouseEvent& e)
    {
        entries.push_back(std::string(what) + " " + std::to_string(e.getX()) + " " + std::to_string(e.getY()));
    }
};

// A component whose handlers log what reaches them, to test the routing.
class RoutingProbe : public ProbeComponent {
public:
    // Handler names in the order the events reached them; a test clears it between cases.
    std::vector<std::string> handled;

    // Records, then forwards to the base so the probe's own focus handling still runs.
    void processFocusEvent(ui::FocusEvent& e) override
    {
        handled.push_back("focus");
        ProbeComponent::processFocusEvent(e);
    }
    // Does not forward to the base, so key listeners are never told through this probe.
    void processKeyEvent(ui::KeyEvent&) override { handled.push_back("key"); }
    void processMouseEvent(ui::MouseEvent& e) override
    {
        handled.push_back("mouse");
        ProbeComponent::processMouseEvent(e);
    }
    void processMouseMotionEvent(ui::MouseEvent& e) override
    {
        handled.push_back("motion");
        ProbeComponent::processMouseMotionEvent(e);
    }
    void processMouseWheelEvent(ui::MouseWheelEvent& e) override
    {
        handled.push_back("wheel");
        ProbeComponent::processMouseWheelEvent(e);
    }
};

// Counts the calls a component makes on its delegate.
class CountingUi : public ui::ComponentUi {
public:
    // Mutable because the delegate's install and uninstall hooks are const.
    mutable int installs = 0;
    mutable int uninstalls = 0;
    void installUi(ui::Component&) const override { ++installs; }
    void uninstallUi(ui::Component&) const override { ++uninstalls; }
};

class PreferredOnlyUi : public ui::ComponentUi {
public:
    // Only the preferred size is overridden, so the test can see which other sizes fall back to
    // it.
    ui::Dimension getPreferredSize(const ui::Component&) const override { return ui::Dimension(30, 20); }
};

TEST(Component, StartsWithTheDocumentedState)
{
    auto c = util::adopt(new ProbeComponent("c"));
    auto plain = util::adopt(new ui::Component(0));
    // A plain component made with 0 reports an empty name.
    EXPECT_STREQ("", plain->getName());
    EXPECT_EQ(ui::Rectangle(0, 0, 0, 0), c->getBounds());
    EXPECT_TRUE(c->isVisible());
    EXPECT_TRUE(c->isEnabled());
    EXPECT_FALSE(c->isFocusable());
    EXPECT_FALSE(c->isValid());
    EXPECT_EQ(nullptr, c->getParent());
    EXPECT_EQ(nullptr, c->getBorder());
    EXPECT_EQ(ui::Color(0.5f, 0.5f, 0.5f, 1.0f), c->getBackgroundColor());
    EXPECT_EQ(ui::Color(0.0f, 0.0f, 0.0f, 1.0f), c->getForegroundColor());
    EXPECT_EQ(ui::Font("SansSerif", ui::FONT_STYLE_PLAIN, 12), c->getFont());
    EXPECT_EQ(ui::Dimension(0, 0), c->getPreferredSize());
    EXPECT_EQ(0.0f, c->getAlignmentX());
    EXPECT_EQ(0.0f, c->getAlignmentY());
    EXPECT_EQ(ui::Insets(0, 0, 0, 0), c->getInsets());
    // The backward traversal key is the forward keystroke with the shift modifier added.
    EXPECT_EQ(ui::KeyStroke(48, 9, ui::EVENT_MODIFIER_SHIFT),
              c->getFocusTraversalKey(ui::FOCUS_TRAVERSAL_DIRECTION_BACKWARD));
    EXPECT_EQ(ui::KeyStroke(48, 9, 0), c->getFocusTraversalKey(ui::FOCUS_TRAVERSAL_DIRECTION_FORWARD));
    EXPECT_FALSE(c->isDisplayable());
    EXPECT_FALSE(c->hasFocus());
    EXPECT_EQ(nullptr, c->getRootPane());
}

// One bounds change: the component starts at from, moves to to, and the listener must see events
// exactly in that order.
struct BoundsCase {
    ui::Rectangle from;
    ui::Rectangle to;
    std::vector<std::string> events;
};

// The cases cover no change, a whole and a fractional move, a fractional resize, and a move with a
// resize, which must fire moved before resized.
TEST(Component, SetBoundsSendsMovedThenResizedOnlyForRealChanges)
{
    const std::string moved = "moved " + std::to_string(ui::COMPONENT_EVENT_TYPE_MOVED) + " c";
    const std::string resized = "resized " + std::to_string(ui::COMPONENT_EVENT_TYPE_RESIZED) + " c";
    const BoundsCase cases[] = {
        {ui::Rectangle(1, 2, 3, 4), ui::Rectangle(1, 2, 3, 4), {}},
        {ui::Rectangle(1, 2, 3, 4), ui::Rectangle(5, 2, 3, 4), {moved}},
        {ui::Rectangle(1, 2, 3, 4), ui::Rectangle(1, 2.5, 3, 4), {moved}},
        {ui::Rectangle(1, 2, 3, 4), ui::Rectangle(1, 2, 3, 4.5), {resized}},
        {ui::Rectangle(1, 2, 3, 4), ui::Rectangle(9, 2, 3, 8), {moved, resized}},
        {ui::Rectangle(1, 2, 3, 4), ui::Rectangle(0, 0, 0, 0), {moved, resized}},
    };
    for (const BoundsCase& bc : cases) {
        auto c = util::adopt(new ProbeComponent("c"));
        // The starting bounds are set before the log is registered, so only the change under test
        // is logged.
        c->setBounds(bc.from);
        EventLog log;
        c->addComponentListener(&log);
        const int repaints = c->repaints;
        const int revalidates = c->revalidates;
        c->setBounds(bc.to);
        EXPECT_EQ(bc.events, log.entries) << describe(bc.from) << " -> " << describe(bc.to);
        EXPECT_EQ(bc.to, c->getBounds());
        // Repaint and revalidate happen once per setBounds call with any change, not once per
        // event: the 9,2,3,8 case fires two events but adds 1 to each counter.
        const int expected = bc.events.empty() ? 0 : 1;
        EXPECT_EQ(repaints + expected, c->repaints) << describe(bc.to);
        EXPECT_EQ(revalidates + expected, c->revalidates) << describe(bc.to);
        // The log lives on the stack and is destroyed before c, so it must leave the registry
        // first.
        c->removeComponentListener(&log);
    }
}

TEST(Component, ListenerMayUnregisterWhileBeingTold)
{
    // Removes itself from its source during its own notification.
    struct Leaver : public EventLog {
        ui::Component* source = 0;
        void componentMoved(ui::ComponentEvent& e) override
        {
            EventLog::componentMoved(e);
            source->removeComponentListener(this);
        }
    };
    auto c = util::adopt(new ProbeComponent("c"));
    Leaver first;
    first.source = c.get();
    EventLog second;
    c->addComponentListener(&first);
    c->addComponentListener(&second);
    c->setLocation(3, 4);
    // Heard the first move before leaving.
    EXPECT_EQ(1u, first.entries.size());
    // The registry shrank under the walk, and the walk still told the second
    // listener, which moved into the first one's place.
    EXPECT_EQ(1u, second.entries.size());
    c->setLocation(5, 6);
    // After leaving it hears nothing more, while the second listener hears every move.
    EXPECT_EQ(1u, first.entries.size());
    EXPECT_EQ(2u, second.entries.size());
    // The listeners are destroyed before c, so the one still registered is removed first.
    c->removeComponentListener(&second);
}

TEST(Component, SizeAndLocationFormsTruncateAsDocumented)
{
    auto c = util::adopt(new ProbeComponent("c"));
    // setSize keeps only the integer location: 1.5, 2.5 become 1, 2 and 10.7, 20.2 become 10, 20.
    c->setBounds(ui::Rectangle(1.5, 2.5, 7.0, 7.0));
    c->setSize(ui::Dimension(10.7, 20.2));
    EXPECT_EQ(ui::Rectangle(1, 2, 10, 20), c->getBounds());

    // The Point form keeps fractional coordinates as given.
    c->setLocation(ui::Point(1.5, 2.5));
    EXPECT_EQ(ui::Rectangle(1.5, 2.5, 10, 20), c->getBounds());

    c->setBounds(ui::Rectangle(3.9, 4.9, 5.9, -6.9));
    // Integer getters truncate toward zero: 3.9 reads 3 and -6.9 reads -6.
    EXPECT_EQ(3, c->getLocation().x);
    EXPECT_EQ(4, c->getLocation().y);
    EXPECT_EQ(3, c->getX());
    EXPECT_EQ(4, c->getY());
    EXPECT_EQ(5, c->getWidth());
    EXPECT_EQ(-6, c->getHeight());
    EXPECT_EQ(ui::Dimension(5, -6), c->getSize());
}

// Bounds a script gave beyond int's range read back as the nearest int, and
// NaN as 0, through every integer form.
TEST(Component, IntegerFormsSaturateBeyondIntAndReadNaNAsZero)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    auto c = util::adopt(new ProbeComponent("c"));
    // 1e300 reads INT_MAX, -1e300 INT_MIN, 3e9 INT_MAX and NaN 0.
    c->setBounds(ui::Rectangle(1e300, -1e300, 3e9, nan));
    EXPECT_EQ(INT_MAX, c->getX());
    EXPECT_EQ(INT_MIN, c->getY());
    EXPECT_EQ(INT_MAX, c->getWidth());
    EXPECT_EQ(0, c->getHeight());
    EXPECT_EQ(ui::Dimension(INT_MAX, 0), c->getSize());

    // setSize rewrites the location from the saturated integers, so x and y become INT_MAX and
    // INT_MIN; -3e9 saturates to INT_MIN and NaN to 0.
    c->setSize(ui::Dimension(-3e9, nan));
    EXPECT_EQ(ui::Rectangle(INT_MAX, INT_MIN, INT_MIN, 0), c->getBounds());
}

TEST(Component, ContainsUsesTheBoundsOrTheDelegate)
{
    struct NeverUi : public ui::ComponentUi {
        bool contains(const ui::Component&, int, int) const override { return false; }
    };
    auto c = util::adopt(new ProbeComponent("c"));
    // Bounds 10,10,5,5 span 10 to 15 on each axis.
    c->setBounds(10, 10, 5, 5);
    // Without a delegate both edges count as inside, so 10,10 and 15,15 hit while 15.5 misses.
    EXPECT_TRUE(c->contains(10, 10));
    EXPECT_TRUE(c->contains(15, 15));
    EXPECT_FALSE(c->contains(ui::Point(15.5, 12.0)));
    auto defaultUi = util::adopt(new ui::ComponentUi());
    c->setUi(defaultUi.get());
    // The delegate gets truncated coordinates.
    EXPECT_TRUE(c->contains(ui::Point(15.5, 12.0)));
    // A delegate that always answers false overrides the bounds test entirely.
    auto never = util::adopt(new NeverUi());
    c->setUi(never.get());
    EXPECT_FALSE(c->contains(12, 12));
}

TEST(Component, RepaintReportsTheWholeComponentInPanelCoordinates)
{
    qorvtest::ToolkitScope toolkit;
    ui::RepaintManager* manager = ui::GetRepaintManager();
    auto panel = qorvtest::make_native_panel();
    auto middle = util::adopt(new ProbeContainer("middle"));
    auto leaf = util::adopt(new ProbeComponent("leaf"));
    // The leaf sits at 5,5 inside middle, which sits at 10,20 in the panel.
    panel->add(middle.get(), 0, nullptr);
    middle->add(leaf.get(), nullptr);
    middle->setBounds(10, 20, 100, 100);
    leaf->setBounds(5, 5, 30, 40);
    // Clears the regions and panels left over from building the tree, so only the repaint below is
    // counted.
    manager->pruneDirtyRegions(UINT_MAX);
    manager->prunePanels();
    const int panelCount = panel->getRefCount();

    // The leaf covers 15,25 to 45,65 in panel coordinates, and the union with the empty origin
    // rectangle gives 0,0,45,65.
    leaf->repaint();
    std::map<ui::NativePanel*, ui::Rectangle> unions;
    manager->getDirtyRegionUnions(unions, UINT_MAX);
    ASSERT_EQ(1u, unions.size());
    EXPECT_EQ(panel.get(), unions.begin()->first);
    // The union starts from the empty rectangle at the origin.
    EXPECT_EQ(ui::Rectangle(0, 0, 45, 65), unions.begin()->second);
    // Holding a dirty region for the panel takes one reference on it.
    EXPECT_EQ(panelCount + 1, panel->getRefCount());

    // A tree that no native panel shows reports nothing.
    manager->pruneDirtyRegions(UINT_MAX);
    manager->prunePanels();
    auto loose = util::adopt(new ProbeContainer("loose"));
    auto looseLeaf = util::adopt(new ProbeComponent("looseLeaf"));
    loose->add(looseLeaf.get(), nullptr);
    looseLeaf->setBounds(1, 1, 2, 2);
    unions.clear();
    manager->getDirtyRegionUnions(unions, UINT_MAX);
    EXPECT_TRUE(unions.empty());
    // Pruning released that reference, and the loose tree added none.
    EXPECT_EQ(panelCount, panel->getRefCount());

    // The components are released and the invalid queue emptied before the toolkit scope closes.
    looseLeaf.reset();
    loose.reset();
    leaf.reset();
    middle.reset();
    manager->removeAllInvalidComponents();
}

// Painting itself is read back from GL in the repaint manager's tests.
TEST(Component, DirtyPanelsThatCannotDrawLoseTheirRegionsWithTheFrame)
{
    qorvtest::ToolkitScope toolkit;
    ui::RepaintManager* manager = ui::GetRepaintManager();
    auto panel = qorvtest::make_native_panel();
    // No layout, so the leaf keeps the bounds set below.
    panel->setLayout(0);
    auto ui = util::adopt(new ui::ComponentUi());
    auto leaf = util::adopt(new ProbeComponent("leaf"));
    leaf->setUi(ui.get());
    panel->add(leaf.get(), 0, nullptr);
    panel->setBounds(0, 0, 40, 30);
    leaf->setBounds(5, 6, 7, 8);
    // Lays out the queued tree so later steps start from a valid one.
    manager->validateInvalidComponents();
    // The view's resize painted already and left the panel to be released.
    manager->prunePanels();
    const int panelCount = panel->getRefCount();

    // Not in a window: the frame is recorded but cannot be shown; its
    // regions go with it and the panel waits on the free list.
    manager->paintDirtyRegions();
    std::map<ui::NativePanel*, ui::Rectangle> unions;
    manager->getDirtyRegionUnions(unions, UINT_MAX);
    EXPECT_TRUE(unions.empty());
    // The regions are gone, but the panel's reference is still held until pruning.
    EXPECT_EQ(panelCount, panel->getRefCount());
    manager->prunePanels();
    // Only pruning releases the panel from the free list.
    EXPECT_EQ(panelCount - 1, panel->getRefCount());
}

TEST(Component, RevalidateQueuesTheRootOnceAndValidatesItLater)
{
    qorvtest::Journal journal;
    auto root = util::adopt(new ProbeContainer("root", &journal));
    auto middle = util::adopt(new ProbeContainer("middle", &journal));
    auto leaf = util::adopt(new ProbeComponent("leaf", &journal));
    root->add(middle.get(), nullptr);
    middle->add(leaf.get(), nullptr);
    RecordingGraphics g;
    // A graphics on the root makes the whole tree displayable, which validate needs.
    root->graphics = &g;
    root->validate();
    EXPECT_TRUE(leaf->isValid());
    EXPECT_TRUE(root->isValid());

    // Without a repaint manager only the invalidation happens.
    leaf->revalidate();
    EXPECT_FALSE(leaf->isValid());
    EXPECT_FALSE(middle->isValid());
    EXPECT_FALSE(root->isValid());
    const int rootCount = root->getRefCount();
    {
        qorvtest::ToolkitScope toolkit;
        // Two revalidates in one tree queue the same root.
        leaf->revalidate();
        middle->revalidate();
        // The queue holds a single extra reference on the root, not one per call.
        EXPECT_EQ(rootCount + 1, root->getRefCount());
        journal.entries.clear();
        ui::GetRepaintManager()->validateInvalidComponents();
        // Validation drops the queued reference.
        EXPECT_EQ(rootCount, root->getRefCount());
        // Validation goes down from the root, while the layouts are journalled leaf first, then
        // middle, then root.
        const std::vector<std::string> expected = {"validate root", "validate middle", "layout leaf",
                                                   "layout middle", "layout root"};
        EXPECT_EQ(expected, journal.entries);
        EXPECT_TRUE(leaf->isValid());
        EXPECT_TRUE(root->isValid());
    }
}

TEST(Component, ValidateOfAnUndisplayableTreeLaysNothingOut)
{
    qorvtest::Journal journal;
    auto root = util::adopt(new ProbeContainer("root", &journal));
    auto leaf = util::adopt(new ProbeComponent("leaf", &journal));
    root->add(leaf.get(), nullptr);
    // With no graphics anywhere, the tree is not displayable.
    root->validate();
    leaf->validate();
    // The root journals its validate call, but nothing is laid out and neither node becomes valid.
    const std::vector<std::string> expected = {"validate root"};
    EXPECT_EQ(expected, journal.entries);
    EXPECT_FALSE(root->isValid());
    EXPECT_FALSE(leaf->isValid());
    EXPECT_FALSE(leaf->isDisplayable());

    RecordingGraphics g;
    // Once the root has a graphics, the leaf becomes displayable and returns the root's graphics
    // as its own.
    root->graphics = &g;
    EXPECT_TRUE(leaf->isDisplayable());
    EXPECT_EQ(&g, leaf->getGraphics());
    leaf->validate();
    EXPECT_TRUE(leaf->isValid());
}

TEST(Component, PaintsComponentThenBorderThenChildrenAndRestoresState)
{
    auto root = util::adopt(new ProbeContainer("root"));
    auto ui = util::adopt(new ui::ComponentUi());
    auto border = util::adopt(new qorvtest::OutlineBorder());
    auto child = util::adopt(new ProbeComponent("child"));
    // Root and child share one default delegate, which fills the background.
    root->setUi(ui.get());
    root->setBorder(border.get());
    root->setBounds(0, 0, 50, 40);
    root->add(child.get(), nullptr);
    child->setUi(ui.get());
    child->setBounds(5, 6, 10, 12);

    RecordingGraphics g;
    // Each recorded call shows its origin and clip, so the child's translation and clip are
    // visible.
    g.setClipBounds(0, 0, 50, 40);
    g.setClipEnabled(true);
    root->paint(g);
    // The expected order is the root's background, then its border, then the child's background at
    // origin 5,6 clipped to its own bounds.
    const std::vector<std::string> expected = {
        "fillRect 0 0 50 40 at 0 0 clip 0 0 50 40",
        "drawRect 0 0 50 40 at 0 0 clip 0 0 50 40",
        "fillRect 0 0 10 12 at 5 6 clip 5 6 10 12",
    };
    EXPECT_EQ(expected, g.calls);
    // After painting, the origin and clip are back to what the caller set.
    EXPECT_EQ(0, g.getOrigin().getX());
    EXPECT_EQ(ui::Rectangle(0, 0, 50, 40), g.getClipBounds());
    EXPECT_TRUE(g.isClipEnabled());

    // An invisible component paints nothing, not even its border.
    g.calls.clear();
    root->setVisible(false);
    root->paint(g);
    EXPECT_TRUE(g.calls.empty());
}

TEST(Component, DefaultDelegateFillsTheBackgroundWithBlendingOn)
{
    auto c = util::adopt(new ProbeComponent("c"));
    auto ui = util::adopt(new ui::ComponentUi());
    c->setUi(ui.get());
    c->setBounds(0, 0, 7, 3);
    c->setBackgroundColor(ui::Color(0.25f, 0.5f, 0.75f, 1.0f));
    RecordingGraphics g;
    // Starts from blending off, a closed color mask and modulation on, so the delegate's own state
    // settings show in the log.
    g.setBlendFactors(ui::BLEND_FACTOR_ONE, ui::BLEND_FACTOR_ZERO);
    g.setColorMask(false, false, false, false);
    g.setColorModulateEnabled(true);
    // Also logs state setters, not only drawing calls.
    g.recordState = true;
    ui->paint(g, *c);
    // The delegate opens the mask, sets alpha blending, sets the background color and turns
    // modulation off, all before filling its bounds.
    const std::vector<std::string> expected = {
        "setColorMask 1 1 1 1",
        "setBlendFactors " + std::to_string(ui::BLEND_FACTOR_SRC_ALPHA) + " " +
            std::to_string(ui::BLEND_FACTOR_ONE_MINUS_SRC_ALPHA) + " 0 0",
        "setColor 0.25 0.5 0.75 1",
        "setColorModulateEnabled 0 0 0 0",
        "fillRect 0 0 7 3 at 0 0",
    };
    EXPECT_EQ(expected, g.calls);
}

// disabled is the mask removed before the events are sent; handled lists the handlers expected to
// run, in order.
struct RoutingCase {
    const char* name;
    unsigned int disabled;
    std::vector<std::string> handled;
};

TEST(Component, ProcessEventRoutesByClassAndMask)
{
    auto parent = util::adopt(new ProbeContainer("parent"));
    auto c = util::adopt(new RoutingProbe());
    parent->add(c.get(), nullptr);
    EventLog parentLog;
    parent->addMouseWheelListener(&parentLog);

    // Every case sends one focus, one key, seven mouse and one change event. Clicked, entered,
    // exited, pressed and released reach the mouse handler, dragged and moved reach the motion
    // handler, and the change event reaches none. Clearing the mouse bit stops both the mouse and
    // the motion handlers.
    const RoutingCase cases[] = {
        {"all", 0, {"focus", "key", "mouse", "mouse", "mouse", "mouse", "mouse", "motion", "motion"}},
        {"no focus", ui::EVENT_MASK_FOCUS, {"key", "mouse", "mouse", "mouse", "mouse", "mouse", "motion", "motion"}},
        {"no key", ui::EVENT_MASK_KEY, {"focus", "mouse", "mouse", "mouse", "mouse", "mouse", "motion", "motion"}},
        {"no mouse", ui::EVENT_MASK_MOUSE, {"focus", "key"}},
    };
    for (const RoutingCase& rc : cases) {
        c->handled.clear();
        // All three bits are enabled again because the previous case cleared one of them.
        c->enableEvents(ui::EVENT_MASK_FOCUS | ui::EVENT_MASK_KEY | ui::EVENT_MASK_MOUSE);
        c->disableEvents(rc.disabled);
        ui::FocusEvent focus(c.get(), ui::FOCUS_EVENT_TYPE_GAINED, false, 0);
        c->processEvent(focus);
        ui::KeyEvent key(c.get(), ui::KEY_EVENT_TYPE_PRESSED, 0.0, 0, 0, 0);
        c->processEvent(key);
        const unsigned int ids[] = {ui::MOUSE_EVENT_TYPE_CLICKED, ui::MOUSE_EVENT_TYPE_ENTERED,
                                    ui::MOUSE_EVENT_TYPE_EXITED,  ui::MOUSE_EVENT_TYPE_PRESSED,
                                    ui::MOUSE_EVENT_TYPE_RELEASED, ui::MOUSE_EVENT_TYPE_DRAGGED,
                                    ui::MOUSE_EVENT_TYPE_MOVED};
        for (unsigned int id : ids) {
            ui::MouseEvent mouse(c.get(), id, 0.0, 0, 1, 2, 1, false);
            c->processEvent(mouse);
        }
        ui::ChangeEvent change(c.get());
        // A change event matches no handler, so no case lists it.
        c->processEvent(change);
        EXPECT_EQ(rc.handled, c->handled) << rc.name;
    }
    parent->removeMouseWheelListener(&parentLog);
}

TEST(Component, MouseHandlersCallTheListenersByEventId)
{
    auto c = util::adopt(new ProbeComponent("c"));
    EventLog log;
    c->addMouseListener(&log);
    c->addMouseMotionListener(&log);
    // No mask bit is enabled here; registered listeners are enough to deliver the events.
    const unsigned int ids[] = {ui::MOUSE_EVENT_TYPE_CLICKED, ui::MOUSE_EVENT_TYPE_DRAGGED,
                                ui::MOUSE_EVENT_TYPE_ENTERED, ui::MOUSE_EVENT_TYPE_EXITED,
                                ui::MOUSE_EVENT_TYPE_MOVED,   ui::MOUSE_EVENT_TYPE_PRESSED,
                                ui::MOUSE_EVENT_TYPE_RELEASED};
    for (unsigned int id : ids) {
        // x carries the id, so each log entry shows which id reached which handler.
        ui::MouseEvent e(c.get(), id, 0.0, 0, static_cast<int>(id), 7, 1, false);
        c->processEvent(e);
    }
    const std::vector<std::string> expected = {"clicked 13 7", "dragged 14 7", "entered 15 7", "exited 16 7",
                                               "moved 17 7",   "pressed 18 7", "released 19 7"};
    EXPECT_EQ(expected, log.entries);
    c->removeMouseListener(&log);
    c->removeMouseMotionListener(&log);
}

TEST(Component, WheelEventsBubbleToTheFirstAncestorThatTakesThem)
{
    auto top = util::adopt(new ProbeContainer("top"));
    auto middle = util::adopt(new ProbeContainer("middle"));
    auto leaf = util::adopt(new RoutingProbe());
    top->add(middle.get(), nullptr);
    middle->add(leaf.get(), nullptr);
    // The offsets show that a bubbled event keeps its point: the top level logs 3,4, not a
    // translated point.
    middle->setBounds(10, 10, 50, 50);
    leaf->setBounds(5, 5, 10, 10);
    EventLog topLog;
    top->addMouseWheelListener(&topLog);

    // Default mask, no wheel listener: the event goes up unchanged.
    ui::MouseWheelEvent first(leaf.get(), 0.0, 0, 3, 4, ui::SCROLL_TYPE_WHEEL, 1, 5);
    leaf->processEvent(first);
    // Neither a wheel bit nor a wheel listener, so the leaf's wheel handler never runs.
    EXPECT_TRUE(leaf->handled.empty());
    const std::vector<std::string> bubbled = {"wheel 3 4"};
    EXPECT_EQ(bubbled, topLog.entries);

    // With the wheel bit the component takes the event itself.
    leaf->enableEvents(ui::EVENT_MASK_MOUSE_WHEEL);
    ui::MouseWheelEvent second(leaf.get(), 0.0, 0, 3, 4, ui::SCROLL_TYPE_WHEEL, 1, 5);
    leaf->processEvent(second);
    EXPECT_EQ(std::vector<std::string>{"wheel"}, leaf->handled);
    EXPECT_EQ(1u, topLog.entries.size());

    // Clearing it again restores bubbling; a registered wheel listener is
    // enough to keep the event.
    leaf->disableEvents(ui::EVENT_MASK_MOUSE_WHEEL);
    leaf->handled.clear();
    leaf->processEvent(second);
    EXPECT_TRUE(leaf->handled.empty());
    EXPECT_EQ(2u, topLog.entries.size());
    EventLog leafLog;
    leaf->addMouseWheelListener(&leafLog);
    // The leaf keeps the event, so the top-level count stays at 2.
    leaf->processEvent(second);
    EXPECT_EQ(std::vector<std::string>{"wheel"}, leaf->handled);
    EXPECT_EQ(std::vector<std::string>{"wheel 3 4"}, leafLog.entries);
    EXPECT_EQ(2u, topLog.entries.size());
    leaf->removeMouseWheelListener(&leafLog);

    // A root that does not take it drops it.
    top->removeMouseWheelListener(&topLog);
    // Nothing in the chain takes the event, so no listener is told.
    leaf->processEvent(second);
    EXPECT_EQ(2u, topLog.entries.size());
}

TEST(Component, ListenerRegisteredTwiceIsCountedAndToldOnce)
{
    auto c = util::adopt(new ProbeComponent("c"));
    EventLog log;
    c->addMouseWheelListener(&log);
    // A second add of the same listener does not add a second entry.
    c->addMouseWheelListener(&log);
    EXPECT_EQ(1u, c->getMouseWheelListenerCount());
    EXPECT_EQ(&log, c->getMouseWheelListener(0));
    ui::MouseWheelEvent e(c.get(), 0.0, 0, 1, 1, ui::SCROLL_TYPE_WHEEL, 1, 1);
    // The listener is told once even though it was added twice.
    c->processEvent(e);
    EXPECT_EQ(1u, log.entries.size());
    // The two adds are counted: the first remove leaves the entry and only the second removes it.
    c->removeMouseWheelListener(&log);
    EXPECT_EQ(1u, c->getMouseWheelListenerCount());
    c->removeMouseWheelListener(&log);
    EXPECT_EQ(0u, c->getMouseWheelListenerCount());

    c->addMouseListener(&log);
    c->addMouseMotionListener(&log);
    // Two adds, so two removes below keep the registry empty before the log is destroyed.
    c->addMouseMotionListener(&log);
    EXPECT_EQ(1u, c->getMouseListenerCount());
    EXPECT_EQ(1u, c->getMouseMotionListenerCount());
    EXPECT_EQ(0u, c->getKeyListenerCount());
    c->removeMouseListener(&log);
    c->removeMouseMotionListener(&log);
    c->removeMouseMotionListener(&log);
}

TEST(Component, SetUiInstallsOnceAndHoldsACountedReference)
{
    auto c = util::adopt(new ProbeComponent("c"));
    auto first = util::adopt(new CountingUi());
    auto second = util::adopt(new CountingUi());
    c->setUi(first.get());
    EXPECT_EQ(1, first->installs);
    // Two references: the test's and the component's.
    EXPECT_EQ(2, first->getRefCount());
    // Setting the same delegate again neither installs again nor uninstalls.
    c->setUi(first.get());
    EXPECT_EQ(1, first->installs);
    EXPECT_EQ(0, first->uninstalls);
    const int repaints = c->repaints;
    // Switching delegates uninstalls and releases the old one, installs the new one and does not
    // repaint.
    c->setUi(second.get());
    EXPECT_EQ(1, first->uninstalls);
    EXPECT_EQ(1, first->getRefCount());
    EXPECT_EQ(1, second->installs);
    EXPECT_EQ(repaints, c->repaints);
    // A second reference keeps the delegate alive, so its count after the component is gone can be
    // checked.
    const util::Ref<CountingUi> kept = second;
    c.reset();
    EXPECT_EQ(1, second->uninstalls);
    // The component uninstalled and released its delegate, leaving the test's two references.
    EXPECT_EQ(2, second->getRefCount());
}

TEST(Component, SizesComeFromTheOverrideOrTheDelegate)
{
    auto c = util::adopt(new ProbeComponent("c"));
    // With no delegate, the preferred override also answers for minimum and maximum.
    c->setPreferredSize(40, 50);
    EXPECT_EQ(ui::Dimension(40, 50), c->getPreferredSize());
    EXPECT_EQ(ui::Dimension(40, 50), c->getMinimumSize());
    EXPECT_EQ(ui::Dimension(40, 50), c->getMaximumSize());

    // A delegate that only knows the preferred size reports it as minimum
    // and maximum; the override still wins for the preferred size only.
    auto ui = util::adopt(new PreferredOnlyUi());
    c->setUi(ui.get());
    EXPECT_EQ(ui::Dimension(40, 50), c->getPreferredSize());
    // With a delegate, minimum and maximum come from the delegate's preferred size, not from the
    // override.
    EXPECT_EQ(ui::Dimension(30, 20), c->getMinimumSize());
    EXPECT_EQ(ui::Dimension(30, 20), c->getMaximumSize());

    const int revalidates = c->revalidates;
    // Setting the same size again does not revalidate.
    c->setPreferredSize(ui::Dimension(40, 50));
    EXPECT_EQ(revalidates, c->revalidates);
    c->clearPreferredSize();
    EXPECT_EQ(revalidates + 1, c->revalidates);
    EXPECT_EQ(ui::Dimension(30, 20), c->getPreferredSize());
    // Clearing an already cleared size does nothing.
    c->clearPreferredSize();
    EXPECT_EQ(revalidates + 1, c->revalidates);
}

TEST(Component, SettersActOnRealChangesOnly)
{
    auto c = util::adopt(new ProbeComponent("c"));
    // Each case applies one change to the same component and gives the repaints and revalidates it
    // must add.
    struct Case {
        const char* name;
        void (*change)(ui::Component&);
        int repaints;
        int revalidates;
    };
    // The cases run in order on shared state, so each "same" case compares against what the
    // earlier cases left. The background case repaints although its color equals the starting
    // grey. Font and visibility changes also revalidate, while a traversal key change does
    // neither.
    const Case cases[] = {
        {"same enabled", [](ui::Component& x) { x.setEnabled(true); }, 0, 0},
        {"disable", [](ui::Component& x) { x.setEnabled(false); }, 1, 0},
        {"same focusable", [](ui::Component& x) { x.setFocusable(false); }, 0, 0},
        {"focusable", [](ui::Component& x) { x.setFocusable(true); }, 1, 0},
        {"same font", [](ui::Component& x) { x.setFont(ui::Font("SansSerif", ui::FONT_STYLE_PLAIN, 12)); }, 0, 0},
        {"font", [](ui::Component& x) { x.setFont(ui::Font("SansSerif", ui::FONT_STYLE_BOLD, 12)); }, 1, 1},
        {"same foreground", [](ui::Component& x) { x.setForegroundColor(ui::Color(0.0f, 0.0f, 0.0f, 1.0f)); }, 0, 0},
        {"foreground", [](ui::Component& x) { x.setForegroundColor(ui::Color(1.0f, 0.0f, 0.0f, 1.0f)); }, 1, 0},
        {"background", [](ui::Component& x) { x.setBackgroundColor(ui::Color(0.5f, 0.5f, 0.5f, 1.0f)); }, 1, 0},
        {"same visible", [](ui::Component& x) { x.setVisible(true); }, 0, 0},
        {"hide", [](ui::Component& x) { x.setVisible(false); }, 1, 1},
        {"traversal key", [](ui::Component& x) {
             x.setFocusTraversalKey(ui::FOCUS_TRAVERSAL_DIRECTION_FORWARD, ui::KeyStroke(1, 2, 3));
         }, 0, 0},
    };
    for (const Case& tc : cases) {
        const int repaints = c->repaints;
        const int revalidates = c->revalidates;
        tc.change(*c);
        EXPECT_EQ(repaints + tc.repaints, c->repaints) << tc.name;
        EXPECT_EQ(revalidates + tc.revalidates, c->revalidates) << tc.name;
    }
    EXPECT_FALSE(c->isEnabled());
    EXPECT_TRUE(c->isFocusable());
    EXPECT_FALSE(c->isVisible());
    EXPECT_EQ(ui::KeyStroke(1, 2, 3), c->getFocusTraversalKey(ui::FOCUS_TRAVERSAL_DIRECTION_FORWARD));
}

TEST(Component, BorderIsCountedAndGivesTheInsets)
{
    auto c = util::adopt(new ProbeComponent("c"));
    auto border = util::adopt(new ui::EmptyBorder(1, 2, 3, 4));
    c->setBorder(border.get());
    // The component holds one reference besides the test's.
    EXPECT_EQ(2, border->getRefCount());
    EXPECT_EQ(ui::Insets(1, 2, 3, 4), c->getInsets());
    const int revalidates = c->revalidates;
    // The same border again does not revalidate.
    c->setBorder(border.get());
    EXPECT_EQ(revalidates, c->revalidates);
    // 0 removes the border, releases it and brings the insets back to zero.
    c->setBorder(0);
    EXPECT_EQ(1, border->getRefCount());
    EXPECT_EQ(ui::Insets(0, 0, 0, 0), c->getInsets());
    c->setBorder(border.get());
    border.reset();
    // The component's reference is the last one; destruction releases it.
}

TEST(Component, NameIsCopiedAndMayBeSetFromItself)
{
    auto c = util::adopt(new ProbeComponent("c"));
    char buffer[] = "button";
    // The name is copied, so later writes to the buffer do not show.
    c->setName(buffer);
    buffer[0] = 'X';
    EXPECT_STREQ("button", c->getName());
    // Passing the component's own name back in must keep it intact.
    c->setName(c->getName());
    EXPECT_STREQ("button", c->getName());
}

TEST(Component, ScrollRectToVisibleGoesToTheParentUnchanged)
{
    struct Scroller : public ProbeContainer {
        std::vector<ui::Rectangle> asked;
        void scrollRectToVisible(const ui::Rectangle& r) override { asked.push_back(r); }
    };
    auto parent = util::adopt(new Scroller());
    auto c = util::adopt(new ProbeComponent("c"));
    // With no parent the request goes nowhere.
    c->scrollRectToVisible(ui::Rectangle(1, 2, 3, 4));
    parent->add(c.get(), nullptr);
    c->setBounds(10, 10, 5, 5);
    // The request reaches the parent as given, not offset by the component's 10,10 location.
    c->scrollRectToVisible(ui::Rectangle(1, 2, 3, 4));
    ASSERT_EQ(1u, parent->asked.size());
    EXPECT_EQ(ui::Rectangle(1, 2, 3, 4), parent->asked[0]);
}

TEST(Component, FocusOwnerHasTheFocusAndRepaintsOnChange)
{
    auto a = util::adopt(new ProbeComponent("a"));
    auto b = util::adopt(new ProbeComponent("b"));
    a->setFocusable(true);
    b->setFocusable(true);
    EXPECT_FALSE(a->hasFocus());
    {
        qorvtest::ToolkitScope toolkit;
        ui::KeyboardFocusManager& focus = ui::GetEventDispatcher()->getKeyboardFocusManager();
        const int aRepaints = a->repaints;
        // Gaining the focus repaints the new owner once.
        focus.setFocusOwner(a.get());
        EXPECT_TRUE(a->hasFocus());
        EXPECT_EQ(aRepaints + 1, a->repaints);
        const int bRepaints = b->repaints;
        // Losing the focus repaints the old owner once.
        focus.setFocusOwner(b.get());
        EXPECT_FALSE(a->hasFocus());
        EXPECT_TRUE(b->hasFocus());
        EXPECT_EQ(aRepaints + 2, a->repaints);
        EXPECT_EQ(bRepaints + 1, b->repaints);
        // A dying owner is forgotten without events.
        b.reset();
        EXPECT_EQ(nullptr, focus.getFocusOwner());
    }
    EXPECT_FALSE(a->hasFocus());
}

TEST(Component, RootPaneIsTheNearestRootPaneAncestor)
{
    // A root pane's content pane is where its children are added.
    auto rootPane = util::adopt(new ui::RootPane());
    auto middle = util::adopt(new ProbeContainer("middle"));
    auto leaf = util::adopt(new ProbeComponent("leaf"));
    rootPane->getContentPane()->add(middle.get(), nullptr);
    middle->add(leaf.get(), nullptr);
    EXPECT_EQ(rootPane.get(), leaf->getRootPane());
    EXPECT_EQ(rootPane.get(), static_cast<const ui::Component*>(middle.get())->getRootPane());
    // A root pane reports itself.
    EXPECT_EQ(rootPane.get(), rootPane->getRootPane());
}

TEST(Component, SingletonsComeAndGoWithTheCountedStart)
{
    // The singletons exist only between Initialize and Release.
    ASSERT_EQ(nullptr, ui::GetRepaintManager());
    auto c = util::adopt(new ProbeComponent("c"));
    c->setFocusable(true);
    // Initialize is counted, so the second call keeps the same singletons.
    ui::Initialize();
    ui::Initialize();
    ui::RepaintManager* manager = ui::GetRepaintManager();
    ASSERT_NE(nullptr, manager);
    ASSERT_NE(nullptr, ui::GetEventDispatcher());
    ASSERT_NE(nullptr, ui::GetUiManager());
    ui::GetEventDispatcher()->getKeyboardFocusManager().setFocusOwner(c.get());
    // The first Release only decrements the count: the manager and the focus owner survive.
    ui::Release();
    EXPECT_EQ(manager, ui::GetRepaintManager());
    EXPECT_TRUE(c->hasFocus());
    // The last Release destroys the singletons and with them the focus owner.
    ui::Release();
    EXPECT_EQ(nullptr, ui::GetRepaintManager());
    EXPECT_EQ(nullptr, ui::GetEventDispatcher());
    EXPECT_EQ(nullptr, ui::GetUiManager());
    // Components outlive the singletons and simply stop asking for repaints.
    c->setBounds(1, 2, 3, 4);
    EXPECT_FALSE(c->hasFocus());
    // A fresh start has no focus owner.
    ui::Initialize();
    EXPECT_EQ(nullptr, ui::GetEventDispatcher()->getKeyboardFocusManager().getFocusOwner());
    ui::Release();
}

struct MakeComponent {
    // Factory the registry suites use for the component under test.
    static util::Ref<ui::Component> make() { return util::adopt(new ui::Component(0)); }
};

// Each move is a real change, so every component listener hears one event.
struct MoveComponent {
    // y stays 0 while x grows by 1, so each call is a real move.
    static void fire(ui::Component& component) { component.setLocation(component.getX() + 1, 0); }
};

using ComponentRegistries = ::testing::Types<
    qorvtest::NotifyingRegistry<MakeComponent, &ui::Component::addComponentListener,
                                &ui::Component::removeComponentListener, MoveComponent>,
    qorvtest::IndexedRegistry<MakeComponent, &ui::Component::addKeyListener, &ui::Component::removeKeyListener,
                              &ui::Component::getKeyListenerCount, &ui::Component::getKeyListener>,
    qorvtest::IndexedRegistry<MakeComponent, &ui::Component::addMouseListener, &ui::Component::removeMouseListener,
                              &ui::Component::getMouseListenerCount, &ui::Component::getMouseListener>,
    qorvtest::IndexedRegistry<MakeComponent, &ui::Component::addMouseMotionListener,
                              &ui::Component::removeMouseMotionListener, &ui::Component::getMouseMotionListenerCount,
                              &ui::Component::getMouseMotionListener>,
    qorvtest::IndexedRegistry<MakeComponent, &ui::Component::addMouseWheelListener,
                              &ui::Component::removeMouseWheelListener, &ui::Component::getMouseWheelListenerCount,
                              &ui::Component::getMouseWheelListener>>;

}

namespace qorvtest {
// Runs the shared registry suite on each listener kind: component listeners are checked through
// the moves they hear, and the others through their count and index getters.
INSTANTIATE_TYPED_TEST_SUITE_P(Component, ListenerRegistry, ComponentRegistries);
}

namespace {

using ComponentDeathTest = ::testing::Test;

// gtest runs suites whose name ends in DeathTest before the others.
TEST_F(ComponentDeathTest, ContractViolationsStopTheProcess)
{
    auto c = util::adopt(new ProbeComponent("c"));
    // Each contract check aborts the process with the asserted expression as its message.
    EXPECT_DEATH(c->setName(0), "0 != name");
    EXPECT_DEATH(c->getFocusTraversalKey(ui::FOCUS_TRAVERSAL_DIRECTION__count),
                 "direction < FOCUS_TRAVERSAL_DIRECTION__count");
    EXPECT_DEATH(c->setFocusTraversalKey(ui::FOCUS_TRAVERSAL_DIRECTION__count, ui::KeyStroke(0, 0, 0)),
                 "direction < FOCUS_TRAVERSAL_DIRECTION__count");
    EXPECT_DEATH(c->addMouseListener(0), "0 != listener");
    EventLog log;
    // Removing a listener that was never added is a contract violation, not a no-op.
    EXPECT_DEATH(c->removeMouseListener(&log), "Assertion failed: \\(0\\), function removeListener");
    EXPECT_DEATH(c->getMouseListener(0), "index < count\\(\\)");
    ui::MouseEvent wheelIdWithoutWheelClass(c.get(), ui::MOUSE_EVENT_TYPE_WHEEL, 0.0, 0, 0, 0, 1, false);
    // A plain mouse event carrying the wheel id aborts on the assertion that the id is the moved
    // id.
    EXPECT_DEATH(c->processEvent(wheelIdWithoutWheelClass), "MOUSE_EVENT_TYPE_MOVED == id");
}

}
