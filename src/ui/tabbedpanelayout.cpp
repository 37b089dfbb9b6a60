/*
 * Lays out tabbed panes: every child, whatever its visibility, gets the pane's full width and the
 * height below the fixed tab strip. The pane's minimum and preferred sizes are the largest child
 * width and the largest child height, plus the strip height. The delegate calls the same static
 * size functions, so the pane's look and its layout report the same sizes.
 */
#include "ui/tabbedpanelayout.h"

#include "ui/clampint.h"
#include "ui/tabbedpane.h"
#include "util/assert.h"

#include <algorithm>
#include <cstdint>

namespace ui {

namespace {

const TabbedPane& as_pane(const Container& container)
{
    const TabbedPane* pane = dynamic_cast<const TabbedPane*>(&container);
    UTIL_ASSERT(0 != pane);
    return *pane;
}

// The largest width and the largest height among the children's sizes, the
// height with the strip added.
Dimension largest_child(const TabbedPane& pane, Dimension (Component::*size)() const)
{
    // With no children the result is (0, TAB_HEIGHT).
    Dimension largest(0, 0);
    for (unsigned int componentNo = 0; componentNo < pane.getComponentCount(); ++componentNo) {
        const Dimension child = (pane.getComponent(componentNo)->*size)();
        // Width and height may come from different children: children of 100x40 and 80x60 give
        // 100x75.
        largest.width = std::max(largest.width, child.width);
        largest.height = std::max(largest.height, child.height);
    }
    largest.height += TabbedPaneMetrics::TAB_HEIGHT;
    return largest;
}

}

TabbedPaneLayout::TabbedPaneLayout()
{
}

TabbedPaneLayout::~TabbedPaneLayout()
{
}

Dimension TabbedPaneLayout::getMinimumSize(const Container& container) const
{
    return minimumSizeOf(as_pane(container));
}

Dimension TabbedPaneLayout::getPreferredSize(const Container& container) const
{
    return preferredSizeOf(as_pane(container));
}

void TabbedPaneLayout::layoutContainer(Container& container) const
{
    const TabbedPane& pane = as_pane(container);
    // A height that a script set may lie anywhere in int's range.
    const int height = clamp_to_int(static_cast<std::int64_t>(pane.getHeight()) - TabbedPaneMetrics::TAB_HEIGHT);
    for (unsigned int componentNo = 0; componentNo < pane.getComponentCount(); ++componentNo) {
        // Children start at x 0, y TAB_HEIGHT, whatever the pane's insets.
        pane.getComponent(componentNo)->setBounds(0, TabbedPaneMetrics::TAB_HEIGHT, pane.getWidth(), height);
    }
}

Dimension TabbedPaneLayout::minimumSizeOf(const TabbedPane& pane)
{
    return largest_child(pane, &Component::getMinimumSize);
}

Dimension TabbedPaneLayout::preferredSizeOf(const TabbedPane& pane)
{
    return largest_child(pane, &Component::getPreferredSize);
}

}
