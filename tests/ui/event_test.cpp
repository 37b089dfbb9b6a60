/*
 * Tests the event classes. These cover key-character lookup from a keyboard table and the argument
 * contracts of key events. They also cover how mouse events derive their button from the modifiers
 * they report through the overridable operation, and wheel scrolling arithmetic. Other tests check
 * that action and menu events own copies of their command or path, that ids match the enumeration
 * ranges, and how keystrokes compare. A last test shows how a listener list behaves when a
 * listener removes itself while being notified.
 */
#include "ui/enumerations.h"
#include "ui/event.h"
#include "ui/keystroke.h"
#include "ui/listeners.h"
#include "util/listenerlist.h"
#include "util/vector.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace {

using namespace ui;

// A US keyboard by host virtual key code, written out from the layout:
// unshifted and shifted character.
struct KeyRow {
    // Each row's key code equals its index in the table.
    int keyCode;
    char plain;
    char shifted;
};

// A 0 in a character column means the lookup must give no character for that case.
const KeyRow US_KEYS[] = {
    {0, 'a', 'A'},   {1, 's', 'S'},  {2, 'd', 'D'},   {3, 'f', 'F'},   {4, 'h', 'H'},   {5, 'g', 'G'},
    {6, 'z', 'Z'},   {7, 'x', 'X'},  {8, 'c', 'C'},   {9, 'v', 'V'},   {10, 0, 0},      {11, 'b', 'B'},
    {12, 'q', 'Q'},  {13, 'w', 'W'}, {14, 'e', 'E'},  {15, 'r', 'R'},  {16, 'y', 'Y'},  {17, 't', 'T'},
    {18, '1', '!'},  {19, '2', '@'}, {20, '3', '#'},  {21, '4', '$'},  {22, '6', '^'},  {23, '5', '%'},
    {24, '=', '+'},  {25, '9', '('}, {26, '7', '&'},  {27, '-', '_'},  {28, '8', '*'},  {29, '0', ')'},
    {30, ']', '}'},  {31, 'o', 'O'}, {32, 'u', 'U'},  {33, '[', '{'},  {34, 'i', 'I'},  {35, 'p', 'P'},
    {36, '\r', '\r'}, {37, 'l', 'L'}, {38, 'j', 'J'}, {39, 39, 34},    {40, 'k', 'K'},  {41, ';', ':'},
    {42, 92, 124},   {43, ',', '<'}, {44, '/', '?'},  {45, 'n', 'N'},  {46, 'm', 'M'},  {47, '.', '>'},
    {48, '\t', 0},   {49, ' ', ' '}, {50, 96, '~'},
};

TEST(KeyEvent, KeyTableGivesEveryRow)
{
    // 51 rows cover key codes 0 to 50 in order; the next test checks codes outside this span.
    ASSERT_EQ(51u, sizeof(US_KEYS) / sizeof(US_KEYS[0]));
    for (const KeyRow& row : US_KEYS) {
        SCOPED_TRACE(row.keyCode);
        EXPECT_EQ(row.plain, KeyEvent::getKeyChar(row.keyCode, 0));
        EXPECT_EQ(row.shifted, KeyEvent::getKeyChar(row.keyCode, EVENT_MODIFIER_SHIFT));
        // Mouse buttons are not command modifiers.
        EXPECT_EQ(row.plain, KeyEvent::getKeyChar(row.keyCode, EVENT_MODIFIER_BUTTON1));
        EXPECT_EQ(row.shifted, KeyEvent::getKeyChar(row.keyCode, EVENT_MODIFIER_SHIFT | EVENT_MODIFIER_BUTTON3));
        // Alt, Control or Meta, with or without Shift, suppresses the character and gives 0.
        for (unsigned int command : {EVENT_MODIFIER_ALT, EVENT_MODIFIER_CONTROL, EVENT_MODIFIER_META}) {
            EXPECT_EQ(0, KeyEvent::getKeyChar(row.keyCode, command));
            EXPECT_EQ(0, KeyEvent::getKeyChar(row.keyCode, command | EVENT_MODIFIER_SHIFT));
        }
    }
}

