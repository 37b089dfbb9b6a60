/*
 * Sizes and paints separators: every size is one pixel thick across the orientation plus the
 * insets, and the length along it is 0 for the minimum, 1 for the preferred size and the largest
 * dimension for the maximum. Painting fills the background through the base look, then draws one
 * unsmoothed line from the inset corner to the far inset edge. Every entry point first checks that
 * the component is a Separator.
 */
#include "ui/separatorui.h"

#include "ui/clampint.h"
#include "ui/graphics.h"
#include "ui/separator.h"
#include "util/assert.h"

#include <cstdint>

namespace ui {

namespace {

// Shared check for every delegate operation; installUi calls it only for this check.
const Separator& as_separator(const Component& component)
{
    const Separator* separator = dynamic_cast<const Separator*>(&component);
    UTIL_ASSERT(0 != separator);
    return *separator;
}

// The line's thickness, and a length of `length`, along the separator's
// orientation, plus its insets.
Dimension with_insets(const Separator& separator, double length)
{
    const Insets insets = separator.getInsets();
    // In doubles: a script may set any border.
    const double across = static_cast<double>(insets.left) + insets.right;
    const double down = static_cast<double>(insets.top) + insets.bottom;
    switch (separator.getOrientation()) {
    case SEPARATOR_ORIENTATION_HORIZONTAL:
        // Example: insets left 2, right 3, top 1, bottom 1 give a preferred size of (1 + 5, 1 + 2)
        // = (6, 3).
        return Dimension(length + across, 1 + down);
    case SEPARATOR_ORIENTATION_VERTICAL:
        return Dimension(1 + across, length + down);
    default:
        break;
    }
    // Reached only for an orientation outside the enumeration.
    UTIL_ASSERT(0);
    return Dimension();
}

}

SeparatorUi::SeparatorUi()
{
}

SeparatorUi::~SeparatorUi()
{
}

Dimension SeparatorUi::getMaximumSize(const Component& component) const
{
    const Separator& separator = as_separator(component);
    const Insets insets = separator.getInsets();
    switch (separator.getOrientation()) {
    case SEPARATOR_ORIENTATION_HORIZONTAL:
        // Unbounded along the line, fixed at one pixel plus the insets across it.
        return Dimension(Dimension::MAX_WIDTH, static_cast<double>(insets.top) + insets.bottom + 1.0);
    case SEPARATOR_ORIENTATION_VERTICAL:
        return Dimension(static_cast<double>(insets.left) + insets.right + 1.0, Dimension::MAX_HEIGHT);
    default:
        break;
    }
    UTIL_ASSERT(0);
    return Dimension();
}

Dimension SeparatorUi::getMinimumSize(const Component& component) const
{
    return with_insets(as_separator(component), 0);
}

Dimension SeparatorUi::getPreferredSize(const Component& component) const
{
    return with_insets(as_separator(component), 1);
}

void SeparatorUi::installUi(Component& component) const
{
    // Called only for its check that the component is a Separator.
    as_separator(component);
    component.setForegroundColor(Color(0.54, 0.54, 0.54, 1));
}

void SeparatorUi::paint(Graphics& g, const Component& component) const
{
    const Separator& separator = as_separator(component);
    // The base look paints first, so the line lands on top of the background.
    ComponentUi::paint(g, component);
    const Insets insets = separator.getInsets();
    // The origin moves to the inset corner, so the line starts at (0, 0) inside the insets.
    g.translate(insets.left, insets.top);
    g.setLineSmoothingEnabled(false);
    g.setLineWidth(1);
    g.setColor(separator.getForegroundColor());
    switch (separator.getOrientation()) {
    case SEPARATOR_ORIENTATION_HORIZONTAL:
        // The length is the width minus both side insets, computed in 64 bits and clamped to int
        // so that large insets cannot overflow; width 100 with insets 4 and 6 draws from 0 to 90.
        g.drawLine(0, 0, clamp_to_int(static_cast<std::int64_t>(separator.getWidth()) - insets.left - insets.right), 0);
        return;
    case SEPARATOR_ORIENTATION_VERTICAL:
        g.drawLine(0, 0, 0, clamp_to_int(static_cast<std::int64_t>(separator.getHeight()) - insets.top - insets.bottom));
        return;
    default:
        break;
    }
    UTIL_ASSERT(0);
}

}
