/*
 * Sizes a container's children without moving them. The preferred size is the bottom-right extent
 * of all children and the minimum is zero. Layout gives each child its preferred size.
 */
#include "ui/absolutelayout.h"

#include "ui/container.h"

#include <algorithm>

namespace ui {

AbsoluteLayout::AbsoluteLayout()
{
}

AbsoluteLayout::~AbsoluteLayout()
{
}

Dimension AbsoluteLayout::getMinimumSize(const Container&) const
{
    return Dimension(0.0, 0.0);
}

Dimension AbsoluteLayout::getPreferredSize(const Container& container) const
{
    double width = 0.0;
    double height = 0.0;
    const unsigned int count = container.getComponentCount();
    for (unsigned int iComponent = 0; iComponent < count; ++iComponent) {
        const Component* child = container.getComponent(iComponent);
        const Dimension preferred = child->getPreferredSize();
        // Measured from the origin: a child at x 10 with preferred width 50 needs width 60. The
        // starting 0.0 means children at negative positions never make the result negative.
        width = std::max(width, child->getX() + preferred.width);
        height = std::max(height, child->getY() + preferred.height);
    }
    return Dimension(width, height);
}

void AbsoluteLayout::layoutContainer(Container& container) const
{
    const unsigned int count = container.getComponentCount();
    for (unsigned int iComponent = 0; iComponent < count; ++iComponent) {
        Component* child = container.getComponent(iComponent);
        const Dimension preferred = child->getPreferredSize();
        // Only the size is set; the child keeps its position.
        child->setSize(preferred.getWidth(), preferred.getHeight());
    }
}

}
