/*
 * Lays out a container's five edge and centre children, each slot holding one counted reference.
 * Layout peels north, then south, off the inset area at full width, then west and east off what is
 * left at full remaining height, and gives the centre the rest; each child is sized within its
 * minimum and maximum and centred in its strip. Minimum and preferred sizes add the same pieces up
 * in doubles. Adding retains, removing and destruction release.
 */
#include "ui/borderlayout.h"

#include "ui/clampint.h"
#include "ui/container.h"
#include "util/assert.h"

#include <algorithm>
#include <cstdint>

namespace ui {

// Starts with all five slots empty and a gap of 6 between each edge child and its neighbour.
BorderLayout::BorderLayout()
    : m_components{0, 0, 0, 0, 0}
    , m_horizontalGap(6)
    , m_verticalGap(6)
{
}

BorderLayout::~BorderLayout()
{
    // Containers take their children out before they let go of the layout;
    // a layout that was filled directly still owes these references.
    for (int iLocation = 0; iLocation < BORDER_LAYOUT_LOCATION__count; ++iLocation) {
        if (0 != m_components[iLocation]) {
            util::release(m_components[iLocation], __FILE__);
            m_components[iLocation] = 0;
        }
    }
}

void BorderLayout::addLayoutComponent(Component& component, const void* constraints)
{
    // A null constraint means the centre; any other must point at a BorderLayoutLocation.
    if (0 == constraints) {
        addLayoutComponent(component, BORDER_LAYOUT_LOCATION_CENTER);
        return;
    }
    addLayoutComponent(component, *static_cast<const BorderLayoutLocation*>(constraints));
}

Dimension BorderLayout::getMinimumSize(const Container& container) const
{
    return getLayoutSize(container, &Component::getMinimumSize);
}

Dimension BorderLayout::getPreferredSize(const Container& container) const
{
    return getLayoutSize(container, &Component::getPreferredSize);
}

void BorderLayout::layoutContainer(Container& container) const
{
    // In 64 bits, saturated where a child is sized or placed: sizes and
    // insets that scripts set may lie anywhere in int's range.
    const Insets insets = container.getInsets();
    // Worked case: a 100 by 80 container without insets, gaps of 6, north and south 10 high, west
    // and east 20 wide. North goes to y 0 and top becomes 16; south to y 70, bottom 64; west to
    // (0, 16) sized 20 by 48, left 26; east to x 80, right 74; the centre gets 48 by 48 at (26,
    // 16).
    std::int64_t top = insets.top;
    std::int64_t left = insets.left;
    std::int64_t bottom = static_cast<std::int64_t>(container.getHeight()) - insets.bottom;
    std::int64_t right = static_cast<std::int64_t>(container.getWidth()) - insets.right;

    Component* north = m_components[BORDER_LAYOUT_LOCATION_NORTH];
    if (0 != north) {
        setSize(*north, clamp_to_int(right - left), north->getPreferredSize().getHeight());
        // Centred within the strip: when the minimum forces it wider than right - left, the offset
        // is negative and it overhangs both sides equally.
        north->setLocation(clamp_to_int(left + (right - left - north->getWidth()) / 2), clamp_to_int(top));
        // Uses north's actual height, which after clamping may differ from its preferred height.
        top += static_cast<std::int64_t>(north->getHeight()) + m_verticalGap;
    }
    Component* south = m_components[BORDER_LAYOUT_LOCATION_SOUTH];
    if (0 != south) {
        setSize(*south, clamp_to_int(right - left), south->getPreferredSize().getHeight());
        south->setLocation(clamp_to_int(left + (right - left - south->getWidth()) / 2),
                           clamp_to_int(bottom - south->getHeight()));
        bottom -= static_cast<std::int64_t>(south->getHeight()) + m_verticalGap;
    }
    Component* west = m_components[BORDER_LAYOUT_LOCATION_WEST];
    if (0 != west) {
        setSize(*west, west->getPreferredSize().getWidth(), clamp_to_int(bottom - top));
        west->setLocation(clamp_to_int(left), clamp_to_int(top + (bottom - top - west->getHeight()) / 2));
        left += static_cast<std::int64_t>(west->getWidth()) + m_horizontalGap;
    }
    Component* east = m_components[BORDER_LAYOUT_LOCATION_EAST];
    if (0 != east) {
        setSize(*east, east->getPreferredSize().getWidth(), clamp_to_int(bottom - top));
        east->setLocation(clamp_to_int(right - east->getWidth()),
                          clamp_to_int(top + (bottom - top - east->getHeight()) / 2));
        right -= static_cast<std::int64_t>(east->getWidth()) + m_horizontalGap;
    }
    Component* center = m_components[BORDER_LAYOUT_LOCATION_CENTER];
    if (0 != center) {
        setSize(*center, clamp_to_int(right - left), clamp_to_int(bottom - top));
        center->setLocation(clamp_to_int(left + (right - left - center->getWidth()) / 2),
                            clamp_to_int(top + (bottom - top - center->getHeight()) / 2));
    }
}

void BorderLayout::removeLayoutComponent(const Component& component)
{
    // Checked in alphabetical order; the first slot holding the component is cleared before the
    // release, so anything the release triggers sees the slot empty.
    static const BorderLayoutLocation ORDER[] = {BORDER_LAYOUT_LOCATION_CENTER, BORDER_LAYOUT_LOCATION_EAST,
                                                 BORDER_LAYOUT_LOCATION_NORTH, BORDER_LAYOUT_LOCATION_SOUTH,
                                                 BORDER_LAYOUT_LOCATION_WEST};
    for (BorderLayoutLocation location : ORDER) {
        if (&component == m_components[location]) {
            Component* occupant = m_components[location];
            m_components[location] = 0;
            util::release(occupant, __FILE__);
            return;
        }
    }
}

void BorderLayout::addLayoutComponent(Component& component, BorderLayoutLocation location)
{
    UTIL_ASSERT(0 <= location && location < BORDER_LAYOUT_LOCATION__count);
    Component* previous = m_components[location];
    // Re-adding to the same slot changes nothing and keeps the count steady.
    if (&component == previous) {
        return;
    }
    // The new component is retained and stored before the old one is released, so the slot never
    // points at a released component.
    util::retain(&component, __FILE__);
    m_components[location] = &component;
    if (0 != previous) {
        util::release(previous, __FILE__);
    }
}

int BorderLayout::getHorizontalGap() const
{
    return m_horizontalGap;
}

void BorderLayout::setHorizontalGap(int gap)
{
    UTIL_ASSERT(gap >= 0);
    m_horizontalGap = gap;
}

int BorderLayout::getVerticalGap() const
{
    return m_verticalGap;
}

void BorderLayout::setVerticalGap(int gap)
{
    UTIL_ASSERT(gap >= 0);
    m_verticalGap = gap;
}

void BorderLayout::setSize(Component& component, int width, int height)
{
    const Dimension minimum = component.getMinimumSize();
    const Dimension maximum = component.getMaximumSize();
    // Maximum first, then minimum: with a minimum of 50 and a maximum of 30, a request of 40
    // becomes 30 and then 50.
    const double clampedWidth = std::max(std::min(static_cast<double>(width), maximum.width), minimum.width);
    const double clampedHeight = std::max(std::min(static_cast<double>(height), maximum.height), minimum.height);
    component.setSize(clamp_to_int(clampedWidth), clamp_to_int(clampedHeight));
}

Dimension BorderLayout::getLayoutSize(const Container& container, Dimension (Component::*size)() const) const
{
    // size picks minimum or preferred sizes. Heights of north and south stack with a gap after
    // each; widths of west, east and centre sum, with a gap after west and east; the result is the
    // wider of that row and the widest of north and south, plus insets.
    double width = 0.0;
    double height = 0.0;
    double northSouthWidth = 0.0;
    const Component* north = m_components[BORDER_LAYOUT_LOCATION_NORTH];
    if (0 != north) {
        const Dimension d = (north->*size)();
        height += d.height + m_verticalGap;
        northSouthWidth = std::max(northSouthWidth, d.width);
    }
    const Component* south = m_components[BORDER_LAYOUT_LOCATION_SOUTH];
    if (0 != south) {
        const Dimension d = (south->*size)();
        height += d.height + m_verticalGap;
        northSouthWidth = std::max(northSouthWidth, d.width);
    }
    double middleHeight = 0.0;
    const Component* west = m_components[BORDER_LAYOUT_LOCATION_WEST];
    if (0 != west) {
        const Dimension d = (west->*size)();
        width += d.width + m_horizontalGap;
        middleHeight = std::max(middleHeight, d.height);
    }
    const Component* east = m_components[BORDER_LAYOUT_LOCATION_EAST];
    if (0 != east) {
        const Dimension d = (east->*size)();
        width += d.width + m_horizontalGap;
        middleHeight = std::max(middleHeight, d.height);
    }
    const Component* center = m_components[BORDER_LAYOUT_LOCATION_CENTER];
    if (0 != center) {
        const Dimension d = (center->*size)();
        width += d.width;
        middleHeight = std::max(middleHeight, d.height);
    }
    // Example: north 50 by 10, west 20 by 30 and centre 40 by 40 with gaps of 6 give a height of
    // 10 + 6 + 40 = 56 and a width of max(20 + 6 + 40, 50) = 66, before insets.
    height += middleHeight;
    width = std::max(width, northSouthWidth);
    const Insets insets = container.getInsets();
    return Dimension(width + insets.left + insets.right, height + insets.top + insets.bottom);
}

}
