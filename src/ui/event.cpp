/*
 * Defines the toolkit's event values and the character lookup for key codes. An Event keeps an
 * untyped source and an id, and each subclass adds the data of one kind of input: pointer position
 * and clicks, wheel scrolling, key code and character, menu path, focus partner, action command or
 * adjustment value. ComponentEvent and AdjustmentEvent turn the untyped source back into the type
 * their constructors took. ActionEvent is the only class that owns heap memory, a copy of its
 * command string.
 */
#include "ui/event.h"

#include "util/assert.h"

#include <cstdlib>
#include <cstring>

namespace ui {

namespace {

// Characters of a US keyboard by host virtual key code: unshifted, shifted.
// Key code 10 has no character.
const char KEY_CHARS[][2] = {
    {'a', 'A'},  {'s', 'S'}, {'d', 'D'},  {'f', 'F'},  {'h', 'H'},   {'g', 'G'}, {'z', 'Z'}, {'x', 'X'},
    {'c', 'C'},  {'v', 'V'}, {0, 0},      {'b', 'B'},  {'q', 'Q'},   {'w', 'W'}, {'e', 'E'}, {'r', 'R'},
    {'y', 'Y'},  {'t', 'T'}, {'1', '!'},  {'2', '@'},  {'3', '#'},   {'4', '$'}, {'6', '^'}, {'5', '%'},
    {'=', '+'},  {'9', '('}, {'7', '&'},  {'-', '_'},  {'8', '*'},   {'0', ')'}, {']', '}'}, {'o', 'O'},
    {'u', 'U'},  {'[', '{'}, {'i', 'I'},  {'p', 'P'},  {13, 13},     {'l', 'L'}, {'j', 'J'}, {'\'', '"'},
    {'k', 'K'},  {';', ':'}, {'\\', '|'}, {',', '<'},  {'/', '?'},   {'n', 'N'}, {'m', 'M'}, {'.', '>'},
    {9, 0},      {' ', ' '}, {'`', '~'},
};

// The number of rows in the table, 51, so getKeyChar accepts key codes 0 through 50.
const int KEY_CHAR_COUNT = static_cast<int>(sizeof(KEY_CHARS) / sizeof(KEY_CHARS[0]));

// Null maps to null; any other string becomes a heap copy that its holder releases with free.
// strdup also gives null when it cannot allocate.
char* copyString(const char* text) { return 0 == text ? 0 : strdup(text); }

}

Event::Event(void* source, unsigned int id)
    : m_source(source)
    , m_id(id)
{
}

Event::~Event() {}

unsigned int Event::getId() const { return m_id; }

void* Event::getSource() const { return m_source; }

ComponentEvent::ComponentEvent(Component* source, unsigned int id)
    : Event(source, id)
{
}

// The cast holds because ComponentEvent's constructor only accepts a Component as source.
Component* ComponentEvent::getComponent() const { return static_cast<Component*>(getSource()); }

InputEvent::InputEvent(Component* source, unsigned int id, double when, unsigned int modifiers)
    : ComponentEvent(source, id)
    , m_when(when)
    , m_modifiers(modifiers)
{
}

unsigned int InputEvent::getModifiers() const { return m_modifiers; }

double InputEvent::getWhen() const { return m_when; }

// Each of these tests one bit, so other held modifiers do not change the answer: Alt with Shift
// still gives true here.
bool InputEvent::isAltDown() const { return 0 != (getModifiers() & EVENT_MODIFIER_ALT); }

bool InputEvent::isControlDown() const { return 0 != (getModifiers() & EVENT_MODIFIER_CONTROL); }

bool InputEvent::isShiftDown() const { return 0 != (getModifiers() & EVENT_MODIFIER_SHIFT); }

MouseEvent::MouseEvent(Component* source, unsigned int id, double when, unsigned int modifiers, int x, int y,
                       unsigned int clickCount, bool popupTrigger)
    : InputEvent(source, id, when, modifiers)
    , m_point(x, y)
    , m_clickCount(clickCount)
    , m_popupTrigger(popupTrigger)
{
}

MouseButton MouseEvent::getButton() const
{
    const unsigned int modifiers = getModifiers();
    // With buttons 2 and 3 both held, this gives MOUSE_BUTTON2; with no button bit, as in a move
    // without buttons, it gives MOUSE_BUTTON_NONE.
    if (0 != (modifiers & EVENT_MODIFIER_BUTTON1)) {
        return MOUSE_BUTTON1;
    }
    if (0 != (modifiers & EVENT_MODIFIER_BUTTON2)) {
        return MOUSE_BUTTON2;
    }
    if (0 != (modifiers & EVENT_MODIFIER_BUTTON3)) {
        return MOUSE_BUTTON3;
    }
    return MOUSE_BUTTON_NONE;
}

unsigned int MouseEvent::getClickCount() const { return m_clickCount; }

Point MouseEvent::getPoint() const { return m_point; }

int MouseEvent::getX() const { return m_point.getX(); }

int MouseEvent::getY() const { return m_point.getY(); }

bool MouseEvent::isPopupTrigger() const { return m_popupTrigger; }

// Shifts the stored point in place, and getPoint, getX and getY report the shifted values: (10, 5)
// moved by (-3, 2) becomes (7, 7).
void MouseEvent::translatePoint(int dx, int dy) { m_point.translate(dx, dy); }

// The id is always the wheel type, the click count 1, and a wheel event is never a popup trigger.
MouseWheelEvent::MouseWheelEvent(Component* source, double when, unsigned int modifiers, int x, int y,
                                 ScrollType scrollType, int scrollAmount, int wheelRotation)
    : MouseEvent(source, MOUSE_EVENT_TYPE_WHEEL, when, modifiers, x, y, 1, false)
    , m_scrollType(scrollType)
    , m_scrollAmount(scrollAmount)
    , m_wheelRotation(wheelRotation)
{
}

int MouseWheelEvent::getScrollAmount() const { return m_scrollAmount; }

ScrollType MouseWheelEvent::getScrollType() const { return m_scrollType; }

// Signed product: an amount of 3 with a rotation of -2 gives -6.
int MouseWheelEvent::getUnitsToScroll() const { return getScrollAmount() * getWheelRotation(); }

int MouseWheelEvent::getWheelRotation() const { return m_wheelRotation; }

KeyEvent::KeyEvent(Component* source, unsigned int id, double when, unsigned int modifiers, int keyCode,
                   char keyChar)
    : InputEvent(source, id, when, modifiers)
    , m_keyCode(keyCode)
    , m_keyChar(keyChar)
{
    // A typed event must carry a character but may lack a key code; pressed and released events
    // must carry a key code but may lack a character.
    UTIL_ASSERT(KEY_EVENT_TYPE_PRESSED == id || KEY_EVENT_TYPE_RELEASED == id || KEY_EVENT_TYPE_TYPED == id);
    UTIL_ASSERT(KEY_EVENT_TYPE_TYPED != id || 0 != keyChar);
    UTIL_ASSERT(KEY_EVENT_TYPE_TYPED == id || UI_KEY_CODE_UNDEFINED != keyCode);
}

bool KeyEvent::isActionKey() const
{
    const unsigned int id = getId();
    // Pressed and released events are judged by key code and typed events by character, because a
    // typed event may carry no key code.
    if (KEY_EVENT_TYPE_PRESSED == id || KEY_EVENT_TYPE_RELEASED == id) {
        return 36 == m_keyCode;
    }
    UTIL_ASSERT(KEY_EVENT_TYPE_TYPED == id);
    return 13 == m_keyChar;
}

// The modifiers must equal Meta exactly, so Meta with Shift held gives false; the same holds for
// isCut and isPaste.
bool KeyEvent::isCopy() const { return EVENT_MODIFIER_META == getModifiers() && 8 == m_keyCode; }

bool KeyEvent::isCut() const { return EVENT_MODIFIER_META == getModifiers() && 7 == m_keyCode; }

bool KeyEvent::isPaste() const { return EVENT_MODIFIER_META == getModifiers() && 9 == m_keyCode; }

char KeyEvent::getKeyChar(int keyCode, unsigned int modifiers)
{
    // Command modifiers are checked before the range, so Shift with Control gives 0 even for a key
    // in the table.
    if (0 != (modifiers & (EVENT_MODIFIER_ALT | EVENT_MODIFIER_CONTROL | EVENT_MODIFIER_META))) {
        return 0;
    }
    if (keyCode < 0 || keyCode >= KEY_CHAR_COUNT) {
        return 0;
    }
    // Shift picks the second column. Rows whose entry is 0 give 0, which callers read as no
    // character.
    return KEY_CHARS[keyCode][0 != (modifiers & EVENT_MODIFIER_SHIFT) ? 1 : 0];
}

// The manager is held by reference, so it must outlive the event.
MenuKeyEvent::MenuKeyEvent(Component* source, unsigned int id, double when, unsigned int modifiers, int keyCode,
                           char keyChar, const util::Vector<MenuElement*>& path, MenuSelectionManager& manager)
    : KeyEvent(source, id, when, modifiers, keyCode, keyChar)
    , m_path(path)
    , m_manager(manager)
{
}

MenuDragMouseEvent::MenuDragMouseEvent(Component* source, unsigned int id, double when, unsigned int modifiers,
                                       int x, int y, unsigned int clickCount, bool popupTrigger,
                                       const util::Vector<MenuElement*>& path, MenuSelectionManager& manager)
    : MouseEvent(source, id, when, modifiers, x, y, clickCount, popupTrigger)
    , m_path(path)
    , m_manager(manager)
{
}

// The signed id is stored as the unsigned id that Event keeps.
FocusEvent::FocusEvent(Component* source, int id, bool temporary, Component* opposite)
    : ComponentEvent(source, static_cast<unsigned int>(id))
    , m_opposite(opposite)
    , m_temporary(temporary)
{
}

ActionEvent::ActionEvent(Component* source, double when, unsigned int modifiers, const char* command)
    : InputEvent(source, ACTION_EVENT, when, modifiers)
    , m_command(copyString(command))
{
}

// Gives the copy its own string, so both events can free theirs.
ActionEvent::ActionEvent(const ActionEvent& other)
    : InputEvent(other)
    , m_command(copyString(other.m_command))
{
}

ActionEvent& ActionEvent::operator=(const ActionEvent& other)
{
    if (this != &other) {
        InputEvent::operator=(other);
        // The new copy is made before the old string is freed, and m_command is never left
        // pointing at released memory.
        char* command = copyString(other.m_command);
        free(m_command);
        m_command = command;
    }
    return *this;
}

// Frees the string owned by this event; free on a null command does nothing.
ActionEvent::~ActionEvent() { free(m_command); }

ChangeEvent::ChangeEvent(void* source)
    : Event(source, CHANGE_EVENT)
{
}

// The id is always the value-changed type, whatever the adjustment type; the type is carried
// separately.
AdjustmentEvent::AdjustmentEvent(Adjustable* source, AdjustmentType type, int value, bool valueAdjusting)
    : Event(source, ADJUSTMENT_EVENT_TYPE_VALUE_CHANGED)
    , m_type(type)
    , m_value(value)
    , m_valueAdjusting(valueAdjusting)
{
    // The type must lie below the count of adjustment types.
    UTIL_ASSERT(type < ADJUSTMENT_TYPE__count);
}

Adjustable* AdjustmentEvent::getAdjustable() const { return static_cast<Adjustable*>(getSource()); }

}
