#ifndef UI_SEPARATORUI_H
#define UI_SEPARATORUI_H

#include "ui/componentui.h"

namespace ui {

// The separator's delegate: one line, one pixel wide, in the separator's
// foreground colour, inside its insets. A separator is one pixel thick and
// stretches along its orientation. Every operation takes a Separator.
class SeparatorUi : public ComponentUi {
public:
    SeparatorUi();
    ~SeparatorUi() override;

    Dimension getMaximumSize(const Component& component) const override;
    Dimension getMinimumSize(const Component& component) const override;
    Dimension getPreferredSize(const Component& component) const override;
    // Sets the foreground colour to a mid grey.
    void installUi(Component& component) const override;
    void paint(Graphics& g, const Component& component) const override;
};

}

#endif
