/*
 * Places a container's visible children in rows for FlowLayout. layoutContainer builds one line at
 * a time through the private getLine, which fits children into the width inside the insets and
 * shares a per-pass cache of preferred sizes. Each line is then aligned horizontally, each child
 * is centred vertically in it, and the next line starts below by the line height plus the vertical
 * gap. The preferred and minimum sizes instead put every visible child in one row.
 */
#include "ui/flowlayout.h"

#include "ui/clampint.h"
#include "ui/container.h"
#include "util/assert.h"

#include <algorithm>

namespace ui {

FlowLayout::FlowLayout()
    : m_alignment(ALIGN_HORIZONTAL_CENTER)
    , m_horizontalGap(6)
    , m_verticalGap(6)
{
}

FlowLayout::~FlowLayout()
{
}

// Nothing is wrapped or shrunk for the minimum, so it equals the single-row preferred size.
Dimension FlowLayout::getMinimumSize(const Container& container) const
{
    return getPreferredSize(container);
}

Dimension FlowLayout::getPreferredSize(const Container& container) const
{
    const Insets insets = container.getInsets();
    double width = 0.0;
    double height = 0.0;
    unsigned int visibleCount = 0;
    const unsigned int count = container.getComponentCount();
    // Widths add up and the tallest child sets the height: widths 10, 20 and 30 with a gap of 6
    // give 60 + 2 × 6 = 72, plus the insets.
    for (unsigned int iComponent = 0; iComponent < count; ++iComponent) {
        const Component* child = container.getComponent(iComponent);
        if (!child->isVisible()) {
            continue;
        }
        const Dimension preferred = child->getPreferredSize();
        width += preferred.width;
        height = std::max(height, preferred.height);
        ++visibleCount;
    }
    // Gaps lie between children only: none at all without a visible child.
    if (visibleCount > 1) {
        width += static_cast<double>(m_horizontalGap) * (visibleCount - 1);
    }
    return Dimension(width + insets.left + insets.right, height + insets.top + insets.bottom);
}

void FlowLayout::layoutContainer(Container& container) const
{
    UTIL_ASSERT(m_alignment < ALIGN_HORIZONTAL__count);
    const Insets insets = container.getInsets();
    const int left = insets.left;
    // In doubles, like the children's sizes: sizes and insets that scripts
    // set may lie anywhere in int's range, and their sums beyond it.
    const double available = static_cast<double>(container.getWidth()) - insets.left - insets.right;
    double y = insets.top;
    // Each child's preferred size is asked once in the pass: a child that
    // is a container answers from its whole subtree.
    std::vector<Dimension> asked;
    std::vector<std::pair<Component*, Dimension>> line;
    const unsigned int count = container.getComponentCount();
    unsigned int next = 0;
    // getLine takes at least one child whenever a visible one remains, so next grows on every pass
    // and the loop ends.
    while (next < count) {
        double lineWidth = 0.0;
        double lineHeight = 0.0;
        next = getLine(container, next, asked, line, lineWidth, lineHeight);
        double x = left;
        switch (m_alignment) {
        case ALIGN_HORIZONTAL_LEFT:
            x = left;
            break;
        case ALIGN_HORIZONTAL_RIGHT:
            x = left + available - lineWidth;
            break;
        default:
            x = left + (available - lineWidth) / 2;
            break;
        }
        for (const std::pair<Component*, Dimension>& entry : line) {
            Component* child = entry.first;
            const Dimension& preferred = entry.second;
            child->setSize(preferred.getWidth(), preferred.getHeight());
            child->setLocation(clamp_to_int(x), clamp_to_int(y + (lineHeight - preferred.height) / 2));
            // Advances by the width the child took after setSize, not by its preferred width.
            x += static_cast<double>(child->getWidth()) + m_horizontalGap;
        }
        y += lineHeight + m_verticalGap;
    }
}

HorizontalAlignment FlowLayout::getAlignment() const
{
    return m_alignment;
}

void FlowLayout::setAlignment(HorizontalAlignment alignment)
{
    UTIL_ASSERT(alignment < ALIGN_HORIZONTAL__count);
    m_alignment = alignment;
}

int FlowLayout::getHorizontalGap() const
{
    return m_horizontalGap;
}

void FlowLayout::setHorizontalGap(int gap)
{
    UTIL_ASSERT(gap >= 0);
    m_horizontalGap = gap;
}

int FlowLayout::getVerticalGap() const
{
    return m_verticalGap;
}

void FlowLayout::setVerticalGap(int gap)
{
    UTIL_ASSERT(gap >= 0);
    m_verticalGap = gap;
}

unsigned int FlowLayout::getLine(const Container& container, unsigned int first, std::vector<Component*>& line,
                                 double& width, double& height) const
{
    // A fresh cache for each call, so every preferred size is asked anew.
    std::vector<Dimension> asked;
    std::vector<std::pair<Component*, Dimension>> sized;
    const unsigned int next = getLine(container, first, asked, sized, width, height);
    line.clear();
    for (const std::pair<Component*, Dimension>& entry : sized) {
        line.push_back(entry.first);
    }
    return next;
}

unsigned int FlowLayout::getLine(const Container& container, unsigned int first, std::vector<Dimension>& asked,
                                 std::vector<std::pair<Component*, Dimension>>& line, double& width,
                                 double& height) const
{
    const Insets insets = container.getInsets();
    // When the insets leave no room this is negative, and every line holds a single child.
    const double available = static_cast<double>(container.getWidth()) - insets.left - insets.right;
    line.clear();
    width = 0.0;
    height = 0.0;
    double x = 0.0;
    const unsigned int count = container.getComponentCount();
    unsigned int iComponent = first;
    for (; iComponent < count; ++iComponent) {
        Component* child = container.getComponent(iComponent);
        if (!child->isVisible()) {
            continue;
        }
        // resize fills the indices skipped since the last asked child with default sizes that are
        // never read, because only visible children are looked up.
        if (iComponent >= asked.size()) {
            asked.resize(iComponent);
            asked.push_back(child->getPreferredSize());
        }
        const Dimension preferred = asked[iComponent];
        // The first child is always taken, even when it is wider than the space. With 100
        // available and a gap of 6, widths 50 and 40 fit (x is 56, and 56 + 40 = 96); a third
        // child of width 10 breaks, since 102 + 10 = 112.
        if (!line.empty() && x + preferred.width > available) {
            break;
        }
        if (!line.empty()) {
            width += m_horizontalGap;
        }
        line.emplace_back(child, preferred);
        width += preferred.width;
        height = std::max(height, preferred.height);
        // x runs one gap ahead of width, so the test above already counts the gap before the next
        // child.
        x += preferred.width + m_horizontalGap;
    }
    return iComponent;
}

}
