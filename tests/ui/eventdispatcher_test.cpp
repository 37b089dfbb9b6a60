/*
 * Tests how the event dispatcher routes mouse, wheel and key events through a small tree of probe
 * components. It also covers how the keyboard focus manager and the menu selection manager take
 * part. The fixture starts a toolkit, builds root, panel, button and field with fixed bounds, and
 * drives the dispatcher through helpers that take root coordinates. Each probe notes what it
 * receives in a shared journal, and take() hands back the lines noted since the last call, so each
 * expectation sees only the newest lines. The later tests delete components in mid-dispatch or end
 * the toolkit early, and the death tests check the asserted preconditions.
 */
#include "support/componentprobes.h"
#include "support/eventprobes.h"

#include "ui/container.h"
#include "ui/eventdispatcher.h"
#include "ui/initialize.h"
#include "ui/menuelement.h"
#include "ui/menuselectionmanager.h"
#include "ui/repaintmanager.h"
#include "util/ref.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using qorvtest::EventComponent;
using qorvtest::EventContainer;
using qorvtest::Journal;
using Lines = std::vector<std::string>;

// A menu element for the dispatcher's routing: it stands for a component,
// has the sub-elements it is given, and notes when it enters or leaves the
// selection path.
class MenuElementProbe : public ui::MenuElement {
public:
    // The journal may be null; then selection changes are simply not noted, as in the hit-testing
    // test.
    MenuElementProbe(ui::Component& component, Journal* journal)
        : m_component(component)
        , m_journal(journal)
    {
    }

    const ui::Component* getComponent() const override { return &m_component; }
    ui::Component* getComponent() override { return &m_component; }
    // at() throws std::out_of_range for an index past the sub-elements given.
    ui::MenuElement* getSubElement(unsigned int index) const override { return subElements.at(index); }
    unsigned int getSubElementCount() const override { return static_cast<unsigned int>(subElements.size()); }
    // Notes "<name> selected" or "<name> deselected"; the menu selection test relies on the exact
    // order of these lines.
    void menuSelectionChanged(bool isIncluded) override
    {
        if (0 != m_journal) {
            m_journal->add(std::string(m_component.getName()) + (isIncluded ? " selected" : " deselected"));
        }
    }
    // Both processors do nothing, so every line the tests see comes from the components' own
    // probes, and pressing an item never changes the selected path.
    void processKeyEvent(ui::KeyEvent&, const util::Vector<ui::MenuElement*>&, ui::MenuSelectionManager&) override {}
    void processMouseEvent(ui::MouseEvent&, const util::Vector<ui::MenuElement*>&,
                           ui::MenuSelectionManager&) override
    {
    }

    // Public so tests wire the menu tree directly; the pointers are not owned and must stay alive
    // while a path containing this element is selected.
    std::vector<ui::MenuElement*> subElements;

private:
    // Held by reference: the component must outlive the probe.
    ui::Component& m_component;
    Journal* m_journal;
};

// Builds a selection path in the order given, outermost element first, as the tests pass the popup
// before its item.
util::Vector<ui::MenuElement*> path(std::initializer_list<ui::MenuElement*> elements)
{
    util::Vector<ui::MenuElement*> result;
    for (ui::MenuElement* element : elements) {
        result.append(element);
    }
    return result;
}

// root (0, 0, 200, 100)
//   panel (10, 20, 100, 60)
//     button (5, 5, 30, 20)     root coordinates 15..45, 25..45
//     field (50, 5, 30, 20)     root coordinates 60..90, 25..45
// Neither container has a layout, so the bounds stay as given.
class EventDispatcherTest : public ::testing::Test {
public:
    // Members are built in declaration order: journal, then the toolkit, then the components, then
    // the dispatcher fetched from the started toolkit. They are destroyed the other way round, so
    // the Refs are released before the toolkit ends.
    EventDispatcherTest()
        : root(util::adopt(new EventContainer("root", &journal)))
        , panel(util::adopt(new EventContainer("panel", &journal)))
        , button(util::adopt(new EventComponent("button", &journal)))
        , field(util::adopt(new EventComponent("field", &journal)))
        , dispatcher(*ui::GetEventDispatcher())
        , focus(dispatcher.getKeyboardFocusManager())
    {
        root->setLayout(0);
        panel->setLayout(0);
        root->setBounds(0, 0, 200, 100);
        panel->setBounds(10, 20, 100, 60);
        button->setBounds(5, 5, 30, 20);
        field->setBounds(50, 5, 30, 20);
        // Both children go into the panel in this order, which is also the order focus traversal
        // follows from button to field.
        root->add(panel.get(), nullptr);
        panel->add(button.get(), nullptr);
        panel->add(field.get(), nullptr);
        // Only the field is focusable here, so a press on the button or on either container never
        // moves the focus.
        field->setFocusable(true);
        // Without this, the repaint manager would still hold the root, and deleting a component in
        // a lifetime test would not happen when its last Ref goes.
        settle();
    }

