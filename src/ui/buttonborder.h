#ifndef UI_BUTTONBORDER_H
#define UI_BUTTONBORDER_H

#include "ui/border.h"

namespace ui {

// The push button's border: a one-pixel outline in the foreground colour
// (two steps brighter while disabled) around the button's margin. Only for
// buttons.
class ButtonBorder : public Border {
public:
    ButtonBorder();
    ~ButtonBorder() override;

    // The component must be an AbstractButton: its margin plus 1 on each side.
    Insets getBorderInsets(const Component& component) const override;
    void paintBorder(const Component& component, Graphics& g, int x, int y, int width,
                     int height) const override;
};

}

#endif
