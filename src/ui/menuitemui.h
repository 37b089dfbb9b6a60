#ifndef UI_MENUITEMUI_H
#define UI_MENUITEMUI_H

#include "ui/color.h"
#include "ui/componentui.h"

namespace ui {

class AbstractButton;
class Icon;
class Label;

// The menu item's delegate: while the item is armed, a blue gradient
// highlight and near-white text; otherwise the text alone, 20 pixels in from
// the item's left inset and centred vertically, through a temporary label.
// Every operation that takes a component takes an AbstractButton.
class MenuItemUi : public ComponentUi {
public:
    MenuItemUi();
    ~MenuItemUi() override;

    Dimension getMaximumSize(const Component& component) const override;
    // The label's preferred size, the item's insets, and room for the offset.
    Dimension getPreferredSize(const Component& component) const override;
    // Left-aligns the item and sets its highlight colour and font.
    void installUi(Component& component) const override;
    void paint(Graphics& g, const Component& component) const override;

protected:
    // The highlight while armed, otherwise transparent.
    Color getBackgroundColor(const AbstractButton& button) const;
    // As the push button chooses it.
    Icon* getIcon(const AbstractButton& button) const;
    // Fills the label with the item's content, sized to the item less its
    // insets.
    void makeLabel(const AbstractButton& button, Label& label) const;
    void paintBackground(Graphics& g, const AbstractButton& button) const;
    void paintLabel(Graphics& g, const AbstractButton& button) const;
};

}

#endif