    // The repaint manager holds the roots it is to validate; tests of
    // lifetimes need it to let go.
    static void settle() { ui::GetRepaintManager()->removeAllInvalidComponents(); }

    // Coordinates are root-relative; the time is 1.0, the click count is 1, and the first button
    // is held unless a test says otherwise.
    void mouse(unsigned int id, double x, double y, unsigned int modifiers = ui::EVENT_MODIFIER_BUTTON1)
    {
        dispatcher.dispatchMouseEvent(*root, id, 1.0, modifiers, ui::Point(x, y), 1);
    }
    void motion(unsigned int id, double x, double y)
    {
        // Motion carries no modifiers and a click count of 0, so a drag is told apart from a move
        // only by its id.
        dispatcher.dispatchMouseMotionEvent(*root, id, 1.0, 0, ui::Point(x, y), 0);
    }
    void key(unsigned int id, int keyCode, char keyChar, unsigned int modifiers = 0)
    {
        dispatcher.dispatchKeyEvent(*root, id, 1.0, modifiers, keyCode, keyChar);
    }
    // Returns the lines noted since the last call and clears them.
    Lines take() { return journal.take(); }

    // Before the toolkit: components that the repaint manager still holds
    // note their deletion when it goes.
    Journal journal;
    // Must come after the journal and before the components so that it outlives every component
    // Ref and is outlived by the journal.
    qorvtest::ToolkitScope toolkit;
    util::Ref<EventContainer> root;
    util::Ref<EventContainer> panel;
    util::Ref<EventComponent> button;
    util::Ref<EventComponent> field;
    // Both references point into the toolkit's objects and are valid only while the toolkit lives.
    ui::EventDispatcher& dispatcher;
    ui::KeyboardFocusManager& focus;
};

TEST_F(EventDispatcherTest, MovingFromAChildOntoItsParentSendsExitedThenEnteredInEachOwnCoordinates)
{
    // (20.5, 30.25) lies in the button (root 15..45, 25..45); less its offset (15, 25) it is (5.5,
    // 5.25), which the probe notes as 5 5.
    motion(ui::MOUSE_EVENT_TYPE_MOVED, 20.5, 30.25);
    EXPECT_EQ((Lines{"button entered 5 5", "button moved 5 5"}), take());
    motion(ui::MOUSE_EVENT_TYPE_MOVED, 12, 22);
    // At (12, 22) the pointer has left the button but is still in the panel. The exit is noted
    // first, at the new point in the button's coordinates (12-15, 22-25), and only then the
    // panel's enter.
    EXPECT_EQ((Lines{"button exited -3 -3", "panel entered 2 2", "panel moved 2 2"}), take());
    motion(ui::MOUSE_EVENT_TYPE_MOVED, 13, 23);
    EXPECT_EQ((Lines{"panel moved 3 3"}), take());
    // An invisible child is passed over.
    button->setVisible(false);
    motion(ui::MOUSE_EVENT_TYPE_MOVED, 20, 30);
    // With the button hidden, (20, 30) goes to the panel at (20-10, 30-20) = (10, 10), and no exit
    // is sent for the hidden button.
    EXPECT_EQ((Lines{"panel moved 10 10"}), take());
}

TEST_F(EventDispatcherTest, PressDragsAndReleaseGoToThePressedChildWhileEnteredAndExitedGoOn)
{
    // The entered event comes before the press, so the press target is known to be under the
    // pointer.
    mouse(ui::MOUSE_EVENT_TYPE_PRESSED, 20, 30);
    EXPECT_EQ((Lines{"button entered 5 5", "button pressed 5 5"}), take());
    motion(ui::MOUSE_EVENT_TYPE_DRAGGED, 12, 22);
    // Enter and exit still follow the pointer, but the drag stays with the pressed button, in its
    // own coordinates.
    EXPECT_EQ((Lines{"button exited -3 -3", "panel entered 2 2", "button dragged -3 -3"}), take());
    motion(ui::MOUSE_EVENT_TYPE_DRAGGED, 150, 90);
    // (150, 90) is outside the panel (root 10..110, 20..80), so the root is entered; the button
    // still gets the drag at (150-15, 90-25) = (135, 65).
    EXPECT_EQ((Lines{"panel exited 140 70", "root entered 150 90", "button dragged 135 65"}), take());
    motion(ui::MOUSE_EVENT_TYPE_DRAGGED, 2, 3);
    // The pointer stays over the root, so no enter or exit is sent, and the drag lands at (2-15,
    // 3-25).
    EXPECT_EQ((Lines{"button dragged -13 -22"}), take());
    mouse(ui::MOUSE_EVENT_TYPE_RELEASED, 2, 3);
    EXPECT_EQ((Lines{"button released -13 -22"}), take());
    // After the release no capture is left, so the click and the move go to the root under the
    // pointer.
    mouse(ui::MOUSE_EVENT_TYPE_CLICKED, 2, 3);
    motion(ui::MOUSE_EVENT_TYPE_MOVED, 2, 3);
    EXPECT_EQ((Lines{"root clicked 2 3", "root moved 2 3"}), take());
}

