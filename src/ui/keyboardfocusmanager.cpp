#include "ui/keyboardfocusmanager.h"

#include "ui/component.h"
#include "ui/container.h"
#include "util/assert.h"
#include "util/ref.h"

#include <algorithm>

namespace ui {

namespace {

// The first focusable component met going from the given one through the
// traversal by steps of +1 or -1, round the end, the component itself last.
Component* find_focusable(const Container* cycleRoot, const Component* component, int step)
{
    std::vector<Component*> traversal;
    KeyboardFocusManager::getFocusTraversal(cycleRoot, traversal);
    const int n = static_cast<int>(traversal.size());
    const std::vector<Component*>::const_iterator itor =
        std::find(traversal.begin(), traversal.end(), component);
    // A component outside the traversal (a container that took the focus,
    // a field on a hidden page) stands just before the start, or just after
    // the end going backwards.
    const int start = itor != traversal.end() ? static_cast<int>(itor - traversal.begin()) : (step > 0 ? -1 : n);
    for (int iStep = 1; iStep <= n; ++iStep) {
        const int index = ((start + step * iStep) % n + n) % n;
        if (KeyboardFocusManager::isFocusable(*traversal[index])) {
            return traversal[index];
        }
    }
    return 0;
}

}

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
    // Both are held while they are told, as the dispatcher holds the
    // components it delivers to.
    const util::Ref<Component> oldOwner = util::retained(m_focusOwner);
    const util::Ref<Component> newOwner = util::retained(component);
    m_focusOwner = component;
    if (oldOwner) {
        oldOwner->removeReferenceListener(this);
    }
    if (newOwner) {
        newOwner->addReferenceListener(this);
    }
    if (oldOwner) {
        FocusEvent e(oldOwner.get(), FOCUS_EVENT_TYPE_LOST, false, component);
        oldOwner->processFocusEvent(e);
    }
    if (newOwner) {
        FocusEvent e(newOwner.get(), FOCUS_EVENT_TYPE_GAINED, false, oldOwner.get());
        newOwner->processFocusEvent(e);
    }
}

void KeyboardFocusManager::focusNextComponent()
{
    const Container* cycleRoot = getFocusCycleRoot();
    if (0 != m_focusOwner && 0 != cycleRoot) {
        setFocusOwner(getNextFocusComponent(cycleRoot, m_focusOwner));
    }
}

void KeyboardFocusManager::focusPreviousComponent()
{
    const Container* cycleRoot = getFocusCycleRoot();
    if (0 != m_focusOwner && 0 != cycleRoot) {
        setFocusOwner(getPreviousFocusComponent(cycleRoot, m_focusOwner));
    }
}

Container* KeyboardFocusManager::getFocusCycleRoot() const
{
    Container* root = 0 != m_focusOwner ? m_focusOwner->getParent() : 0;
    while (0 != root && 0 != root->getParent()) {
        root = root->getParent();
    }
    return root;
}

bool KeyboardFocusManager::isFocusable(const Component& component)
{
    return component.isVisible() && component.isEnabled() && component.isFocusable();
}

void KeyboardFocusManager::getFocusTraversal(const Container* cycleRoot, std::vector<Component*>& out)
{
    UTIL_ASSERT(0 != cycleRoot);
    const unsigned int count = cycleRoot->getComponentCount();
    for (unsigned int iComponent = 0; iComponent < count; ++iComponent) {
        Component* component = cycleRoot->getComponent(iComponent);
        const Container* container = dynamic_cast<const Container*>(component);
        if (0 == container) {
            out.push_back(component);
        } else if (container->isVisible()) {
            // Tab must not send the typing into a field nobody sees (a
            // hidden tab page), though the field itself is visible.
            getFocusTraversal(container, out);
        }
    }
}

Component* KeyboardFocusManager::getNextFocusComponent(const Container* cycleRoot, const Component* component)
{
    UTIL_ASSERT(0 != cycleRoot);
    UTIL_ASSERT(0 != component);
    return find_focusable(cycleRoot, component, 1);
}

Component* KeyboardFocusManager::getPreviousFocusComponent(const Container* cycleRoot, const Component* component)
{
    UTIL_ASSERT(0 != cycleRoot);
    UTIL_ASSERT(0 != component);
    return find_focusable(cycleRoot, component, -1);
}

}
