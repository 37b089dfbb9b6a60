#ifndef UI_SCROLLPANEUI_H
#define UI_SCROLLPANEUI_H

#include "ui/componentui.h"

namespace ui {

// The scroll pane's look: the plain component look, its background.
class ScrollPaneUi : public ComponentUi {
public:
    ScrollPaneUi();
    ~ScrollPaneUi() override;
};

}

#endif
