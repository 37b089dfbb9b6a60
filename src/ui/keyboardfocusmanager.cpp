#include "ui/keyboardfocusmanager.h"

#include "ui/component.h"
#include "util/assert.h"

namespace ui {

KeyboardFocusManager::KeyboardFocusManager()
    : m_focusOwner(0)
{
}

KeyboardFocusManager::~KeyboardFocusManager()
{
    if (0 != m_focusOwner) {
        m_focusOwner->removeReferenceListener(this);
        m_focusOwner = 0;
    }
}

void KeyboardFocusManager::removeReferences(const util::RefCount* object)
{
    if (object == m_focusOwner) {
        m_focusOwner = 0;
    }
}

Component* KeyboardFocusManager::getFocusOwner() const
{
    return m_focusOwner;
}

void KeyboardFocusManager::setFocusOwner(Component* component)
{
    UTIL_ASSERT(0 == component || isFocusable(*component));
    if (component == m_focusOwner) {
        return;
    }
    Component* oldOwner = m_focusOwner;
    m_focusOwner = component;
    if (0 != oldOwner) {
        oldOwner->removeReferenceListener(this);
        FocusEvent e(oldOwner, FOCUS_EVENT_TYPE_LOST, false, component);
        oldOwner->processFocusEvent(e);
    }
    if (0 != component) {
        component->addReferenceListener(this);
        FocusEvent e(component, FOCUS_EVENT_TYPE_GAINED, false, oldOwner);
        component->processFocusEvent(e);
    }
}

bool KeyboardFocusManager::isFocusable(const Component& component)
{
    return component.isVisible() && component.isEnabled() && component.isFocusable();
}

}
