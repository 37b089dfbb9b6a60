#ifndef UI_CHECKBOXUI_H
#define UI_CHECKBOXUI_H

#include "ui/color.h"
#include "ui/componentui.h"

namespace ui {

class AbstractButton;
class Icon;
class Label;

// The check box's delegate: a 14-pixel rounded box with a gradient, an
// outline and, when selected, a check mark, then the text and icon 18
// pixels to the right through a temporary label. Its sizes are all its
// preferred size. Every operation takes an AbstractButton.
class CheckBoxUi : public ComponentUi {
public:
    CheckBoxUi();
    ~CheckBoxUi() override;

    Dimension getPreferredSize(const Component& component) const override;
    // Centres the button's content.
    void installUi(Component& component) const override;
    void paint(Graphics& g, const Component& component) const override;

protected:
    // As the push button chooses it.
    static Icon* getIcon(const AbstractButton& button);
    // Fills the label with the button's content at the label's own size.
    void makeLabel(const AbstractButton& button, Label& label) const;
    Color getCheckBoxColor(const AbstractButton& button) const;
};

}

#endif
