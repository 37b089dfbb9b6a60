#include "ui/uimanager.h"

#include "ui/componentui.h"

namespace ui {

UiManager::UiManager()
{
}

UiManager::~UiManager()
{
    for (std::pair<const UiType, ComponentUi*>& entry : m_uis) {
        util::release(entry.second, __FILE__);
    }
}

}
