/*
 * Tests keyboard focus traversal by building a small tree of probe components that write focus
 * changes into one shared journal. Each test then sends Tab or Shift-Tab through the event
 * dispatcher's key path and checks both the new focus owner and the journal lines. Most tests
 * drain the journal right after setting the owner, so the comparison sees only the traversal's own
 * lost and gained notes. The cases cover depth-first order with hidden containers skipped,
 * wrapping at both ends, starting from a container or a hidden field, a sole focusable owner, and
 * an owner with no parent.
 */
#include "support/componentprobes.h"
#include "support/eventprobes.h"

#include "ui/eventdispatcher.h"
#include "ui/initialize.h"
#include "ui/keyboardfocusmanager.h"
#include "util/ref.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using qorvtest::EventComponent;
using qorvtest::EventContainer;
using qorvtest::Journal;
using Lines = std::vector<std::string>;

// The key code that tab() presses; every traversal expectation below relies on the dispatcher
// reading it as Tab.
const int TAB = 48;

// root
//   panel: a, b
//   page (hidden): d
//   e
// Every leaf and the panel are focusable.
class FocusTraversalTest : public ::testing::Test {
public:
    // The order of the add calls sets the traversal order: panel's a then b, then page's d, then
    // e.
    FocusTraversalTest()
        : root(util::adopt(new EventContainer("root", &journal)))
        , panel(util::adopt(new EventContainer("panel", &journal)))
        , page(util::adopt(new EventContainer("page", &journal)))
        , a(util::adopt(new EventComponent("a", &journal)))
        , b(util::adopt(new EventComponent("b", &journal)))
        , d(util::adopt(new EventComponent("d", &journal)))
        , e(util::adopt(new EventComponent("e", &journal)))
        , dispatcher(*ui::GetEventDispatcher())
        , focus(dispatcher.getKeyboardFocusManager())
    {
        root->add(panel.get(), nullptr);
        panel->add(a.get(), nullptr);
        panel->add(b.get(), nullptr);
        root->add(page.get(), nullptr);
        page->add(d.get(), nullptr);
        root->add(e.get(), nullptr);
        // Hiding page after d is added keeps d focusable but out of the traversal, which the
        // hidden-page cases depend on.
        page->setVisible(false);
        // The panel is made focusable too, yet the traversal lists only leaves, so a focused panel
        // is an owner but never a Tab stop.
        for (ui::Component* c : {static_cast<ui::Component*>(panel.get()), static_cast<ui::Component*>(a.get()),
                                 static_cast<ui::Component*>(b.get()), static_cast<ui::Component*>(d.get()),
                                 static_cast<ui::Component*>(e.get())}) {
            c->setFocusable(true);
        }
    }

    // Sends the key press to root, not to the owner; the modifiers pick the direction, with shift
    // stepping backwards in the cases below.
    void tab(unsigned int modifiers = 0)
    {
        dispatcher.dispatchKeyEvent(*root, ui::KEY_EVENT_TYPE_PRESSED, 1.0, modifiers, TAB, 0);
    }
    // Drains the journal, so calling it before an action leaves only that action's lines for the
    // next call to return.
    Lines take() { return journal.take(); }

    // Before the toolkit: components that the repaint manager still holds
    // note their deletion when it goes.
    Journal journal;
    qorvtest::ToolkitScope toolkit;
    // These Refs are declared after the toolkit, so they are released while it still exists.
    util::Ref<EventContainer> root;
    util::Ref<EventContainer> panel;
    util::Ref<EventContainer> page;
    util::Ref<EventComponent> a;
    util::Ref<EventComponent> b;
    util::Ref<EventComponent> d;
    util::Ref<EventComponent> e;
    // Both are bound once in the constructor; focus is the same manager the dispatcher consults
    // for key presses.
    ui::EventDispatcher& dispatcher;
    ui::KeyboardFocusManager& focus;
};

// From root the traversal is a, b, e: the panel is a container and d sits under the hidden page.
TEST_F(FocusTraversalTest, TraversalListsTheVisibleLeavesDepthFirst)
{
    std::vector<ui::Component*> traversal;
    ui::KeyboardFocusManager::getFocusTraversal(root.get(), traversal);
    EXPECT_EQ((std::vector<ui::Component*>{a.get(), b.get(), e.get()}), traversal);
    // No owner has been set, so there is no cycle root; once b owns the focus, its ancestor root
    // becomes the cycle root.
    EXPECT_EQ(nullptr, focus.getFocusCycleRoot());
    focus.setFocusOwner(b.get());
    EXPECT_EQ(root.get(), focus.getFocusCycleRoot());
}

