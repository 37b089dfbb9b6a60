#ifndef UI_NATIVEPANELUI_H
#define UI_NATIVEPANELUI_H

#include "ui/componentui.h"

namespace ui {

// The native panel's delegate: the base delegate's look, shared by every
// native panel.
class NativePanelUi : public ComponentUi {
public:
    NativePanelUi();
    ~NativePanelUi() override;
};

}

#endif