TEST_F(EventDispatcherTest, PopupTriggerIsControlClickOrTheThirdButton)
{
    struct Case {
        unsigned int modifiers;
        bool popup;
    };
    // A popup needs the first button together with control, or the third button; the other
    // modifiers in the table do not change the result.
    const Case cases[] = {
        {0, false},
        {ui::EVENT_MODIFIER_BUTTON1, false},
        {ui::EVENT_MODIFIER_CONTROL, false},
        {ui::EVENT_MODIFIER_BUTTON2, false},
        {ui::EVENT_MODIFIER_BUTTON2 | ui::EVENT_MODIFIER_CONTROL, false},
        {ui::EVENT_MODIFIER_BUTTON1 | ui::EVENT_MODIFIER_CONTROL, true},
        {ui::EVENT_MODIFIER_BUTTON1 | ui::EVENT_MODIFIER_CONTROL | ui::EVENT_MODIFIER_SHIFT, true},
        {ui::EVENT_MODIFIER_BUTTON3, true},
        {ui::EVENT_MODIFIER_BUTTON3 | ui::EVENT_MODIFIER_ALT, true},
    };
    // Entering the button first keeps the entered line out of every case's expectation.
    motion(ui::MOUSE_EVENT_TYPE_MOVED, 20, 30);
    take();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.modifiers);
        mouse(ui::MOUSE_EVENT_TYPE_PRESSED, 20, 30, c.modifiers);
        mouse(ui::MOUSE_EVENT_TYPE_RELEASED, 20, 30, c.modifiers);
        const std::string popup = c.popup ? " popup" : "";
        // The popup flag is noted on both the press and the release of the same case.
        EXPECT_EQ((Lines{"button pressed 5 5" + popup, "button released 5 5" + popup}), take());
    }
}

TEST_F(EventDispatcherTest, PressFocusesAFocusableTargetOnly)
{
    // At panel (0, 0, 5, 5) the other component covers root 10..15, 20..25, which none of the
    // presses below reaches.
    const util::Ref<EventComponent> other = util::adopt(new EventComponent("other", &journal));
    other->setFocusable(true);
    other->setBounds(0, 0, 5, 5);
    panel->add(other.get(), nullptr);
    focus.setFocusOwner(other.get());
    take();
    // Neither the container nor a disabled field takes the focus.
    mouse(ui::MOUSE_EVENT_TYPE_PRESSED, 12, 40);
    mouse(ui::MOUSE_EVENT_TYPE_RELEASED, 12, 40);
    field->setEnabled(false);
    // (70, 30) is field point (10, 5); disabled, the field must not take the focus.
    mouse(ui::MOUSE_EVENT_TYPE_PRESSED, 70, 30);
    mouse(ui::MOUSE_EVENT_TYPE_RELEASED, 70, 30);
    EXPECT_EQ(other.get(), focus.getFocusOwner());
    take();
    field->setEnabled(true);
    mouse(ui::MOUSE_EVENT_TYPE_PRESSED, 70, 30);
    // The focus moves before the press is delivered, and the loss is noted before the gain.
    EXPECT_EQ((Lines{"other lost to field", "field gained from other", "field pressed 10 5"}), take());
    EXPECT_EQ(field.get(), focus.getFocusOwner());
    EXPECT_TRUE(field->hasFocus());
}

