/*
 * Lays a root pane out from its own width and height minus its insets, with the arithmetic done in
 * 64 bits and saturated back to int. The root pane never asks its children for sizes: its
 * preferred size is the size it already has, its minimum is nothing and its maximum the largest
 * Dimension.
 */
#include "ui/rootlayout.h"

#include "ui/clampint.h"
#include "ui/layeredpane.h"
#include "ui/rootpane.h"
#include "util/assert.h"

#include <cstdint>

namespace ui {

RootLayout::RootLayout()
{
}

RootLayout::~RootLayout()
{
}

Dimension RootLayout::getPreferredSize(const Container& container) const
{
    return container.getSize();
}

Dimension RootLayout::getMinimumSize(const Container&) const
{
    return Dimension(0, 0);
}

Dimension RootLayout::getMaximumSize(const Container&) const
{
    return Dimension(Dimension::MAX_WIDTH, Dimension::MAX_HEIGHT);
}

void RootLayout::layoutContainer(Container& container) const
{
    RootPane* pane = dynamic_cast<RootPane*>(&container);
    // Any container other than a root pane trips the assertion; every dereference of pane below
    // relies on it.
    UTIL_ASSERT(0 != pane);
    const Insets insets = pane->getInsets();
    // Saturated: a size or a border that a script set may lie anywhere in
    // int's range.
    const int width = clamp_to_int(static_cast<std::int64_t>(pane->getWidth()) - insets.left - insets.right);
    const int height = clamp_to_int(static_cast<std::int64_t>(pane->getHeight()) - insets.top - insets.bottom);
    LayeredPane* layeredPane = pane->getLayeredPane();
    Component* glassPane = pane->getGlassPane();
    Container* contentPane = pane->getContentPane();
    if (0 != layeredPane) {
        layeredPane->setBounds(insets.left, insets.top, width, height);
    }
    if (0 != glassPane) {
        glassPane->setBounds(insets.left, insets.top, width, height);
    }
    if (0 != contentPane) {
        // The content pane is a child of the layered pane, so its origin is the layered pane's
        // corner, not the insets.
        contentPane->setBounds(0, 0, width, height);
    }
    if (0 != layeredPane) {
        for (unsigned int iComponent = 0; iComponent < layeredPane->getComponentCount(); ++iComponent) {
            Component* component = layeredPane->getComponent(iComponent);
            // The content pane is skipped because its preferred size would undo the full bounds it
            // was just given.
            if (component != contentPane) {
                component->setSize(component->getPreferredSize());
            }
        }
    }
}

}
