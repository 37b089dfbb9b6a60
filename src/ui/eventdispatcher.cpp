/*
 * Delivers raw pointer, wheel and key input to components. Every pointer entry first calls
 * updateMouseOverComponent, which sends exited and entered events, then builds the event with
 * getMouseEvent or getMouseWheelEvent and hands it to the target's processEvent. Presses and
 * releases set and clear the drag capture through watch, which keeps the dispatcher registered as
 * reference listener on the watched components. removeReferences clears a watched pointer when its
 * component dies. Key input uses only the focus manager and none of the pointer state.
 */
#include "ui/eventdispatcher.h"

#include "ui/component.h"
#include "ui/container.h"
#include "ui/menuselectionmanager.h"
#include "util/assert.h"
#include "util/ref.h"

namespace ui {

namespace {

bool is_popup_trigger(unsigned int modifiers)
{
    // Button 1 with Control both held, or button 3 held, makes a popup trigger; other bits are
    // ignored, so Button1, Control and Shift together still qualify, while Button1 alone does not.
    const unsigned int controlClick = EVENT_MODIFIER_BUTTON1 | EVENT_MODIFIER_CONTROL;
    return controlClick == (modifiers & controlClick) || 0 != (modifiers & EVENT_MODIFIER_BUTTON3);
}

// A keystroke without a character matches by key code and modifiers only:
// otherwise every pressed and released event, which carry none, would match.
bool matches(const KeyStroke& keyStroke, int keyCode, unsigned int modifiers, char keyChar)
{
    // Modifiers must be equal, so a keystroke with no modifiers does not match the same key
    // pressed with Shift.
    return (0 != keyStroke.getKeyChar() && keyChar == keyStroke.getKeyChar()) ||
           (keyCode == keyStroke.getKeyCode() && modifiers == keyStroke.getModifiers());
}

}

EventDispatcher::EventDispatcher()
    : m_mouseDragComponent(0)
    , m_mouseOverComponent(0)
{
}

EventDispatcher::~EventDispatcher()
{
    // Registrations are counted: a component that is both pressed and under
    // the pointer holds two.
    watch(m_mouseDragComponent, 0);
    watch(m_mouseOverComponent, 0);
}

// The two checks are separate because one component can be both pressed and under the pointer. The
// pointers are only cleared, since the component is going away.
void EventDispatcher::removeReferences(const util::RefCount* object)
{
    if (object == m_mouseDragComponent) {
        m_mouseDragComponent = 0;
    }
    if (object == m_mouseOverComponent) {
        m_mouseOverComponent = 0;
    }
}

const KeyboardFocusManager& EventDispatcher::getKeyboardFocusManager() const
{
    return m_keyboardFocusManager;
}

KeyboardFocusManager& EventDispatcher::getKeyboardFocusManager()
{
    return m_keyboardFocusManager;
}

void EventDispatcher::dispatchMouseEvent(Component& root, unsigned int id, double when, unsigned int modifiers,
                                         const Point& point, unsigned int clickCount)
{
    MenuSelectionManager& menus = MenuSelectionManager::defaultManager();
    // Runs before the target is found, so exited and entered events reach components ahead of the
    // press or release itself.
    updateMouseOverComponent(root, when, modifiers, point);
    MouseEvent e = getMouseEvent(root, id, when, modifiers, point, clickCount);
    const util::Ref<Component> target = util::retained(e.getComponent());
    if (!target) {
        return;
    }
    if (MOUSE_EVENT_TYPE_PRESSED == id) {
        if (0 != menus.getSelectedPath().size()) {
            // A press outside the open menu closes it and goes nowhere else.
            if (!menus.isComponentPartOfCurrentMenu(*target)) {
                menus.clearSelectedPath();
                return;
            }
        } else if (KeyboardFocusManager::isFocusable(*target)) {
            m_keyboardFocusManager.setFocusOwner(target.get());
        }
        // A second press before the release (two buttons, a lost release)
        // simply moves the capture.
        watch(m_mouseDragComponent, target.get());
    } else if (MOUSE_EVENT_TYPE_RELEASED == id) {
        // The event was already built, with the captured component as target, so the release still
        // goes to the pressed component before the capture ends.
        watch(m_mouseDragComponent, 0);
    }
    target->processEvent(e);
}

void EventDispatcher::dispatchMouseMotionEvent(Component& root, unsigned int id, double when,
                                               unsigned int modifiers, const Point& point, unsigned int clickCount)
{
    updateMouseOverComponent(root, when, modifiers, point);
    // Drags reach the captured component through getMouseEvent even when the pointer has left it.
    MouseEvent e = getMouseEvent(root, id, when, modifiers, point, clickCount);
    const util::Ref<Component> target = util::retained(e.getComponent());
    if (target) {
        target->processEvent(e);
    }
}

void EventDispatcher::dispatchMouseWheelEvent(Component& root, double when, unsigned int modifiers,
                                              const Point& point, ScrollType scrollType, int scrollAmount,
                                              int wheelRotation)
{
    updateMouseOverComponent(root, when, modifiers, point);
    // Wheel events skip the drag capture and open menus: they go to the component under the
    // pointer.
    MouseWheelEvent e = getMouseWheelEvent(root, when, modifiers, point, scrollType, scrollAmount, wheelRotation);
    const util::Ref<Component> target = util::retained(e.getComponent());
    if (target) {
        target->processEvent(e);
    }
}

void EventDispatcher::dispatchKeyEvent(Component&, unsigned int eventType, double when, unsigned int modifiers,
                                       int keyCode, char keyChar)
{
    UTIL_ASSERT(KEY_EVENT_TYPE_PRESSED == eventType || KEY_EVENT_TYPE_RELEASED == eventType ||
                KEY_EVENT_TYPE_TYPED == eventType);
    // Scripts can ask for these; the key event would refuse to be built.
    if (KEY_EVENT_TYPE_TYPED == eventType ? 0 == keyChar : UI_KEY_CODE_UNDEFINED == keyCode) {
        return;
    }
    const util::Ref<Component> owner = util::retained(m_keyboardFocusManager.getFocusOwner());
    if (!owner) {
        return;
    }
    // A traversal key swallows its pressed, released and typed events alike, but only the press
    // moves focus. Forward is checked first, so a keystroke that matches both moves forward.
    if (matches(owner->getFocusTraversalKey(FOCUS_TRAVERSAL_DIRECTION_FORWARD), keyCode, modifiers, keyChar)) {
        if (KEY_EVENT_TYPE_PRESSED == eventType) {
            m_keyboardFocusManager.focusNextComponent();
        }
        return;
    }
    if (matches(owner->getFocusTraversalKey(FOCUS_TRAVERSAL_DIRECTION_BACKWARD), keyCode, modifiers, keyChar)) {
        if (KEY_EVENT_TYPE_PRESSED == eventType) {
            m_keyboardFocusManager.focusPreviousComponent();
        }
        return;
    }
    KeyEvent e(owner.get(), eventType, when, modifiers, keyCode, keyChar);
    owner->processEvent(e);
}

Component* EventDispatcher::getComponentAt(Component& root, const Point& point)
{
    Container* container = dynamic_cast<Container*>(&root);
    // A root that is not a container is its own target wherever the point lies.
    return 0 != container ? container->findComponentAt(point) : &root;
}

Point EventDispatcher::getLocalPoint(const Component& root, const Component& target, const Point& point)
{
    Point local = point;
    // Subtracts the offset of the target and each ancestor below the root. A target at (10, 20) in
    // a parent at (5, 5) under the root maps (40, 40) to (25, 15). A target outside the root's
    // tree has all its ancestors subtracted.
    for (const Component* component = &target; 0 != component && &root != component;
         component = component->getParent()) {
        local.translate(-component->getX(), -component->getY());
    }
    return local;
}

void EventDispatcher::updateMouseOverComponent(Component& root, double when, unsigned int modifiers,
                                               const Point& point)
{
    Component* component = getComponentAt(root, point);
    // No change means no entered or exited events.
    if (component == m_mouseOverComponent) {
        return;
    }
    // Both are held while they are told: a listener may take either out of
    // the tree.
    const util::Ref<Component> previous = util::retained(m_mouseOverComponent);
    const util::Ref<Component> next = util::retained(component);
    // The watched pointer moves before the events, so during the exited event the mouse-over
    // component is already the new one.
    watch(m_mouseOverComponent, component);
    if (previous) {
        const Point local = getLocalPoint(root, *previous, point);
        MouseEvent exited(previous.get(), MOUSE_EVENT_TYPE_EXITED, when, modifiers, static_cast<int>(local.x),
                          static_cast<int>(local.y), 0, false);
        previous->processEvent(exited);
    }
    if (next) {
        const Point local = getLocalPoint(root, *next, point);
        MouseEvent entered(next.get(), MOUSE_EVENT_TYPE_ENTERED, when, modifiers, static_cast<int>(local.x),
                           static_cast<int>(local.y), 0, false);
        next->processEvent(entered);
    }
}

MouseEvent EventDispatcher::getMouseEvent(Component& root, unsigned int id, double when, unsigned int modifiers,
                                          const Point& point, unsigned int clickCount) const
{
    // The target comes first from an open menu, then from the drag capture, then from the
    // component under the point.
    Component* target = MenuSelectionManager::defaultManager().componentForPoint(root, point);
    if (0 == target) {
        target = m_mouseDragComponent;
    }
    if (0 == target) {
        target = getComponentAt(root, point);
    }
    // Without a target, the point stays in the root's coordinates.
    const Point local = 0 != target ? getLocalPoint(root, *target, point) : point;
    return MouseEvent(target, id, when, modifiers, static_cast<int>(local.x), static_cast<int>(local.y), clickCount,
                      is_popup_trigger(modifiers));
}

MouseWheelEvent EventDispatcher::getMouseWheelEvent(Component& root, double when, unsigned int modifiers,
                                                    const Point& point, ScrollType scrollType, int scrollAmount,
                                                    int wheelRotation) const
{
    Component* target = getComponentAt(root, point);
    const Point local = getLocalPoint(root, *target, point);
    return MouseWheelEvent(target, when, modifiers, static_cast<int>(local.x), static_cast<int>(local.y), scrollType,
                           scrollAmount, wheelRotation);
}

void EventDispatcher::watch(Component*& watched, Component* component)
{
    // Setting the same component again would register the dispatcher twice, so it returns early.
    if (component == watched) {
        return;
    }
    if (0 != watched) {
        watched->removeReferenceListener(this);
    }
    watched = component;
    if (0 != component) {
        component->addReferenceListener(this);
    }
}

}