TEST_F(EventDispatcherTest, AnOpenMenuTakesTheMouseFirstAndAPressOutsideOnlyClosesIt)
{
    // The popup lies in the root at (120, 10); its item fills its top.
    const util::Ref<EventContainer> popup = util::adopt(new EventContainer("popup", &journal));
    // In root coordinates the item covers 120..170 by 15..35, and the rest of the popup covers
    // 10..15 and 35..50.
    const util::Ref<EventComponent> item = util::adopt(new EventComponent("item", &journal));
    MenuElementProbe popupElement(*popup, &journal);
    MenuElementProbe itemElement(*item, &journal);
    popupElement.subElements.push_back(&itemElement);
    popup->setLayout(0);
    popup->setBounds(120, 10, 50, 40);
    item->setBounds(0, 5, 50, 20);
    item->setFocusable(true);
    popup->add(item.get(), nullptr);
    root->add(popup.get(), 0, nullptr);
    // The focus sits on the field so the test can show that presses inside and outside the menu
    // leave it there.
    focus.setFocusOwner(field.get());
    ui::MenuSelectionManager& menus = ui::MenuSelectionManager::defaultManager();

    // Pressed before the menu opened, the button loses the drags over an
    // item to the menu.
    mouse(ui::MOUSE_EVENT_TYPE_PRESSED, 20, 30);
    menus.setSelectedPath(path({&popupElement}));
    take();
    // Over the item (130, 20 gives item 10, 5) the open menu takes the drag from the button. At
    // (130, 12) the pointer is only over the popup, which is not an item, so the drag returns to
    // the button at (130-15, 12-25).
    motion(ui::MOUSE_EVENT_TYPE_DRAGGED, 130, 20);
    motion(ui::MOUSE_EVENT_TYPE_DRAGGED, 130, 12);
    EXPECT_EQ((Lines{"button exited 115 -5", "item entered 10 5", "item dragged 10 5", "item exited 10 -3",
                     "popup entered 10 2", "button dragged 115 -13"}),
              take());
    // The release goes to the button and ends the capture; its lines are dropped.
    mouse(ui::MOUSE_EVENT_TYPE_RELEASED, 130, 12);
    take();

    // A press on an item reaches it and leaves the focus where it was.
    mouse(ui::MOUSE_EVENT_TYPE_PRESSED, 130, 20);
    mouse(ui::MOUSE_EVENT_TYPE_RELEASED, 130, 20);
    // The popup's exit uses the new point (130-120, 20-10) = (10, 10). Both the press and the
    // release reach the item, but the focus does not move because the menu handled them.
    EXPECT_EQ((Lines{"popup exited 10 10", "item entered 10 5", "item pressed 10 5", "item released 10 5"}), take());
    EXPECT_EQ(field.get(), focus.getFocusOwner());
    EXPECT_EQ(1u, menus.getSelectedPath().size());

    // A press outside closes the menu and reaches nobody: it captures
    // nothing, so the release goes where the pointer is.
    mouse(ui::MOUSE_EVENT_TYPE_PRESSED, 20, 30);
    // (20, 30) is outside the menu: the item exits at (20-120, 30-15), the button is entered, and
    // the menu is cleared. No press line is noted at all.
    EXPECT_EQ((Lines{"item exited -100 15", "button entered 5 5", "popup deselected"}), take());
    EXPECT_EQ(0u, menus.getSelectedPath().size());
    EXPECT_EQ(field.get(), focus.getFocusOwner());
    // With no capture, the release follows the pointer to the field and leaves the button at
    // (70-15, 30-25).
    mouse(ui::MOUSE_EVENT_TYPE_RELEASED, 70, 30);
    EXPECT_EQ((Lines{"button exited 55 5", "field entered 10 5", "field released 10 5"}), take());
}

TEST_F(EventDispatcherTest, WheelEventsGoUnderThePointerAndBubbleToTheAncestorThatTakesThem)
{
    // Only the panel accepts wheel events at first, so a wheel over the button has to bubble up to
    // it.
    panel->takeWheelEvents();
    // The field is left pressed to show that the capture plays no part in wheel routing.
    mouse(ui::MOUSE_EVENT_TYPE_PRESSED, 70, 30);
    take();
    // The pressed field plays no part; the point stays the button's.
    dispatcher.dispatchMouseWheelEvent(*root, 1.0, 0, ui::Point(20, 30), ui::SCROLL_TYPE_WHEEL, 3, -2);
    // The pointer moves from the field to the button before the wheel is handled. The panel gets
    // it at the button's point, and the arguments 3 and -2 show up as units -6, their product.
    EXPECT_EQ((Lines{"field exited -40 5", "button entered 5 5", "panel wheel 5 5 units -6"}), take());
    button->takeWheelEvents();
    dispatcher.dispatchMouseWheelEvent(*root, 1.0, 0, ui::Point(20, 30), ui::SCROLL_TYPE_WHEEL, 1, 5);
    // Once the button takes wheel events itself, the event stops there and the panel sees nothing.
    EXPECT_EQ((Lines{"button wheel 5 5 units 5"}), take());
}

