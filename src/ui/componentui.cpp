/*
 * Default look delegate. It hit tests against the bounds, reports a zero preferred size (and so
 * zero minimum and maximum), does nothing on install or uninstall, and fills the whole area with
 * the background colour using source-alpha blending.
 */
#include "ui/componentui.h"

#include "ui/component.h"
#include "ui/graphics.h"

namespace ui {

ComponentUi::ComponentUi()
{
}

ComponentUi::~ComponentUi()
{
}

bool ComponentUi::contains(const Component& component, int x, int y) const
{
    // Bounds are in the parent's coordinates, so x and y must be too.
    return component.getBounds().contains(x, y);
}

Dimension ComponentUi::getMaximumSize(const Component& component) const
{
    return getPreferredSize(component);
}

Dimension ComponentUi::getMinimumSize(const Component& component) const
{
    return getPreferredSize(component);
}

Dimension ComponentUi::getPreferredSize(const Component&) const
{
    return Dimension(0.0, 0.0);
}

void ComponentUi::installUi(Component&) const
{
}

void ComponentUi::paint(Graphics& g, const Component& component) const
{
    g.setColorMask(true, true, true, true);
    // Standard source-over blending: a translucent background lets what is beneath show through.
    g.setBlendFactors(BLEND_FACTOR_SRC_ALPHA, BLEND_FACTOR_ONE_MINUS_SRC_ALPHA);
    g.setColor(component.getBackgroundColor());
    g.setColorModulateEnabled(false);
    g.fillRect(0, 0, component.getWidth(), component.getHeight());
}

void ComponentUi::uninstallUi(Component&) const
{
}

}
