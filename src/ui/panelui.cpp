/*
 * Sizes a panel from its insets alone: preferred and minimum are left + right by top + bottom, and
 * maximum is unbounded. paint draws the common background first, then the background image over
 * it.
 */
#include "ui/panelui.h"

#include "ui/graphics.h"
#include "ui/panel.h"
#include "util/assert.h"

namespace ui {

PanelUi::PanelUi()
{
}

PanelUi::~PanelUi()
{
}

Dimension PanelUi::getMaximumSize(const Component&) const
{
    return Dimension(Dimension::MAX_WIDTH, Dimension::MAX_HEIGHT);
}

Dimension PanelUi::getMinimumSize(const Component& component) const
{
    return getPreferredSize(component);
}

Dimension PanelUi::getPreferredSize(const Component& component) const
{
    // In doubles: a script may set any border.
    const Insets insets = component.getInsets();
    // Widening one operand makes each sum a double addition; 5-pixel insets on every side give 10
    // by 10.
    return Dimension(static_cast<double>(insets.left) + insets.right, static_cast<double>(insets.top) + insets.bottom);
}

void PanelUi::paint(Graphics& g, const Component& component) const
{
    const Panel* panel = dynamic_cast<const Panel*>(&component);
    UTIL_ASSERT(0 != panel);
    ComponentUi::paint(g, component);
    Image* image = panel->getBackgroundImage();
    if (0 != image) {
        g.drawImage(image, 0, 0);
    }
}

}