TEST_F(EventDispatcherTest, ASecondPressBeforeTheReleaseKeepsOneCapture)
{
    mouse(ui::MOUSE_EVENT_TYPE_PRESSED, 20, 30);
    // The second press, with the third button, goes to the first capture at button point (70-15,
    // 30-25) and is flagged as a popup trigger. Enter and exit still follow the pointer to the
    // field.
    mouse(ui::MOUSE_EVENT_TYPE_PRESSED, 70, 30, ui::EVENT_MODIFIER_BUTTON3);
    EXPECT_EQ((Lines{"button entered 5 5", "button pressed 5 5", "button exited 55 5", "field entered 10 5",
                     "button pressed 55 5 popup"}),
              take());
    mouse(ui::MOUSE_EVENT_TYPE_RELEASED, 70, 30);
    // The first release ends the capture on the button, so the second follows the pointer to the
    // field.
    mouse(ui::MOUSE_EVENT_TYPE_RELEASED, 70, 30);
    EXPECT_EQ((Lines{"button released 55 5", "field released 10 5"}), take());
    // Registered once for the capture, the dispatcher is no longer watching.
    EXPECT_FALSE(button->isReferenceListener(&dispatcher));
}

TEST_F(EventDispatcherTest, TabAndShiftTabMoveTheFocusAndOtherKeysReachTheOwner)
{
    // With both focusable, traversal moves between button and field in the order the panel holds
    // them.
    button->setFocusable(true);
    // Without an owner nothing is delivered, traversal keys included.
    key(ui::KEY_EVENT_TYPE_PRESSED, 48, 0);
    key(ui::KEY_EVENT_TYPE_PRESSED, 7, 0);
    EXPECT_EQ(Lines{}, take());
    EXPECT_EQ(nullptr, focus.getFocusOwner());

    focus.setFocusOwner(button.get());
    take();
    // The forward key moves the focus to the field and is itself not delivered.
    key(ui::KEY_EVENT_TYPE_PRESSED, 48, 0);
    EXPECT_EQ((Lines{"button lost to field", "field gained from button"}), take());
    // The typed Tab and the release are swallowed.
    key(ui::KEY_EVENT_TYPE_TYPED, 48, 9);
    key(ui::KEY_EVENT_TYPE_RELEASED, 48, 0);
    EXPECT_EQ(Lines{}, take());
    key(ui::KEY_EVENT_TYPE_PRESSED, 7, 0);
    key(ui::KEY_EVENT_TYPE_TYPED, 7, 'x');
    key(ui::KEY_EVENT_TYPE_RELEASED, 7, 0);
    // With control held, the same key code is no traversal key and reaches the owner.
    key(ui::KEY_EVENT_TYPE_PRESSED, 48, 0, ui::EVENT_MODIFIER_CONTROL);
    EXPECT_EQ((Lines{"field key pressed 7 0", "field key typed 7 x", "field key released 7 0",
                     "field key pressed 48 0"}),
              take());
    // Shift reverses the traversal back to the button.
    key(ui::KEY_EVENT_TYPE_PRESSED, 48, 0, ui::EVENT_MODIFIER_SHIFT);
    EXPECT_EQ((Lines{"field lost to button", "button gained from field"}), take());
    key(ui::KEY_EVENT_TYPE_RELEASED, 48, 0, ui::EVENT_MODIFIER_SHIFT);
    EXPECT_EQ(Lines{}, take());
}

TEST_F(EventDispatcherTest, KeysTheKeyEventRefusesAreDropped)
{
    // Scripts can ask for these; they must not stop the host.
    focus.setFocusOwner(field.get());
    take();
    // A typed event without a character is dropped, as are pressed and released events with the
    // undefined key code.
    key(ui::KEY_EVENT_TYPE_TYPED, 7, 0);
    key(ui::KEY_EVENT_TYPE_PRESSED, ui::UI_KEY_CODE_UNDEFINED, 'x');
    key(ui::KEY_EVENT_TYPE_RELEASED, ui::UI_KEY_CODE_UNDEFINED, 0);
    EXPECT_EQ(Lines{}, take());
    // A typed event may carry the undefined code if it has a character; the probe notes that code
    // as 255.
    key(ui::KEY_EVENT_TYPE_TYPED, ui::UI_KEY_CODE_UNDEFINED, 'x');
    EXPECT_EQ((Lines{"field key typed 255 x"}), take());
}

