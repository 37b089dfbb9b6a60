#ifndef UI_KEYBOARDFOCUSMANAGER_H
#define UI_KEYBOARDFOCUSMANAGER_H

#include "util/refcount.h"

namespace ui {

class Component;

// Holds the keyboard focus owner and tells the components that lose and
// gain the focus. The owner is not counted: the manager watches it and
// forgets it, without events, when it dies.
class KeyboardFocusManager : public util::ReferenceListener {
public:
    KeyboardFocusManager();
    ~KeyboardFocusManager() override;
    KeyboardFocusManager(const KeyboardFocusManager&) = delete;
    KeyboardFocusManager& operator=(const KeyboardFocusManager&) = delete;

    void removeReferences(const util::RefCount* object) override;

    Component* getFocusOwner() const;
    void setFocusOwner(Component* component);

    // Visible, enabled and focusable.
    static bool isFocusable(const Component& component);

private:
    Component* m_focusOwner;
};

}

#endif
