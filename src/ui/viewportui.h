#ifndef UI_VIEWPORTUI_H
#define UI_VIEWPORTUI_H

#include "ui/componentui.h"

namespace ui {

// The viewport's look: the plain component look, its background.
class ViewportUi : public ComponentUi {
public:
    ViewportUi();
    ~ViewportUi() override;
};

}

#endif
