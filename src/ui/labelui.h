#ifndef UI_LABELUI_H
#define UI_LABELUI_H

#include "ui/componentui.h"

namespace ui {

class Label;
class Rectangle;

// The label's delegate, and the toolkit's one layout of an icon beside or
// above a text: the delegates of buttons, check boxes and menu items fill a
// temporary label and let it paint through this one. The text is drawn in
// the graphics' current font (the parent's painting sets the label's) and
// measured in the label's.
class LabelUi : public ComponentUi {
public:
    LabelUi();
    ~LabelUi() override;

    Dimension getMaximumSize(const Component& component) const override;
    Dimension getMinimumSize(const Component& component) const override;
    // The component must be a Label: the size of its icon and text together.
    Dimension getPreferredSize(const Component& component) const override;
    // The component must be a Label.
    void paint(Graphics& g, const Component& component) const override;

    // Where the icon on show and the text lie in the label's own
    // coordinates, aligned within its whole bounds (insets are not
    // subtracted); parts may lie outside a label smaller than them.
    void getIconAndTextBounds(const Label& label, Rectangle& iconBounds, Rectangle& textBounds) const;
};

}

#endif