TEST(KeyEvent, KeyCodesOutsideTheTableHaveNoCharacter)
{
    // Codes just past either end of the table, the undefined code and the 32-bit extremes must all
    // give 0 rather than read out of range.
    for (int keyCode : {-1, 51, 52, 100, UI_KEY_CODE_UNDEFINED, 256, -2147483647 - 1, 2147483647}) {
        EXPECT_EQ(0, KeyEvent::getKeyChar(keyCode, 0)) << keyCode;
        EXPECT_EQ(0, KeyEvent::getKeyChar(keyCode, EVENT_MODIFIER_SHIFT)) << keyCode;
    }
}

TEST(KeyEvent, FieldsAndIds)
{
    KeyEvent pressed(0, KEY_EVENT_TYPE_PRESSED, 1.5, EVENT_MODIFIER_SHIFT, 0, 'A');
    // Pressed, released and typed map to 10, 11 and 12, the key class's id range.
    EXPECT_EQ(10u, pressed.getId());
    EXPECT_EQ(0, pressed.getKeyCode());
    EXPECT_EQ('A', pressed.getKeyChar());
    EXPECT_EQ(1.5, pressed.getWhen());
    EXPECT_TRUE(pressed.isShiftDown());
    EXPECT_FALSE(pressed.isAltDown());
    EXPECT_FALSE(pressed.isControlDown());
    // A typed event need not name a key.
    KeyEvent typed(0, KEY_EVENT_TYPE_TYPED, 0, 0, UI_KEY_CODE_UNDEFINED, 'x');
    EXPECT_EQ(12u, typed.getId());
    // Pressed and released events need no character.
    KeyEvent released(0, KEY_EVENT_TYPE_RELEASED, 0, 0, 3, 0);
    EXPECT_EQ(11u, released.getId());
}

struct ActionKeyCase {
    unsigned int id;
    int keyCode;
    char keyChar;
    bool actionKey;
};

TEST(KeyEvent, ReturnIsTheActionKey)
{
    // Pressed and released are judged by key code 36, the row that gives '\r', whatever character
    // they carry. Typed events are judged by character 13 instead, whatever the code, so code 36
    // with 'x' is not an action key.
    const ActionKeyCase cases[] = {
        {KEY_EVENT_TYPE_PRESSED, 36, 0, true},   {KEY_EVENT_TYPE_RELEASED, 36, 0, true},
        {KEY_EVENT_TYPE_PRESSED, 36, 'x', true}, {KEY_EVENT_TYPE_PRESSED, 13, 13, false},
        {KEY_EVENT_TYPE_TYPED, 36, 'x', false},  {KEY_EVENT_TYPE_TYPED, 0, 13, true},
        {KEY_EVENT_TYPE_TYPED, UI_KEY_CODE_UNDEFINED, 13, true},
    };
    for (const ActionKeyCase& c : cases) {
        KeyEvent event(0, c.id, 0, 0, c.keyCode, c.keyChar);
        EXPECT_EQ(c.actionKey, event.isActionKey()) << c.id << " " << c.keyCode << " " << int(c.keyChar);
    }
}

struct ClipboardKeyCase {
    int keyCode;
    unsigned int modifiers;
    bool copy;
    bool cut;
    bool paste;
};

TEST(KeyEvent, ClipboardShortcutsNeedExactlyCommand)
{
    // Codes 8, 7 and 9 with Meta alone mean copy, cut and paste. Any extra bit refuses the
    // shortcut, even a mouse button bit, which the character lookup ignores; Control does not
    // stand in for Meta.
    const ClipboardKeyCase cases[] = {
        {8, EVENT_MODIFIER_META, true, false, false},
        {7, EVENT_MODIFIER_META, false, true, false},
        {9, EVENT_MODIFIER_META, false, false, true},
        {8, EVENT_MODIFIER_META | EVENT_MODIFIER_SHIFT, false, false, false},
        {9, EVENT_MODIFIER_META | EVENT_MODIFIER_BUTTON1, false, false, false},
        {8, EVENT_MODIFIER_CONTROL, false, false, false},
        {8, 0, false, false, false},
        {0, EVENT_MODIFIER_META, false, false, false},
    };
    for (const ClipboardKeyCase& c : cases) {
        KeyEvent event(0, KEY_EVENT_TYPE_PRESSED, 0, c.modifiers, c.keyCode, 0);
        SCOPED_TRACE(std::to_string(c.keyCode) + " " + std::to_string(c.modifiers));
        EXPECT_EQ(c.copy, event.isCopy());
        EXPECT_EQ(c.cut, event.isCut());
        EXPECT_EQ(c.paste, event.isPaste());
    }
}

