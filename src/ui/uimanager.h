#ifndef UI_UIMANAGER_H
#define UI_UIMANAGER_H

#include "ui/enumerations.h"

#include <map>

namespace ui {

class Component;
class ComponentUi;

// Hands out one shared look delegate per UI type, made on the first request
// and kept until the manager dies. The pointers it returns carry no
// reference for the caller: a component that keeps one takes its own
// (Component::setUi).
class UiManager {
public:
    UiManager();
    ~UiManager();
    UiManager(const UiManager&) = delete;
    UiManager& operator=(const UiManager&) = delete;

    ComponentUi* getUi(UiType type);
    // getUi(getUiType(&component)).
    ComponentUi* getUi(const Component& component);

    // The UI type of a component's class; a class without one is a contract
    // violation (a plain container, for example).
    static UiType getUiType(const Component* component);
    // The same for any component: UI_TYPE_NONE for one of no listed class.
    static UiType findUiType(const Component& component);
    // A new delegate of the type's class, count 1 for the caller.
    static ComponentUi* createUi(UiType type);

private:
    std::map<UiType, ComponentUi*> m_uis;
};

}

#endif
