/*
 * Sizes and draws the push button's outline. The insets are the button's margin grown by one pixel
 * per side, and painting strokes a rectangle over the given area in the foreground colour.
 */
#include "ui/buttonborder.h"

#include "ui/abstractbutton.h"
#include "ui/clampint.h"
#include "ui/graphics.h"
#include "util/assert.h"

#include <cstdint>

namespace ui {

ButtonBorder::ButtonBorder()
{
}

ButtonBorder::~ButtonBorder()
{
}

Insets ButtonBorder::getBorderInsets(const Component& component) const
{
    const AbstractButton* button = dynamic_cast<const AbstractButton*>(&component);
    UTIL_ASSERT(0 != button);
    // Saturated: a script may set any margin.
    const Insets margin = button->getMargin();
    // Widened before adding, so a side of INT_MAX stays at INT_MAX; a margin side of 4 gives an
    // inset of 5.
    const auto outline = [](int side) { return clamp_to_int(static_cast<std::int64_t>(side) + 1); };
    return Insets(outline(margin.top), outline(margin.left), outline(margin.bottom), outline(margin.right));
}

void ButtonBorder::paintBorder(const Component& component, Graphics& g, int x, int y, int width, int height) const
{
    Color color = component.getForegroundColor();
    if (!component.isEnabled()) {
        color = color.brighter().brighter();
    }
    g.setColor(color);
    g.drawRect(x, y, width, height);
}

}
