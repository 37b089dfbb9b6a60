#ifndef UI_BUTTON_H
#define UI_BUTTON_H

#include "ui/abstractbutton.h"

namespace ui {

// The push button: a release while armed presses the model for a moment,
// which is one action. Dragging off the button disarms it, dragging back
// arms it again. It has a button border around its margin.
class Button : public AbstractButton {
public:
    explicit Button(const char* text);
    ~Button() override;

protected:
    // Without a model the button drops mouse events; with one, the mouse
    // listeners hear them after the model has changed.
    void processMouseEvent(MouseEvent& e) override;
    void processMouseMotionEvent(MouseEvent& e) override;
};

}

#endif