TEST(KeyEventDeathTest, ContractViolations)
{
    // Each contract failure aborts with the assertion text: an id outside the key types, a typed
    // event with no character, and a pressed or released event with the undefined code.
    EXPECT_DEATH(KeyEvent(0, MOUSE_EVENT_TYPE_PRESSED, 0, 0, 0, 'a'),
                 "KEY_EVENT_TYPE_PRESSED == id \\|\\| KEY_EVENT_TYPE_RELEASED == id \\|\\| KEY_EVENT_TYPE_TYPED == id");
    EXPECT_DEATH(KeyEvent(0, KEY_EVENT_TYPE_TYPED, 0, 0, 0, 0), "KEY_EVENT_TYPE_TYPED != id \\|\\| 0 != keyChar");
    EXPECT_DEATH(KeyEvent(0, KEY_EVENT_TYPE_PRESSED, 0, 0, UI_KEY_CODE_UNDEFINED, 'a'),
                 "KEY_EVENT_TYPE_TYPED == id \\|\\| UI_KEY_CODE_UNDEFINED != keyCode");
    EXPECT_DEATH(KeyEvent(0, KEY_EVENT_TYPE_RELEASED, 0, 0, UI_KEY_CODE_UNDEFINED, 0),
                 "KEY_EVENT_TYPE_TYPED == id \\|\\| UI_KEY_CODE_UNDEFINED != keyCode");
}

struct ButtonCase {
    unsigned int modifiers;
    MouseButton button;
};

TEST(MouseEvent, ButtonFollowsTheFirstButtonHeld)
{
    // The lowest-numbered button held wins, and non-button modifiers never change the result.
    const ButtonCase cases[] = {
        {0, MOUSE_BUTTON_NONE},
        {EVENT_MODIFIER_SHIFT | EVENT_MODIFIER_ALT, MOUSE_BUTTON_NONE},
        {EVENT_MODIFIER_BUTTON1, MOUSE_BUTTON1},
        {EVENT_MODIFIER_BUTTON2, MOUSE_BUTTON2},
        {EVENT_MODIFIER_BUTTON3, MOUSE_BUTTON3},
        {EVENT_MODIFIER_BUTTON1 | EVENT_MODIFIER_BUTTON3, MOUSE_BUTTON1},
        {EVENT_MODIFIER_BUTTON2 | EVENT_MODIFIER_BUTTON3, MOUSE_BUTTON2},
        {EVENT_MODIFIER_BUTTON1 | EVENT_MODIFIER_BUTTON2 | EVENT_MODIFIER_BUTTON3, MOUSE_BUTTON1},
        {EVENT_MODIFIER_BUTTON3 | EVENT_MODIFIER_CONTROL, MOUSE_BUTTON3},
    };
    for (const ButtonCase& c : cases) {
        MouseEvent event(0, MOUSE_EVENT_TYPE_PRESSED, 0, c.modifiers, 0, 0, 1, false);
        EXPECT_EQ(c.button, event.getButton()) << c.modifiers;
    }
}

// The button is read through the virtual modifiers, so a subclass that
// reports other modifiers changes it.
class RemappedMouseEvent : public MouseEvent {
public:
    // The base event is built with button 1, but the override reports button 2 and Shift.
    RemappedMouseEvent()
        : MouseEvent(0, MOUSE_EVENT_TYPE_PRESSED, 0, EVENT_MODIFIER_BUTTON1, 0, 0, 1, false)
    {
    }
    unsigned int getModifiers() const override { return EVENT_MODIFIER_BUTTON2 | EVENT_MODIFIER_SHIFT; }
};