TEST_F(EventDispatcherTest, ATraversalKeyWithoutACharacterMatchesByKeyCodeAndModifiers)
{
    // Return (36) moves on; the other keys, whose pressed events carry no
    // character either, still reach the owner.
    button->setFocusable(true);
    field->setFocusTraversalKey(ui::FOCUS_TRAVERSAL_DIRECTION_FORWARD, ui::KeyStroke(36, 0, 0));
    focus.setFocusOwner(field.get());
    take();
    key(ui::KEY_EVENT_TYPE_PRESSED, 7, 0);
    key(ui::KEY_EVENT_TYPE_RELEASED, 7, 0);
    EXPECT_EQ((Lines{"field key pressed 7 0", "field key released 7 0"}), take());
    key(ui::KEY_EVENT_TYPE_PRESSED, 36, 0);
    EXPECT_EQ((Lines{"field lost to button", "button gained from field"}), take());
}

// Lifetimes: the dispatcher and the focus manager keep uncounted pointers
// and hold components only while they deliver; the address sanitizer sees
// any read of a dead component or of a dead dispatcher.

TEST_F(EventDispatcherTest, ComponentsThatDieWhilePressedUnderThePointerOrFocusedAreForgotten)
{
    field->setFocusable(true);
    mouse(ui::MOUSE_EVENT_TYPE_PRESSED, 70, 30);
    ASSERT_EQ(field.get(), focus.getFocusOwner());
    // Removing the field, settling the repaint manager and dropping the Ref delete it while it
    // still holds the press capture and the focus.
    panel->remove(field.get());
    settle();
    field.reset();
    EXPECT_EQ(nullptr, focus.getFocusOwner());
    take();
    // The drag finds no live capture, so the button under the pointer is entered and gets it; the
    // key press afterwards has no focus owner and reaches no one.
    motion(ui::MOUSE_EVENT_TYPE_DRAGGED, 20, 30);
    mouse(ui::MOUSE_EVENT_TYPE_RELEASED, 20, 30);
    key(ui::KEY_EVENT_TYPE_PRESSED, 48, 0);
    EXPECT_EQ((Lines{"button entered 5 5", "button dragged 5 5", "button released 5 5"}), take());
}

// Takes its component out of its container when told of the event it
// waits for; the container held the last reference.
class Remover : public ui::MouseListener {
public:
    // The event id to act on; every other event passes untouched.
    explicit Remover(unsigned int id)
        : m_id(id)
    {
    }
    void mouseClicked(ui::MouseEvent& e) override { act(e); }
    void mouseEntered(ui::MouseEvent& e) override { act(e); }
    void mouseExited(ui::MouseEvent& e) override { act(e); }
    void mousePressed(ui::MouseEvent& e) override { act(e); }
    void mouseReleased(ui::MouseEvent& e) override { act(e); }

private:
    // Removes the event's component from its parent, which must exist; the component may then die
    // while the dispatcher is still delivering the event.
    void act(ui::MouseEvent& e)
    {
        if (m_id == e.getId()) {
            ui::Component* component = e.getComponent();
            component->getParent()->remove(component);
        }
    }
    unsigned int m_id;
};

// Notes every event after the remover has acted.
class Witness : public ui::MouseListener {
public:
    explicit Witness(Journal& journal)
        : m_journal(journal)
    {
    }
    void mouseClicked(ui::MouseEvent&) override { m_journal.add("witness clicked"); }
    void mouseEntered(ui::MouseEvent&) override { m_journal.add("witness entered"); }
    void mouseExited(ui::MouseEvent&) override { m_journal.add("witness exited"); }
    void mousePressed(ui::MouseEvent&) override { m_journal.add("witness pressed"); }
    void mouseReleased(ui::MouseEvent&) override { m_journal.add("witness released"); }

private:
    Journal& m_journal;
};

