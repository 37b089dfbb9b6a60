#ifndef UI_EVENTDISPATCHER_H
#define UI_EVENTDISPATCHER_H

#include "ui/keyboardfocusmanager.h"
#include "util/refcount.h"

namespace ui {

class Component;

// Turns the native panel's raw input into toolkit events for the component
// tree. For now it holds the keyboard focus manager; the dispatch operations
// come with the native panel.
class EventDispatcher : public util::ReferenceListener {
public:
    EventDispatcher();
    ~EventDispatcher() override;
    EventDispatcher(const EventDispatcher&) = delete;
    EventDispatcher& operator=(const EventDispatcher&) = delete;

    void removeReferences(const util::RefCount* object) override;

    const KeyboardFocusManager& getKeyboardFocusManager() const;
    KeyboardFocusManager& getKeyboardFocusManager();

private:
    Component* m_mouseDragComponent;
    Component* m_mouseOverComponent;
    KeyboardFocusManager m_keyboardFocusManager;
};

}

#endif
