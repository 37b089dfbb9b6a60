/*
 * Measures and paints push and toggle buttons. Both measuring and painting build a throwaway label
 * and fill it from the button: foreground, font, text, the icon chosen by the model's state,
 * alignments and gap. The label is sized to the button inside its insets. Painting draws a
 * gradient background whose colour follows the model, then centres the label over it. Sums that
 * mix insets, margins and sizes are done in 64 bits and clamped back to int.
 */
#include "ui/buttonui.h"

#include "ui/abstractbutton.h"
#include "ui/buttonmodel.h"
#include "ui/clampint.h"
#include "ui/gradient.h"
#include "ui/graphics.h"
#include "ui/label.h"
#include "util/assert.h"
#include "util/ref.h"

#include <algorithm>
#include <cstdint>

namespace ui {

ButtonUi::ButtonUi()
{
}

ButtonUi::~ButtonUi()
{
}

Dimension ButtonUi::getMaximumSize(const Component&) const
{
    // The button may grow without limit in both directions.
    return Dimension(Dimension::MAX_WIDTH, Dimension::MAX_HEIGHT);
}

Dimension ButtonUi::getPreferredSize(const Component& component) const
{
    const AbstractButton* button = dynamic_cast<const AbstractButton*>(&component);
    UTIL_ASSERT(0 != button);
    // A fresh label on each call, so the size always follows the button's current content.
    const util::Ref<Label> label = util::adopt(new Label(0));
    makeLabel(*button, *label);
    const Dimension preferred = label->getPreferredSize();
    const Insets insets = button->getInsets();
    // A label of 40 x 12 with insets of 5 on each side gives 50 x 22.
    return Dimension(preferred.width + insets.left + insets.right, preferred.height + insets.top + insets.bottom);
}

void ButtonUi::installUi(Component& component) const
{
    AbstractButton* button = dynamic_cast<AbstractButton*>(&component);
    UTIL_ASSERT(0 != button);
    button->setHorizontalAlignment(ALIGN_HORIZONTAL_CENTER);
    button->setBackgroundColor(Color(0.7, 0.7, 0.7, 1));
}

void ButtonUi::paint(Graphics& g, const Component& component) const
{
    const AbstractButton* button = dynamic_cast<const AbstractButton*>(&component);
    UTIL_ASSERT(0 != button);
    // The base paint runs first; the gradient and the label go on top of it.
    ComponentUi::paint(g, component);
    paintBackground(g, *button);
    paintLabel(g, *button);
}

Icon* ButtonUi::getIcon(const AbstractButton& button)
{
    const ButtonModel* model = button.getModel();
    if (0 == model) {
        return button.getIcon();
    }
    // Armed wins over every other state, but only when a pressed icon exists. Otherwise the choice
    // falls through to the enabled or disabled kinds.
    if (model->isArmed() && 0 != button.getPressedIcon()) {
        return button.getPressedIcon();
    }
    const bool selected = model->isSelected();
    if (model->isEnabled()) {
        // Rollover counts only when the button allows it, as with the background tint.
        const bool rollover = model->isRollover() && button.isRolloverEnabled();
        if (selected && rollover && 0 != button.getRolloverSelectedIcon()) {
            return button.getRolloverSelectedIcon();
        }
        if (selected && 0 != button.getSelectedIcon()) {
            return button.getSelectedIcon();
        }
        if (rollover && 0 != button.getRolloverIcon()) {
            return button.getRolloverIcon();
        }
    } else {
        if (selected && 0 != button.getDisabledSelectedIcon()) {
            return button.getDisabledSelectedIcon();
        }
        // A selected, disabled button without a disabled-selected icon falls back to the plain
        // disabled icon.
        if (0 != button.getDisabledIcon()) {
            return button.getDisabledIcon();
        }
    }
    return button.getIcon();
}

void ButtonUi::makeLabel(const AbstractButton& button, Label& label) const
{
    Color foreground = button.getForegroundColor();
    if (!button.isEnabled()) {
        // Disabled text is three steps brighter; the border uses two.
        foreground = foreground.brighter().brighter().brighter();
    }
    fillLabel(button, foreground, label);
    sizeLabel(button, label);
}

void ButtonUi::sizeLabel(const AbstractButton& button, Label& label)
{
    const Dimension size = button.getSize();
    const Insets insets = button.getInsets();
    const Dimension maximum = label.getMaximumSize();
    const Dimension minimum = label.getMinimumSize();
    // Each side is the button's inner span limited by the label's maximum first, then raised to
    // its minimum, so a minimum above the maximum wins. With width 100, insets of 6 on each side,
    // maximum 80 and minimum 10: min(88, 80) = 80, then max(80, 10) = 80.
    const double width = std::max(std::min(size.width - insets.left - insets.right, maximum.width), minimum.width);
    const double height =
        std::max(std::min(size.height - insets.top - insets.bottom, maximum.height), minimum.height);
    label.setSize(clamp_to_int(width), clamp_to_int(height));
}

Color ButtonUi::getBackgroundColor(const AbstractButton& button) const
{
    const Color background = button.getBackgroundColor();
    const ButtonModel* model = button.getModel();
    if (0 == model) {
        return background;
    }
    // The order sets precedence. Armed darkens even a selected button; disabled or selected is one
    // step brighter; rollover is two steps brighter.
    if (model->isArmed()) {
        return background.darker();
    }
    if (!model->isEnabled() || model->isSelected()) {
        return background.brighter();
    }
    if (model->isRollover() && button.isRolloverEnabled()) {
        return background.brighter().brighter();
    }
    return background;
}

void ButtonUi::paintBackground(Graphics& g, const AbstractButton& button) const
{
    fillBackground(g, button, getBackgroundColor(button));
}

void ButtonUi::fillBackground(Graphics& g, const AbstractButton& button, const Color& color)
{
    // The area inside the border but not the margin: a button border leaves
    // its outline, no border lets the gradient overhang the margin. In 64
    // bits: a script may set any size, margin and border.
    const Insets insets = button.getInsets();
    const Insets margin = button.getMargin();
    // Inset less margin is the border alone. A button border with margin 4 has inset 5, so left is
    // 1 and the fill starts just inside the outline.
    const std::int64_t left = static_cast<std::int64_t>(insets.left) - margin.left;
    const std::int64_t top = static_cast<std::int64_t>(insets.top) - margin.top;
    const std::int64_t right = button.getWidth() - (static_cast<std::int64_t>(insets.right) - margin.right);
    const std::int64_t bottom = button.getHeight() - (static_cast<std::int64_t>(insets.bottom) - margin.bottom);
    // Both ends have x 0, so the colour changes only downwards: the given colour at the top of the
    // filled area, two steps darker at its bottom.
    g.setPaintPattern(Gradient(0, clamp_to_int(top), color, 0, clamp_to_int(bottom), color.darker().darker()));
    // With width 60 and a border of 1 on each side, right is 59 and the fill is 58 wide.
    g.fillRect(clamp_to_int(left), clamp_to_int(top), clamp_to_int(right - left), clamp_to_int(bottom - top));
}

void ButtonUi::paintLabel(Graphics& g, const AbstractButton& button) const
{
    const util::Ref<Label> label = util::adopt(new Label(0));
    makeLabel(button, *label);
    // Offset by half the leftover space: a label 40 wide in a button 60 wide starts at 10. A label
    // larger than the button gets a negative offset.
    g.translate(clamp_to_int((static_cast<std::int64_t>(button.getWidth()) - label->getWidth()) / 2),
                clamp_to_int((static_cast<std::int64_t>(button.getHeight()) - label->getHeight()) / 2));
    label->paint(g);
}

void ButtonUi::fillLabel(const AbstractButton& button, const Color& foreground, Label& label)
{
    label.setForegroundColor(foreground);
    // A transparent background keeps the label from painting over the gradient.
    label.setBackgroundColor(Color(0, 0, 0, 0));
    label.setFont(button.getFont());
    label.setText(button.getText());
    label.setIcon(getIcon(button));
    label.setHorizontalAlignment(button.getHorizontalAlignment());
    label.setVerticalAlignment(button.getVerticalAlignment());
    label.setHorizontalTextAlignment(button.getHorizontalTextAlignment());
    label.setVerticalTextAlignment(button.getVerticalTextAlignment());
    label.setIconTextGap(button.getIconTextGap());
}

}
