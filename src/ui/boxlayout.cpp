/*
 * Implements the box layout: the preferred size sums children's preferred lengths along the axis
 * and takes the largest across it, plus insets; layout hands each child its preferred length in
 * turn from the leading inset, whether or not it fits, and sizes and aligns it across the axis in
 * doubles.
 */
#include "ui/boxlayout.h"

#include "ui/clampint.h"
#include "ui/container.h"
#include "util/assert.h"

#include <algorithm>

namespace ui {

BoxLayout::BoxLayout(Axis axis, double alignment)
    : m_axis(axis)
    , m_alignment(alignment)
{
    UTIL_ASSERT(axis < AXIS__count);
    UTIL_ASSERT(0.0 <= alignment && alignment <= 1.0);
}

BoxLayout::~BoxLayout()
{
}

// No minimum is reported, whatever the children need.
Dimension BoxLayout::getMinimumSize(const Container&) const
{
    return Dimension(0.0, 0.0);
}

Dimension BoxLayout::getPreferredSize(const Container& container) const
{
    double along = 0.0;
    double across = 0.0;
    const unsigned int count = container.getComponentCount();
    for (unsigned int iComponent = 0; iComponent < count; ++iComponent) {
        const Dimension preferred = container.getComponent(iComponent)->getPreferredSize();
        if (AXIS_X == m_axis) {
            along += preferred.width;
            across = std::max(across, preferred.height);
        } else {
            along += preferred.height;
            across = std::max(across, preferred.width);
        }
    }
    const Insets insets = container.getInsets();
    const double horizontal = static_cast<double>(insets.left) + insets.right;
    const double vertical = static_cast<double>(insets.top) + insets.bottom;
    if (AXIS_X == m_axis) {
        return Dimension(along + horizontal, across + vertical);
    }
    return Dimension(across + horizontal, along + vertical);
}

void BoxLayout::layoutContainer(Container& container) const
{
    const Insets insets = container.getInsets();
    // In doubles: sizes and insets that scripts set may lie anywhere in
    // int's range, and the sum of the children's extents beyond it.
    const double availableWidth = static_cast<double>(container.getWidth()) - insets.left - insets.right;
    const double availableHeight = static_cast<double>(container.getHeight()) - insets.top - insets.bottom;
    // Runs along the axis from the leading inset; nothing wraps or shrinks when the children
    // overrun the available length.
    double pos = AXIS_X == m_axis ? insets.left : insets.top;
    const unsigned int count = container.getComponentCount();
    for (unsigned int iComponent = 0; iComponent < count; ++iComponent) {
        Component* child = container.getComponent(iComponent);
        const Dimension minimum = child->getMinimumSize();
        const Dimension maximum = child->getMaximumSize();
        const Dimension preferred = child->getPreferredSize();
        if (AXIS_X == m_axis) {
            // The available cross space is capped by the maximum and then raised to the minimum.
            // Example: 100 available, maximum 40, minimum 10 and alignment 0.5 give a height of
            // 40, 60 free and a y of top + 30.
            const double height = std::max(std::min(maximum.height, availableHeight), minimum.height);
            child->setSize(preferred.getWidth(), clamp_to_int(height));
            // Floored at 0 so a child larger than the space starts at the inset instead of above
            // it.
            const double free = std::max(availableHeight - height, 0.0);
            child->setLocation(clamp_to_int(pos), clamp_to_int(insets.top + free * m_alignment));
            pos += preferred.width;
        } else {
            const double width = std::max(std::min(maximum.width, availableWidth), minimum.width);
            child->setSize(clamp_to_int(width), preferred.getHeight());
            const double free = std::max(availableWidth - width, 0.0);
            child->setLocation(clamp_to_int(insets.left + free * m_alignment), clamp_to_int(pos));
            pos += preferred.height;
        }
    }
}

Axis BoxLayout::getAxis() const
{
    return m_axis;
}

void BoxLayout::setAxis(Axis axis)
{
    UTIL_ASSERT(axis < AXIS__count);
    m_axis = axis;
}

double BoxLayout::getAlignment() const
{
    return m_alignment;
}

// 0 puts children at the top or left edge, 1 at the bottom or right, across the axis.
void BoxLayout::setAlignment(double alignment)
{
    UTIL_ASSERT(0.0 <= alignment && alignment <= 1.0);
    m_alignment = alignment;
}

}