TEST(MouseEvent, ReadsModifiersThroughTheVirtualOperation)
{
    RemappedMouseEvent event;
    // Button 2 shows that getButton reads the overridden modifiers, not the value passed to the
    // constructor; Shift confirms the same for the modifier tests.
    EXPECT_EQ(MOUSE_BUTTON2, event.getButton());
    EXPECT_TRUE(event.isShiftDown());
}

TEST(MouseEvent, PointClickCountAndTranslation)
{
    MouseEvent event(0, MOUSE_EVENT_TYPE_DRAGGED, 2.0, EVENT_MODIFIER_CONTROL | EVENT_MODIFIER_ALT, 10, -5, 2, true);
    EXPECT_EQ(14u, event.getId());
    EXPECT_EQ(10, event.getX());
    EXPECT_EQ(-5, event.getY());
    EXPECT_EQ(2u, event.getClickCount());
    EXPECT_TRUE(event.isPopupTrigger());
    EXPECT_TRUE(event.isControlDown());
    EXPECT_TRUE(event.isAltDown());
    EXPECT_FALSE(event.isShiftDown());
    // Translation adds to the point: (10, -5) plus (-15, 5) gives (-5, 0), and getPoint shows the
    // translated values.
    event.translatePoint(-15, 5);
    EXPECT_EQ(-5, event.getX());
    EXPECT_EQ(0, event.getY());
    EXPECT_EQ(-5.0, event.getPoint().x);
    EXPECT_EQ(0.0, event.getPoint().y);
}

TEST(MouseWheelEvent, UnitsToScrollIsAmountTimesRotation)
{
    // Units to scroll is amount times rotation, 3 * -2 = -6. A wheel event is always id 20 with
    // click count 1 and no popup trigger.
    MouseWheelEvent event(0, 3.0, 0, 4, 5, SCROLL_TYPE_WHEEL, 3, -2);
    EXPECT_EQ(-6, event.getUnitsToScroll());
    EXPECT_EQ(20u, event.getId());
    EXPECT_EQ(1u, event.getClickCount());
    EXPECT_FALSE(event.isPopupTrigger());
    EXPECT_EQ(SCROLL_TYPE_WHEEL, event.getScrollType());
    EXPECT_EQ(3, event.getScrollAmount());
    EXPECT_EQ(-2, event.getWheelRotation());
    EXPECT_EQ(4, event.getX());
    EXPECT_EQ(5, event.getY());
    MouseWheelEvent block(0, 0, 0, 0, 0, SCROLL_TYPE_BLOCK, 0, 7);
    // A zero amount gives 0 whatever the rotation.
    EXPECT_EQ(0, block.getUnitsToScroll());
}

TEST(ActionEvent, OwnsItsCommand)
{
    char command[] = "press";
    std::unique_ptr<ActionEvent> first(new ActionEvent(0, 0, 0, command));
    // Changing the caller's buffer after construction must not show through, so the event keeps
    // its own copy.
    command[0] = 'X';
    EXPECT_STREQ("press", first->getActionCommand());
    EXPECT_EQ(ACTION_EVENT, first->getId());
    ActionEvent copy(*first);
    // The copy must still read "press" after the original is destroyed.
    first.reset();
    EXPECT_STREQ("press", copy.getActionCommand());

    ActionEvent assigned(0, 1.0, 0, "other");
    assigned = copy;
    EXPECT_STREQ("press", assigned.getActionCommand());
    // Assignment gives the target its own buffer, so the two pointers differ.
    EXPECT_NE(copy.getActionCommand(), assigned.getActionCommand());
    const char* before = assigned.getActionCommand();
    ActionEvent& self = assigned;
    // Self-assignment must keep the same buffer, neither freeing it nor reallocating it.
    assigned = self;
    EXPECT_EQ(before, assigned.getActionCommand());
    EXPECT_STREQ("press", assigned.getActionCommand());

    // A null command stays null through construction, copying and assignment.
    ActionEvent none(0, 0, 0, 0);
    EXPECT_EQ(nullptr, none.getActionCommand());
    ActionEvent noneCopy(none);
    EXPECT_EQ(nullptr, noneCopy.getActionCommand());
    assigned = none;
    EXPECT_EQ(nullptr, assigned.getActionCommand());
}

