#ifndef UI_TOGGLEBUTTON_H
#define UI_TOGGLEBUTTON_H

#include "ui/abstractbutton.h"

namespace ui {

// A button that flips its model's selected flag on every click (a press and
// a release while armed) and sends one action for it. It has no border; it
// looks like a push button (the button delegate, asked for by type).
class ToggleButton : public AbstractButton {
public:
    explicit ToggleButton(const char* text);
    ~ToggleButton() override;

protected:
    // Without a model the button drops mouse events; with one, the mouse
    // listeners hear them after the model has changed. Entering sets the
    // rollover flag when rollover is enabled, as on a push button.
    void processMouseEvent(MouseEvent& e) override;
    void processMouseMotionEvent(MouseEvent& e) override;
};

}

#endif
