#include "ui/eventdispatcher.h"

#include "ui/component.h"

namespace ui {

EventDispatcher::EventDispatcher()
    : m_mouseDragComponent(0)
    , m_mouseOverComponent(0)
{
}

EventDispatcher::~EventDispatcher()
{
    if (0 != m_mouseDragComponent) {
        m_mouseDragComponent->removeReferenceListener(this);
    }
    if (0 != m_mouseOverComponent && m_mouseOverComponent != m_mouseDragComponent) {
        m_mouseOverComponent->removeReferenceListener(this);
    }
}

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

}