TEST_F(EventDispatcherTest, AListenerMayTakeItsOwnComponentOutOfTheTree)
{
    struct Case {
        const char* what;
        unsigned int id;
        Lines expected;
    };
    const Case cases[] = {
        {"on release", ui::MOUSE_EVENT_TYPE_RELEASED,
         {"root exited 20 30", "doomed entered 5 5", "witness entered", "doomed pressed 5 5", "witness pressed",
          "doomed released 5 5", "witness released", "deleted doomed"}},
        // The press then goes to the button under it, which has not been
        // entered yet: the pointer was over the dead component.
        {"on entering", ui::MOUSE_EVENT_TYPE_ENTERED,
         {"root exited 20 30", "doomed entered 5 5", "witness entered", "deleted doomed", "button pressed 5 5",
          "button entered 5 5", "button released 5 5"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The remover is added before the witness, so the witness shows whether listeners after
        // the removal are still called.
        Remover remover(c.id);
        Witness witness(journal);
        util::Ref<EventComponent> doomed = util::adopt(new EventComponent("doomed", &journal));
        doomed->setBounds(5, 5, 30, 20);
        doomed->addMouseListener(&remover);
        doomed->addMouseListener(&witness);
        panel->add(doomed.get(), 0, nullptr);
        // Settling and then dropping the Ref leaves the panel as the only holder, so removal
        // deletes the component.
        settle();
        doomed.reset();
        // Starting on the root makes the press at (20, 30) begin with exiting the root and
        // entering the doomed component, which sits in front of the button.
        motion(ui::MOUSE_EVENT_TYPE_MOVED, 150, 90);
        take();
        mouse(ui::MOUSE_EVENT_TYPE_PRESSED, 20, 30);
        mouse(ui::MOUSE_EVENT_TYPE_RELEASED, 20, 30);
        // On release, deletion waits until the witness has heard the release. On entering,
        // deletion follows the witness's entered line, and the press then goes to the button
        // before the button is entered.
        EXPECT_EQ(c.expected, take());
    }
}

// The button is dispatched to as its own root, with no container around it.
TEST(EventDispatcher, ReleaseWhileAComponentIsPressedAndUnderThePointerLeavesNoRegistration)
{
    Journal journal;
    const util::Ref<EventComponent> button = util::adopt(new EventComponent("button", &journal));
    button->setBounds(0, 0, 10, 10);
    button->setFocusable(true);
    // Only the addresses are kept, to be compared after the toolkit, and with it the dispatcher,
    // is gone.
    const ui::EventDispatcher* gone = 0;
    const ui::KeyboardFocusManager* goneFocus = 0;
    {
        qorvtest::ToolkitScope toolkit;
        ui::EventDispatcher& dispatcher = *ui::GetEventDispatcher();
        dispatcher.dispatchMouseEvent(*button, ui::MOUSE_EVENT_TYPE_PRESSED, 1.0, ui::EVENT_MODIFIER_BUTTON1,
                                      ui::Point(1, 1), 1);
        // A press on a focusable component gives it the focus, so the focus manager has something
        // to let go of when the toolkit ends.
        ASSERT_EQ(button.get(), dispatcher.getKeyboardFocusManager().getFocusOwner());
        gone = &dispatcher;
        goneFocus = &dispatcher.getKeyboardFocusManager();
    }
    // Compared, never read: the dispatcher is gone, and so must be both its
    // registrations and the focus manager's.
    EXPECT_FALSE(button->isReferenceListener(gone));
    EXPECT_FALSE(button->isReferenceListener(goneFocus));
}

TEST(MenuSelectionManager, ComesAndGoesWithTheToolkitAndToldElementsLeaveBeforeOthersEnter)
{
    // Before any toolkit is started, there is no menu selection manager.
    EXPECT_EQ(nullptr, ui::GetMenuSelectionManager());
    qorvtest::ToolkitScope toolkit;
    ui::MenuSelectionManager& menus = ui::MenuSelectionManager::defaultManager();
    EXPECT_EQ(&menus, ui::GetMenuSelectionManager());
    Journal journal;
    const util::Ref<EventContainer> popup = util::adopt(new EventContainer("popup", &journal));
    const util::Ref<EventComponent> one = util::adopt(new EventComponent("one", &journal));
    const util::Ref<EventComponent> two = util::adopt(new EventComponent("two", &journal));
    const util::Ref<EventComponent> stranger = util::adopt(new EventComponent("stranger", &journal));
    MenuElementProbe popupElement(*popup, &journal);
    MenuElementProbe oneElement(*one, &journal);
    MenuElementProbe twoElement(*two, &journal);
    popupElement.subElements = {&oneElement, &twoElement};
    // Switching from one to two notes one's deselection before two's selection; the popup shared
    // by both paths is not notified again.
    menus.setSelectedPath(path({&popupElement, &oneElement}));
    menus.setSelectedPath(path({&popupElement, &twoElement}));
    // Setting the path already selected notes nothing.
    menus.setSelectedPath(menus.getSelectedPath());
    EXPECT_TRUE(menus.isComponentPartOfCurrentMenu(*two));
    EXPECT_TRUE(menus.isComponentPartOfCurrentMenu(*popup));
    EXPECT_FALSE(menus.isComponentPartOfCurrentMenu(*stranger));
    // Clearing deselects the innermost element first, then the popup.
    menus.clearSelectedPath();
    EXPECT_FALSE(menus.isComponentPartOfCurrentMenu(*popup));
    EXPECT_EQ((Lines{"popup selected", "one selected", "one deselected", "two selected", "two deselected",
                     "popup deselected"}),
              journal.entries);
}

TEST(MenuSelectionManager, ItemsUnderThePointerAreFoundWithTheirRightAndBottomEdgesOutside)
{
    qorvtest::ToolkitScope toolkit;
    ui::MenuSelectionManager& menus = ui::MenuSelectionManager::defaultManager();
    const util::Ref<EventContainer> root = util::adopt(new EventContainer("root", 0));
    const util::Ref<EventContainer> popup = util::adopt(new EventContainer("popup", 0));
    const util::Ref<EventComponent> item = util::adopt(new EventComponent("item", 0));
    MenuElementProbe popupElement(*popup, 0);
    MenuElementProbe itemElement(*item, 0);
    popupElement.subElements.push_back(&itemElement);
    root->setLayout(0);
    popup->setLayout(0);
    popup->setBounds(100, 50, 40, 30);
    item->setBounds(0, 5, 40, 10);
    popup->add(item.get(), nullptr);
    root->add(popup.get(), nullptr);
    // With no menu open, no component is found, even over the item.
    EXPECT_EQ(nullptr, menus.componentForPoint(*root, ui::Point(100, 55)));
    menus.setSelectedPath(path({&popupElement}));
    struct Case {
        double x;
        double y;
        bool found;
    };
    // The item covers root 100..140 by 55..65. Its left and top edges count as inside, but 140 and
    // 65 do not, while 139.9 and 64.9 do.
    const Case cases[] = {{100, 55, true}, {139.9, 64.9, true}, {140, 55, false}, {100, 65, false},
                          {99, 55, false}, {120, 54, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.x) + " " + std::to_string(c.y));
        EXPECT_EQ(c.found ? item.get() : nullptr, menus.componentForPoint(*root, ui::Point(c.x, c.y)));
    }
    // From the popup's own coordinates too.
    EXPECT_EQ(item.get(), menus.componentForPoint(*popup, ui::Point(1, 6)));
    // Preset to 7 to show that elementForPoint writes the index; it comes back as 0.
    unsigned int pathIndex = 7;
    EXPECT_EQ(&itemElement, menus.elementForPoint(*root, ui::Point(100, 55), &pathIndex));
    EXPECT_EQ(0u, pathIndex);
    // The probes live on the stack, so the path is cleared before they go.
    menus.clearSelectedPath();
}

using EventDispatcherDeathTest = ::testing::Test;

TEST_F(EventDispatcherDeathTest, ContractViolationsStopTheProcess)
{
    const util::Ref<EventContainer> root = util::adopt(new EventContainer("root", 0));
    {
        // Mouse dispatch needs the menu selection manager of a started toolkit.
        ui::EventDispatcher dispatcher;
        EXPECT_DEATH(dispatcher.dispatchMouseEvent(*root, ui::MOUSE_EVENT_TYPE_PRESSED, 0.0, 0, ui::Point(), 1),
                     "\\(0 != manager\\), function defaultManager");
        EXPECT_DEATH(dispatcher.dispatchMouseMotionEvent(*root, ui::MOUSE_EVENT_TYPE_MOVED, 0.0, 0, ui::Point(), 0),
                     "\\(0 != manager\\), function defaultManager");
    }
    qorvtest::ToolkitScope toolkit;
    ui::EventDispatcher& dispatcher = *ui::GetEventDispatcher();
    // A mouse event id given to key dispatch fails the check on the three key event types.
    EXPECT_DEATH(dispatcher.dispatchKeyEvent(*root, ui::MOUSE_EVENT_TYPE_PRESSED, 0.0, 0, 7, 0),
                 "\\(KEY_EVENT_TYPE_PRESSED == eventType \\|\\| KEY_EVENT_TYPE_RELEASED == eventType \\|\\| "
                 "KEY_EVENT_TYPE_TYPED == eventType\\), function dispatchKeyEvent");
    ui::KeyboardFocusManager& focus = dispatcher.getKeyboardFocusManager();
    // The root was never made focusable, so it cannot become the focus owner.
    EXPECT_DEATH(focus.setFocusOwner(root.get()),
                 "\\(0 == component \\|\\| isFocusable\\(\\*component\\)\\), function setFocusOwner");
    std::vector<ui::Component*> traversal;
    // A null cycle root is refused by getFocusTraversal and getNextFocusComponent, and a null
    // component by getPreviousFocusComponent.
    EXPECT_DEATH(ui::KeyboardFocusManager::getFocusTraversal(0, traversal),
                 "\\(0 != cycleRoot\\), function getFocusTraversal");
    EXPECT_DEATH(ui::KeyboardFocusManager::getNextFocusComponent(0, root.get()),
                 "\\(0 != cycleRoot\\), function getNextFocusComponent");
    EXPECT_DEATH(ui::KeyboardFocusManager::getPreviousFocusComponent(root.get(), 0),
                 "\\(0 != component\\), function getPreviousFocusComponent");
}

}
