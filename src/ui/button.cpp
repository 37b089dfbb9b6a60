/*
 * Turns mouse events into button-model state for a push button. Entering and leaving set rollover,
 * a press arms the model, and a release while armed pulses pressed. While dragging, the model is
 * armed or disarmed by whether the pointer is over the button. The model changes first, then the
 * base class passes the event on.
 */
#include "ui/button.h"

#include "ui/buttonborder.h"
#include "ui/buttonmodel.h"
#include "ui/initialize.h"
#include "ui/uimanager.h"
#include "util/ref.h"

namespace ui {

Button::Button(const char* text)
    : AbstractButton(0, text)
{
    UiManager* uiManager = GetUiManager();
    if (0 != uiManager) {
        // Without a UI manager, no delegate is set here.
        setUi(uiManager->getUi(*this));
    }
    const util::Ref<ButtonBorder> border = util::adopt(new ButtonBorder());
    setBorder(border.get());
}

Button::~Button()
{
}

void Button::processMouseEvent(MouseEvent& e)
{
    if (0 == getModel()) {
        return;
    }
    // An action listener may drop the button or give it another model: the
    // click finishes on the button and the model it began with.
    const util::Ref<Button> self = util::retained(this);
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
        if (model->isArmed()) {
            // True then false at once: listeners get two change events, and the model is left
            // unpressed.
            model->setPressed(true);
            model->setPressed(false);
        }
        // Every release disarms, whether or not it pulsed.
        model->setArmed(false);
        break;
    default:
        break;
    }
    AbstractButton::processMouseEvent(e);
}

void Button::processMouseMotionEvent(MouseEvent& e)
{
    if (0 == getModel()) {
        return;
    }
    const util::Ref<Button> self = util::retained(this);
    if (MOUSE_EVENT_TYPE_DRAGGED == e.getId()) {
        // contains() takes the parent's coordinates.
        Point point = e.getPoint();
        point.translate(getX(), getY());
        // Dragging off the bounds disarms, so a release there pulses nothing. Dragging back
        // re-arms.
        getModel()->setArmed(contains(point));
    }
    AbstractButton::processMouseMotionEvent(e);
}

}
