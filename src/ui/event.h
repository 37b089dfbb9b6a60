#ifndef UI_EVENT_H
#define UI_EVENT_H

#include "ui/enumerations.h"
#include "ui/point.h"
#include "util/vector.h"

namespace ui {

class Adjustable;
class Component;
class MenuElement;
class MenuSelectionManager;

// The key code that stands for no key.
const int UI_KEY_CODE_UNDEFINED = 255;

// Events are short-lived values: the sender builds one on its stack and
// hands it by reference to each receiver in turn; nobody keeps a pointer to
// it, and it neither owns nor retains its source.
class Event {
public:
    Event(void* source, unsigned int id);
    virtual ~Event();

    virtual unsigned int getId() const;
    virtual void* getSource() const;

private:
    void* m_source;
    unsigned int m_id;
};

class ComponentEvent : public Event {
public:
    ComponentEvent(Component* source, unsigned int id);

    virtual Component* getComponent() const;
};

class InputEvent : public ComponentEvent {
public:
    InputEvent(Component* source, unsigned int id, double when, unsigned int modifiers);

    virtual unsigned int getModifiers() const;
    virtual double getWhen() const;
    virtual bool isAltDown() const;
    virtual bool isControlDown() const;
    virtual bool isShiftDown() const;

private:
    double m_when;
    unsigned int m_modifiers;
};

class MouseEvent : public InputEvent {
public:
    MouseEvent(Component* source, unsigned int id, double when, unsigned int modifiers, int x, int y,
               unsigned int clickCount, bool popupTrigger);

    // The first button held, in the order 1, 2, 3.
    virtual MouseButton getButton() const;
    virtual unsigned int getClickCount() const;
    virtual Point getPoint() const;
    virtual int getX() const;
    virtual int getY() const;
    virtual bool isPopupTrigger() const;
    virtual void translatePoint(int dx, int dy);

private:
    Point m_point;
    unsigned int m_clickCount;
    bool m_popupTrigger;
};

class MouseWheelEvent : public MouseEvent {
public:
    MouseWheelEvent(Component* source, double when, unsigned int modifiers, int x, int y, ScrollType scrollType,
                    int scrollAmount, int wheelRotation);

    virtual int getScrollAmount() const;
    virtual ScrollType getScrollType() const;
    virtual int getUnitsToScroll() const;
    virtual int getWheelRotation() const;

private:
    ScrollType m_scrollType;
    int m_scrollAmount;
    int m_wheelRotation;
};

// Key codes are the host's virtual key codes. A typed event must carry a
// character: senders that have none for a key send no typed event.
class KeyEvent : public InputEvent {
public:
    KeyEvent(Component* source, unsigned int id, double when, unsigned int modifiers, int keyCode, char keyChar);

    int getKeyCode() const { return m_keyCode; }
    char getKeyChar() const { return m_keyChar; }
    // The Return key.
    bool isActionKey() const;
    bool isCopy() const;
    bool isCut() const;
    bool isPaste() const;

    // The character of a key on a US keyboard; 0 when the key has none or a
    // command modifier (Alt, Control, Meta) is held.
    static char getKeyChar(int keyCode, unsigned int modifiers);

private:
    int m_keyCode;
    char m_keyChar;
};

class MenuKeyEvent : public KeyEvent {
public:
    MenuKeyEvent(Component* source, unsigned int id, double when, unsigned int modifiers, int keyCode, char keyChar,
                 const util::Vector<MenuElement*>& path, MenuSelectionManager& manager);

    const util::Vector<MenuElement*>& getPath() const { return m_path; }
    MenuSelectionManager& getMenuSelectionManager() const { return m_manager; }

private:
    util::Vector<MenuElement*> m_path;
    MenuSelectionManager& m_manager;
};

class MenuDragMouseEvent : public MouseEvent {
public:
    MenuDragMouseEvent(Component* source, unsigned int id, double when, unsigned int modifiers, int x, int y,
                       unsigned int clickCount, bool popupTrigger, const util::Vector<MenuElement*>& path,
                       MenuSelectionManager& manager);

    const util::Vector<MenuElement*>& getPath() const { return m_path; }
    MenuSelectionManager& getMenuSelectionManager() const { return m_manager; }

private:
    util::Vector<MenuElement*> m_path;
    MenuSelectionManager& m_manager;
};

class FocusEvent : public ComponentEvent {
public:
    FocusEvent(Component* source, int id, bool temporary, Component* opposite);

    // May be null.
    Component* getOppositeComponent() const { return m_opposite; }
    bool isTemporary() const { return m_temporary; }

private:
    Component* m_opposite;
    bool m_temporary;
};

class ActionEvent : public InputEvent {
public:
    // Copies the command; a null command stays null.
    ActionEvent(Component* source, double when, unsigned int modifiers, const char* command);
    ActionEvent(const ActionEvent& other);
    ActionEvent& operator=(const ActionEvent& other);
    ~ActionEvent() override;

    const char* getActionCommand() const { return m_command; }

private:
    char* m_command;
};

class ChangeEvent : public Event {
public:
    // The source is whatever object changed: a model, a widget, a controller.
    explicit ChangeEvent(void* source);
};

class AdjustmentEvent : public Event {
public:
    AdjustmentEvent(Adjustable* source, AdjustmentType type, int value, bool valueAdjusting);

    Adjustable* getAdjustable() const;
    AdjustmentType getAdjustmentType() const { return m_type; }
    int getValue() const { return m_value; }
    bool isValueAdjusting() const { return m_valueAdjusting; }

private:
    AdjustmentType m_type;
    int m_value;
    bool m_valueAdjusting;
};

// Has no id and no virtual operations.
class PopupMenuEvent {
public:
    // The source is the popup menu.
    explicit PopupMenuEvent(void* source)
        : m_source(source)
    {
    }

    void* getSource() const { return m_source; }

private:
    void* m_source;
};

}

#endif
