#ifndef UI_EVENTDISPATCHER_H
#define UI_EVENTDISPATCHER_H

#include "ui/enumerations.h"
#include "ui/event.h"
#include "ui/keyboardfocusmanager.h"
#include "ui/point.h"
#include "util/refcount.h"

namespace ui {

class Component;

// Turns the native panel's raw input into toolkit events for the component
// tree: mouse events go to the component under the pointer, or to the one
// that was pressed until its release, or to an open popup menu first; the
// component under the pointer gets entered and exited events; a press
// focuses a focusable target; key events go to the focus owner unless they
// are its focus traversal keys. Points are given in the root's coordinates.
//
// The pressed and the mouse-over component are not counted: the dispatcher
// watches them and forgets them, without events, when they die. It holds a
// reference to each component only while delivering an event to it, so
// that a listener may take that component out of the tree. Main thread only.
class EventDispatcher : public util::ReferenceListener {
public:
    EventDispatcher();
    ~EventDispatcher() override;
    EventDispatcher(const EventDispatcher&) = delete;
    EventDispatcher& operator=(const EventDispatcher&) = delete;

    void removeReferences(const util::RefCount* object) override;

    const KeyboardFocusManager& getKeyboardFocusManager() const;
    KeyboardFocusManager& getKeyboardFocusManager();

    // Presses, releases and clicks. The toolkit must be initialised.
    void dispatchMouseEvent(Component& root, unsigned int id, double when, unsigned int modifiers,
                            const Point& point, unsigned int clickCount);
    // Moves and drags. The toolkit must be initialised.
    void dispatchMouseMotionEvent(Component& root, unsigned int id, double when, unsigned int modifiers,
                                  const Point& point, unsigned int clickCount);
    void dispatchMouseWheelEvent(Component& root, double when, unsigned int modifiers, const Point& point,
                                 ScrollType scrollType, int scrollAmount, int wheelRotation);
    // The root is not used: keys go to the focus owner. A typed event
    // without a character, or a pressed or released one without a key code,
    // is no key event and is dropped.
    void dispatchKeyEvent(Component& root, unsigned int eventType, double when, unsigned int modifiers,
                          int keyCode, char keyChar);

    // The deepest visible component under the point; the root when no child
    // is there.
    static Component* getComponentAt(Component& root, const Point& point);
    // The point, given in the root's coordinates, in the target's.
    static Point getLocalPoint(const Component& root, const Component& target, const Point& point);

private:
    void updateMouseOverComponent(Component& root, double when, unsigned int modifiers, const Point& point);
    // The event for the target of a mouse or motion event; its source is
    // that target.
    MouseEvent getMouseEvent(Component& root, unsigned int id, double when, unsigned int modifiers,
                             const Point& point, unsigned int clickCount) const;
    MouseWheelEvent getMouseWheelEvent(Component& root, double when, unsigned int modifiers, const Point& point,
                                       ScrollType scrollType, int scrollAmount, int wheelRotation) const;
    // Replaces a watched pointer, moving the registration with it.
    void watch(Component*& watched, Component* component);

    Component* m_mouseDragComponent;
    Component* m_mouseOverComponent;
    KeyboardFocusManager m_keyboardFocusManager;
};

}

#endif
