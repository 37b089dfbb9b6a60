#ifndef UI_CHECKBOX_H
#define UI_CHECKBOX_H

#include "ui/togglebutton.h"

namespace ui {

// A toggle button drawn as a box with a check mark beside its text.
class CheckBox : public ToggleButton {
public:
    explicit CheckBox(const char* text);
    ~CheckBox() override;
};

}

#endif
