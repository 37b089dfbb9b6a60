#include "ui/checkbox.h"

#include "ui/initialize.h"
#include "ui/uimanager.h"

namespace ui {

CheckBox::CheckBox(const char* text)
    : ToggleButton(text)
{
    // Replaces the button delegate, keeping the background colour it set.
    UiManager* uiManager = GetUiManager();
    if (0 != uiManager) {
        setUi(uiManager->getUi(UI_TYPE_CHECK_BOX));
    }
}

CheckBox::~CheckBox()
{
}

}