TEST(Events, IdsAndSources)
{
    int model = 0;
    ChangeEvent change(&model);
    EXPECT_EQ(CHANGE_EVENT, change.getId());
    EXPECT_EQ(&model, change.getSource());

    // These pointers only stand for an identity: the test compares them and never calls through
    // them.
    Component* component = reinterpret_cast<Component*>(&model);
    ComponentEvent moved(component, COMPONENT_EVENT_TYPE_MOVED);
    EXPECT_EQ(component, moved.getComponent());
    // Moved is id 5, inside the component range of 4 to 7.
    EXPECT_EQ(5u, moved.getId());

    Component* opposite = reinterpret_cast<Component*>(&change);
    FocusEvent lost(component, FOCUS_EVENT_TYPE_LOST, true, opposite);
    EXPECT_EQ(9u, lost.getId());
    EXPECT_EQ(component, lost.getComponent());
    EXPECT_EQ(opposite, lost.getOppositeComponent());
    EXPECT_TRUE(lost.isTemporary());
    FocusEvent gained(component, FOCUS_EVENT_TYPE_GAINED, false, 0);
    EXPECT_EQ(nullptr, gained.getOppositeComponent());
    EXPECT_FALSE(gained.isTemporary());

    Adjustable* adjustable = reinterpret_cast<Adjustable*>(&model);
    // Any adjustment event carries the one adjustment id, whatever its adjustment type.
    AdjustmentEvent adjustment(adjustable, ADJUSTMENT_TYPE_TRACK, 42, true);
    EXPECT_EQ(ADJUSTMENT_EVENT_TYPE_VALUE_CHANGED, adjustment.getId());
    EXPECT_EQ(adjustable, adjustment.getAdjustable());
    EXPECT_EQ(ADJUSTMENT_TYPE_TRACK, adjustment.getAdjustmentType());
    EXPECT_EQ(42, adjustment.getValue());
    EXPECT_TRUE(adjustment.isValueAdjusting());

    PopupMenuEvent popup(&model);
    EXPECT_EQ(&model, popup.getSource());
}

TEST(AdjustmentEventDeathTest, TypeOutOfRange)
{
    // The count itself and any larger value abort.
    EXPECT_DEATH(AdjustmentEvent(0, ADJUSTMENT_TYPE__count, 0, false), "type < ADJUSTMENT_TYPE__count");
    EXPECT_DEATH(AdjustmentEvent(0, static_cast<AdjustmentType>(99), 0, false), "type < ADJUSTMENT_TYPE__count");
}

TEST(MenuEvents, CopyTheirPath)
{
    int first = 1;
    int second = 2;
    util::Vector<MenuElement*> path;
    path.append(reinterpret_cast<MenuElement*>(&first));
    path.append(reinterpret_cast<MenuElement*>(&second));
    MenuSelectionManager& manager = *reinterpret_cast<MenuSelectionManager*>(&first);

    MenuKeyEvent key(0, KEY_EVENT_TYPE_TYPED, 0, 0, 0, 'a', path, manager);
    MenuDragMouseEvent drag(0, MOUSE_EVENT_TYPE_DRAGGED, 0, EVENT_MODIFIER_BUTTON1, 3, 4, 1, false, path, manager);
    // Changing and growing the caller's path after construction must leave both events' two-entry
    // paths unchanged.
    path[0] = 0;
    path.append(0);
    for (const util::Vector<MenuElement*>* copy : {&key.getPath(), &drag.getPath()}) {
        ASSERT_EQ(2u, copy->size());
        EXPECT_EQ(reinterpret_cast<MenuElement*>(&first), (*copy)[0]);
        EXPECT_EQ(reinterpret_cast<MenuElement*>(&second), (*copy)[1]);
    }
    EXPECT_EQ(&manager, &key.getMenuSelectionManager());
    EXPECT_EQ(&manager, &drag.getMenuSelectionManager());
    EXPECT_EQ('a', key.getKeyChar());
    EXPECT_EQ(MOUSE_BUTTON1, drag.getButton());

    MenuKeyEvent keyCopy(key);
    EXPECT_EQ(2u, keyCopy.getPath().size());
    // The copy holds its own storage, not a pointer to the original's.
    EXPECT_NE(key.getPath().m_data, keyCopy.getPath().m_data);
}

