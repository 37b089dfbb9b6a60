#ifndef UI_POPUPMENUUI_H
#define UI_POPUPMENUUI_H

#include "ui/componentui.h"

namespace ui {

// The popup menu's delegate: a rounded box in the popup's background colour
// (an off-white) with a grey outline; the items paint over it.
class PopupMenuUi : public ComponentUi {
public:
    PopupMenuUi();
    ~PopupMenuUi() override;

    // Sets the off-white background.
    void installUi(Component& component) const override;
    void paint(Graphics& g, const Component& component) const override;
};

}

#endif
