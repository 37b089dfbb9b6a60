#ifndef UI_PANELUI_H
#define UI_PANELUI_H

#include "ui/componentui.h"

namespace ui {

// The panel's delegate: the background, then the panel's background image
// unscaled at its top left. Its sizes are the panel's insets, which count
// only where the panel has no layout manager.
class PanelUi : public ComponentUi {
public:
    PanelUi();
    ~PanelUi() override;

    Dimension getMaximumSize(const Component& component) const override;
    Dimension getMinimumSize(const Component& component) const override;
    Dimension getPreferredSize(const Component& component) const override;
    // The component must be a Panel.
    void paint(Graphics& g, const Component& component) const override;
};

}

#endif
