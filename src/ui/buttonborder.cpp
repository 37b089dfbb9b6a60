#include "ui/buttonborder.h"

#include "ui/abstractbutton.h"
#include "ui/graphics.h"
#include "util/assert.h"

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
    const Insets margin = button->getMargin();
    return Insets(margin.top + 1, margin.left + 1, margin.bottom + 1, margin.right + 1);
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
