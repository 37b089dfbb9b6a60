#ifndef UI_TEXTFIELDUI_H
#define UI_TEXTFIELDUI_H

#include "ui/componentui.h"

namespace ui {

class TextField;

// The text field's look: a 24-pixel-high white box with a light frame, a
// dark top edge while enabled, and, while the field has the focus, a focus
// ring with the selection tint or the caret. It maps between character
// positions and pixels: both ways measure the text as painted (the echoed
// text when an echo character is set) in the field's own font, so a click
// lands on the caret that is drawn. Given another component, the size and
// painting operations stop the process.
class TextFieldUi : public ComponentUi {
public:
    TextFieldUi();
    ~TextFieldUi() override;

    Dimension getMaximumSize(const Component& component) const override;
    Dimension getMinimumSize(const Component& component) const override;
    Dimension getPreferredSize(const Component& component) const override;
    // The field's own background becomes transparent.
    void installUi(Component& component) const override;
    void paint(Graphics& g, const Component& component) const override;

    // The x at which the position is drawn, in the field's coordinates; a
    // position past the end is the end.
    int getViewPosition(const TextField& textField, int charNo) const;
    // The position nearest to x: a click on the right half of a character
    // lies after it.
    int getModelPosition(const TextField& textField, int x) const;
    Dimension getBorderSize() const;
    Dimension getPaddingSize() const;
};

}

#endif