TEST(MenuEventsDeathTest, MenuKeyEventKeepsTheKeyContract)
{
    util::Vector<MenuElement*> path;
    int dummy = 0;
    MenuSelectionManager& manager = *reinterpret_cast<MenuSelectionManager*>(&dummy);
    // A menu key event keeps the same character rule as a plain typed event.
    EXPECT_DEATH(MenuKeyEvent(0, KEY_EVENT_TYPE_TYPED, 0, 0, 0, 0, path, manager),
                 "KEY_EVENT_TYPE_TYPED != id \\|\\| 0 != keyChar");
}

TEST(KeyStroke, ComparesCodeCharacterAndModifiers)
{
    // Strokes are equal only when the code, the character and the modifiers all match; changing
    // any one of the three makes them unequal.
    EXPECT_FALSE(KeyStroke(48, 9, 0) == KeyStroke(48, 9, EVENT_MODIFIER_SHIFT));
    EXPECT_TRUE(KeyStroke(48, 9, EVENT_MODIFIER_SHIFT) == KeyStroke(48, 9, EVENT_MODIFIER_SHIFT));
    EXPECT_FALSE(KeyStroke(48, 9, 0) == KeyStroke(48, 0, 0));
    EXPECT_FALSE(KeyStroke(48, 9, 0) == KeyStroke(49, 9, 0));
    const KeyStroke stroke(1, 's', EVENT_MODIFIER_META);
    EXPECT_EQ(1, stroke.getKeyCode());
    EXPECT_EQ('s', stroke.getKeyChar());
    EXPECT_EQ(static_cast<unsigned int>(EVENT_MODIFIER_META), stroke.getModifiers());
}

// A listener that unregisters itself while being told, as the registries
// allow; the event reaches it by reference.
class CountingChangeListener : public ChangeListener {
public:
    // A null list makes the listener stay registered; otherwise it removes itself on its first
    // call.
    explicit CountingChangeListener(util::ListenerList<ChangeListener>* list)
        : m_list(list)
        , m_calls(0)
        , m_lastSource(0)
    {
    }
    void stateChanged(ChangeEvent& event) override
    {
        ++m_calls;
        m_lastSource = event.getSource();
        if (m_list) {
            m_list->removeListener(this);
        }
    }
    util::ListenerList<ChangeListener>* m_list;
    int m_calls;
    void* m_lastSource;
};

TEST(Listeners, NotifiedThroughARegistryByIndex)
{
    util::ListenerList<ChangeListener> list;
    CountingChangeListener leaving(&list);
    CountingChangeListener staying(0);
    list.addListener(&leaving);
    list.addListener(&staying);
    int model = 0;
    ChangeEvent event(&model);
    // Trace: "leaving" at index 0 removes itself, "staying" shifts down to index 0, i becomes 1,
    // and the loop stops at the new size of 1.
    for (std::size_t i = 0; i < list.m_listeners.size(); ++i) {
        list.m_listeners[i]->stateChanged(event);
    }
    EXPECT_EQ(1, leaving.m_calls);
    EXPECT_EQ(&model, leaving.m_lastSource);
    // The registry's own contract: the one after a listener that left during
    // its call is skipped in this pass.
    EXPECT_EQ(0, staying.m_calls);
    // Only the listener that never removed itself is still registered.
    EXPECT_EQ(1u, list.m_listeners.size());
}

}