TEST_F(FocusTraversalTest, TabAndShiftTabFollowTheTraversalRoundTheEnds)
{
    // Exactly one of owner and containerOwner is set per case, because leaves and containers have
    // different probe types.
    struct Case {
        const char* what;
        EventComponent* owner;
        EventContainer* containerOwner;
        unsigned int modifiers;
        const ui::Component* expected;
    };
    const unsigned int SHIFT = ui::EVENT_MODIFIER_SHIFT;
    // Worked against the traversal a, b, e: from b, Tab gives e since d is skipped; from e, Tab
    // wraps to a. Owners outside the traversal (panel, d) start at a for Tab and at e for
    // Shift-Tab.
    const Case cases[] = {
        {"Tab goes to the next leaf", a.get(), 0, 0, b.get()},
        {"Tab skips a hidden page", b.get(), 0, 0, e.get()},
        {"Tab wraps round to the first", e.get(), 0, 0, a.get()},
        {"Shift-Tab goes back", b.get(), 0, SHIFT, a.get()},
        {"Shift-Tab wraps round to the last", a.get(), 0, SHIFT, e.get()},
        {"Shift-Tab skips a hidden page", e.get(), 0, SHIFT, b.get()},
        {"Tab from a focused container starts at the first", 0, panel.get(), 0, a.get()},
        {"Shift-Tab from a focused container starts at the last", 0, panel.get(), SHIFT, e.get()},
        {"Tab from a field on a hidden page starts at the first", d.get(), 0, 0, a.get()},
        {"Shift-Tab from a field on a hidden page starts at the last", d.get(), 0, SHIFT, e.get()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Picks whichever of the two owner pointers the case filled in.
        ui::Component* owner = 0 != c.owner ? static_cast<ui::Component*>(c.owner) : c.containerOwner;
        focus.setFocusOwner(owner);
        // Clears the lines that setFocusOwner itself logged.
        take();
        tab(c.modifiers);
        EXPECT_EQ(c.expected, focus.getFocusOwner());
        // Exactly two lines are expected, in this order: the old owner's loss, then the new
        // owner's gain.
        EXPECT_EQ((Lines{std::string(owner->getName()) + " lost to " + c.expected->getName(),
                         std::string(c.expected->getName()) + " gained from " + owner->getName()}),
                  take());
    }
}

// With only a focusable, the traversal is just a, so both directions land back on it.
TEST_F(FocusTraversalTest, ASoleFocusableOwnerKeepsTheFocusSilently)
{
    for (ui::Component* c : {static_cast<ui::Component*>(panel.get()), static_cast<ui::Component*>(b.get()),
                             static_cast<ui::Component*>(d.get()), static_cast<ui::Component*>(e.get())}) {
        c->setFocusable(false);
    }
    focus.setFocusOwner(a.get());
    take();
    tab();
    tab(ui::EVENT_MODIFIER_SHIFT);
    EXPECT_EQ(a.get(), focus.getFocusOwner());
    // No lines at all: when the owner does not change, no lost or gained note is written.
    EXPECT_EQ(Lines{}, take());
}

// After a, b and e are disabled, d is still hidden and only the panel stays focusable, but the
// panel is no Tab stop, so nothing can take the focus.
TEST_F(FocusTraversalTest, AnOwnerThatBecameUnfocusableWithNothingElseFocusableLosesTheFocus)
{
    focus.setFocusOwner(a.get());
    for (ui::Component* c : {static_cast<ui::Component*>(a.get()), static_cast<ui::Component*>(b.get()),
                             static_cast<ui::Component*>(e.get())}) {
        c->setEnabled(false);
    }
    take();
    tab();
    EXPECT_EQ(nullptr, focus.getFocusOwner());
    // The loss is still reported, naming none as the receiver.
    EXPECT_EQ((Lines{"a lost to none"}), take());
}

// A parentless owner has no cycle root; the Tab below is still sent to root, and
// focusPreviousComponent is called directly.
TEST_F(FocusTraversalTest, AnOwnerWithoutAParentHasNoCycleToTraverse)
{
    const util::Ref<EventComponent> alone = util::adopt(new EventComponent("alone", &journal));
    alone->setFocusable(true);
    focus.setFocusOwner(alone.get());
    take();
    tab();
    focus.focusPreviousComponent();
    EXPECT_EQ(alone.get(), focus.getFocusOwner());
    EXPECT_EQ(nullptr, focus.getFocusCycleRoot());
    // Neither direction moved the focus, so nothing was logged.
    EXPECT_EQ(Lines{}, take());
}

}
