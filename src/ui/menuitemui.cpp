/*
 * Draws a menu item from a throwaway Label built on each size query and on each paint. makeLabel
 * picks the text colour from the item's state and lets ButtonUi fill and size the label. paint
 * fills the background in the state's colour and then draws the label, shifted into place.
 */
#include "ui/menuitemui.h"

#include "ui/abstractbutton.h"
#include "ui/buttonmodel.h"
#include "ui/buttonui.h"
#include "ui/clampint.h"
#include "ui/graphics.h"
#include "ui/label.h"
#include "util/assert.h"
#include "util/ref.h"

#include <cstdint>

namespace ui {

namespace {

const AbstractButton& as_button(const Component& component)
{
    // Every operation here needs a button; a component of any other kind fails the assertion.
    const AbstractButton* button = dynamic_cast<const AbstractButton*>(&component);
    UTIL_ASSERT(0 != button);
    return *button;
}

// The label starts this far in from the item's left inset.
const int LABEL_OFFSET = 20;
// What an item adds to its label's preferred size besides its insets.
const int EXTRA_WIDTH = 40;
// The height gains this amount on top of the label's height and the insets.
const int EXTRA_HEIGHT = 4;

}

MenuItemUi::MenuItemUi()
{
}

MenuItemUi::~MenuItemUi()
{
}

Dimension MenuItemUi::getMaximumSize(const Component&) const
{
    return Dimension(Dimension::MAX_WIDTH, Dimension::MAX_HEIGHT);
}

Dimension MenuItemUi::getPreferredSize(const Component& component) const
{
    const AbstractButton& button = as_button(component);
    // A label of 60 by 18 on an item with 2-pixel insets all round gives 60 + 4 + 40 = 104 wide
    // and 18 + 4 + 4 = 26 tall.
    const util::Ref<Label> label = util::adopt(new Label(0));
    makeLabel(button, *label);
    const Dimension preferred = label->getPreferredSize();
    const Insets insets = button.getInsets();
    return Dimension(preferred.width + insets.left + insets.right + EXTRA_WIDTH,
                     preferred.height + insets.top + insets.bottom + EXTRA_HEIGHT);
}

void MenuItemUi::installUi(Component& component) const
{
    AbstractButton* button = dynamic_cast<AbstractButton*>(&component);
    UTIL_ASSERT(0 != button);
    button->setHorizontalAlignment(ALIGN_HORIZONTAL_LEFT);
    // This colour shows only while the item is armed; getBackgroundColor returns transparent
    // otherwise.
    button->setBackgroundColor(Color(0.37, 0.53, 0.98, 1));
    button->setFont(Font("SansSerif", FONT_STYLE_PLAIN, 14));
}

void MenuItemUi::paint(Graphics& g, const Component& component) const
{
    const AbstractButton& button = as_button(component);
    paintBackground(g, button);
    paintLabel(g, button);
}

Color MenuItemUi::getBackgroundColor(const AbstractButton& button) const
{
    const ButtonModel* model = button.getModel();
    // With no model the item is treated as unarmed and stays transparent.
    return 0 != model && model->isArmed() ? button.getBackgroundColor() : Color(0, 0, 0, 0);
}

Icon* MenuItemUi::getIcon(const AbstractButton& button) const
{
    return ButtonUi::getIcon(button);
}

void MenuItemUi::makeLabel(const AbstractButton& button, Label& label) const
{
    Color foreground = button.getForegroundColor();
    // Disabled is checked first, so a disabled item that is armed still gets the dimmed text,
    // three steps brighter than its foreground.
    if (!button.isEnabled()) {
        foreground = foreground.brighter().brighter().brighter();
    } else if (0 != button.getModel() && button.getModel()->isArmed()) {
        // An armed item gets near-white text whatever foreground it was given.
        foreground = Color(0.95, 0.95, 0.95, 1);
    }
    ButtonUi::fillLabel(button, foreground, label);
    ButtonUi::sizeLabel(button, label);
}

void MenuItemUi::paintBackground(Graphics& g, const AbstractButton& button) const
{
    ButtonUi::fillBackground(g, button, getBackgroundColor(button));
}

void MenuItemUi::paintLabel(Graphics& g, const AbstractButton& button) const
{
    const util::Ref<Label> label = util::adopt(new Label(0));
    // The label is rebuilt on every paint, so it always reflects the current text, icon and state.
    makeLabel(button, *label);
    // In 64 bits: a script may set any size and border.
    g.translate(clamp_to_int(static_cast<std::int64_t>(button.getInsets().left) + LABEL_OFFSET),
                clamp_to_int((static_cast<std::int64_t>(button.getHeight()) - label->getHeight()) / 2));
    label->paint(g);
}

}
