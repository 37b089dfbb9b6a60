#ifndef UI_BUTTONUI_H
#define UI_BUTTONUI_H

#include "ui/color.h"
#include "ui/componentui.h"

namespace ui {

class AbstractButton;
class Icon;
class Label;

// The delegate of push and toggle buttons: the background as a vertical
// gradient that darkens downwards, tinted by the model's state, and the
// text and icon through a temporary label that the button fills. It keeps
// nothing between calls. Every operation takes an AbstractButton.
class ButtonUi : public ComponentUi {
public:
    ButtonUi();
    ~ButtonUi() override;

    Dimension getMaximumSize(const Component& component) const override;
    // The label's preferred size plus the button's insets.
    Dimension getPreferredSize(const Component& component) const override;
    // Centres the button's content and sets its background colour.
    void installUi(Component& component) const override;
    void paint(Graphics& g, const Component& component) const override;

protected:
    // The icon for the button's state: pressed while armed, then selected
    // and rollover kinds while enabled, disabled kinds while not, else the
    // plain one.
    static Icon* getIcon(const AbstractButton& button);
    // Fills the label with the button's content, sized to the button less
    // its insets.
    void makeLabel(const AbstractButton& button, Label& label) const;
    Color getBackgroundColor(const AbstractButton& button) const;
    void paintBackground(Graphics& g, const AbstractButton& button) const;
    void paintLabel(Graphics& g, const AbstractButton& button) const;

private:
    // The check box draws its text and chooses its icon as the button does;
    // the menu item also sizes its label and shades its background so.
    friend class CheckBoxUi;
    friend class MenuItemUi;

    // Foreground, transparent background, font, text, icon, alignments and
    // gap: what the delegates copy into their labels.
    static void fillLabel(const AbstractButton& button, const Color& foreground, Label& label);
    // The button less its insets, within the label's minimum and maximum.
    static void sizeLabel(const AbstractButton& button, Label& label);
    // The vertical gradient from the colour to the colour two steps darker.
    static void fillBackground(Graphics& g, const AbstractButton& button, const Color& color);
};

}

#endif
