/*
 * Lays out a viewport's single view. The preferred size is the viewport's view size.
 * layoutContainer sizes the view between its preferred and maximum size to fill the extent, then
 * clamps the view position so the window never runs past the view's far edges.
 */
#include "ui/viewportlayout.h"

#include "ui/viewport.h"
#include "util/assert.h"

#include <algorithm>

namespace ui {

namespace {

// Every operation goes through this, so a container that is not a viewport stops at the assertion.
const Viewport& as_viewport(const Container& container)
{
    const Viewport* viewport = dynamic_cast<const Viewport*>(&container);
    UTIL_ASSERT(0 != viewport);
    return *viewport;
}

}

ViewportLayout::ViewportLayout()
{
}

ViewportLayout::~ViewportLayout()
{
}

Dimension ViewportLayout::getMinimumSize(const Container&) const
{
    return Dimension(4, 4);
}

Dimension ViewportLayout::getPreferredSize(const Container& container) const
{
    return as_viewport(container).getViewSize();
}

void ViewportLayout::layoutContainer(Container& container) const
{
    const Viewport& viewport = as_viewport(container);
    Component* view = viewport.getView();
    if (0 == view) {
        return;
    }
    const Rectangle rect = viewport.getViewRect();
    const Dimension preferred = view->getPreferredSize();
    const Dimension maximum = view->getMaximumSize();
    // The view fills the viewport where it may grow and never shrinks below
    // its preferred size; the position stays inside it.
    const double width = std::max(preferred.width, std::min(rect.width, maximum.width));
    const double height = std::max(preferred.height, std::min(rect.height, maximum.height));
    // Example: preferred 200 by 100, a large maximum, extent 150 by 300 and position (80, 0) give
    // width max(200, 150) = 200 and height 300, then x = min(80, 200 - 150) = 50 and y = 0, so the
    // view goes to (-50, 0).
    const double x = std::max(0.0, std::min(rect.x, width - rect.width));
    const double y = std::max(0.0, std::min(rect.y, height - rect.height));
    view->setSize(Dimension(width, height));
    view->setLocation(Point(0.0 - x, 0.0 - y));
}

}
