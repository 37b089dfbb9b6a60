#include "ui/togglebutton.h"

#include "ui/buttonmodel.h"
#include "ui/initialize.h"
#include "ui/uimanager.h"
#include "util/ref.h"

namespace ui {

ToggleButton::ToggleButton(const char* text)
    : AbstractButton(0, text)
{
    // By type: in a constructor the UI manager would see this class, also
    // while a check box is being built, and a toggle button has no type.
    UiManager* uiManager = GetUiManager();
    if (0 != uiManager) {
        setUi(uiManager->getUi(UI_TYPE_BUTTON));
    }
}

ToggleButton::~ToggleButton()
{
}

void ToggleButton::processMouseEvent(MouseEvent& e)
{
    if (0 == getModel()) {
        return;
    }
    // An action listener may drop the button or give it another model: the
    // click finishes on the button and the model it began with.
    const util::Ref<ToggleButton> self = util::retained(this);
    const util::Ref<ButtonModel> model = util::retained(getModel());
    switch (e.getId()) {
    case MOUSE_EVENT_TYPE_ENTERED:
        if (isRolloverEnabled()) {
            model->setRollover(true);
        }
        break;
    case MOUSE_EVENT_TYPE_EXITED:
        model->setRollover(false);
        break;
    case MOUSE_EVENT_TYPE_PRESSED:
        model->setArmed(true);
        break;
    case MOUSE_EVENT_TYPE_RELEASED:
        // The model is never pressed, so the change sends no action: this
        // is the click's one action.
        if (model->isArmed()) {
            model->setSelected(!model->isSelected());
            notifyActionEvent();
        }
        model->setArmed(false);
        break;
    default:
        break;
    }
    AbstractButton::processMouseEvent(e);
}

void ToggleButton::processMouseMotionEvent(MouseEvent& e)
{
    if (0 == getModel()) {
        return;
    }
    const util::Ref<ToggleButton> self = util::retained(this);
    if (MOUSE_EVENT_TYPE_DRAGGED == e.getId()) {
        const int x = e.getX();
        const int y = e.getY();
        getModel()->setArmed(0 <= x && x < getWidth() && 0 <= y && y < getHeight());
    }
    AbstractButton::processMouseMotionEvent(e);
}

}
