#ifndef UI_KEYBOARDFOCUSMANAGER_H
#define UI_KEYBOARDFOCUSMANAGER_H

#include "util/refcount.h"

#include <vector>

namespace ui {

class Component;
class Container;

// Holds the keyboard focus owner, tells the components that lose and gain
// the focus, and moves it along the traversal order. The owner is not
// counted: the manager watches it and forgets it, without events, when it
// dies. Main thread only.
class KeyboardFocusManager : public util::ReferenceListener {
public:
    KeyboardFocusManager();
    ~KeyboardFocusManager() override;
    KeyboardFocusManager(const KeyboardFocusManager&) = delete;
    KeyboardFocusManager& operator=(const KeyboardFocusManager&) = delete;

    void removeReferences(const util::RefCount* object) override;

    Component* getFocusOwner() const;
    // The component must be null or focusable.
    void setFocusOwner(Component* component);
    // The next (previous) focusable component after the owner in the
    // traversal of its cycle root; the owner keeps the focus when it is the
    // only one, and loses it when no component is focusable.
    void focusNextComponent();
    void focusPreviousComponent();
    // The owner's topmost ancestor; null without an owner or when the owner
    // has no parent.
    Container* getFocusCycleRoot() const;

    // Visible, enabled and focusable; the ancestors are not asked.
    static bool isFocusable(const Component& component);
    // The components that are not containers, depth first in child order;
    // the children of invisible containers below the cycle root are left out.
    static void getFocusTraversal(const Container* cycleRoot, std::vector<Component*>& out);
    // The first focusable component after (before) the given one in the
    // traversal, round the end, the component itself last; from the start
    // (the end) when the component is not in the traversal. Null when none
    // is focusable.
    static Component* getNextFocusComponent(const Container* cycleRoot, const Component* component);
    static Component* getPreviousFocusComponent(const Container* cycleRoot, const Component* component);

private:
    Component* m_focusOwner;
};

}

#endif
