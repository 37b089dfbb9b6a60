#include "ui/popupmenuui.h"

#include "ui/component.h"
#include "ui/graphics.h"

#include <algorithm>

namespace ui {

namespace {

// The corner arcs of the box and its outline.
const int ARC = 4;

}

PopupMenuUi::PopupMenuUi()
{
}

PopupMenuUi::~PopupMenuUi()
{
}

void PopupMenuUi::installUi(Component& component) const
{
    component.setBackgroundColor(Color(0.98, 0.98, 0.98, 1));
}

void PopupMenuUi::paint(Graphics& g, const Component& component) const
{
    const int width = component.getWidth();
    const int height = component.getHeight();
    if (width < 0 || height < 0) {
        return;
    }
    // A popup narrower or lower than two corners (one holding only a
    // separator is a pixel wide) gets corners that fit it.
    const int arcWidth = std::min(ARC, width / 2);
    const int arcHeight = std::min(ARC, height / 2);
    g.setColorMask(true, true, true, true);
    g.setBlendFactors(BLEND_FACTOR_SRC_ALPHA, BLEND_FACTOR_ONE_MINUS_SRC_ALPHA);
    g.setColor(component.getBackgroundColor());
    g.setColorModulateEnabled(false);
    g.fillRoundRect(0, 0, width, height, arcWidth, arcHeight);
    g.setColor(Color(0.5, 0.5, 0.5, 1));
    g.drawRoundRect(0, 0, width, height, arcWidth, arcHeight);
}

}
