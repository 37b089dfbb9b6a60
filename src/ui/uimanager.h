#ifndef UI_UIMANAGER_H
#define UI_UIMANAGER_H

#include "ui/enumerations.h"

#include <map>

namespace ui {

class ComponentUi;

// Hands out one shared look delegate per UI type. For now it only keeps the
// cache; the delegates come with the widgets.
class UiManager {
public:
    UiManager();
    ~UiManager();
    UiManager(const UiManager&) = delete;
    UiManager& operator=(const UiManager&) = delete;

private:
    std::map<UiType, ComponentUi*> m_uis;
};

}

#endif
