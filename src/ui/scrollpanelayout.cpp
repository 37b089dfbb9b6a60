/*
 * Lays out a ScrollPane's parts in a border arrangement. The layout keeps one counted component
 * per location, filled through addLayoutComponent from the int constraint the pane passes. It
 * computes the minimum size, the preferred size and the placement from those slots together with
 * the pane's bar policies and main viewport. A ViewSize made per call caches the main view's size
 * so that each pass asks the view at most once. setSize keeps each part within its minimum and
 * maximum and gives viewports an extent instead of a size. Corner slots are stored, but no method
 * here sizes or places them.
 */
#include "ui/scrollpanelayout.h"

#include "ui/clampint.h"
#include "ui/scrollbar.h"
#include "ui/scrollpane.h"
#include "ui/viewport.h"
#include "util/assert.h"

#include <algorithm>
#include <cstdint>
#include <iterator>

namespace ui {

// Lists every location once; the static_assert ties its length to the enumeration's count, so a
// changed count without a matching list fails to compile.
const ScrollPaneLayoutLocation SCROLL_PANE_LAYOUT_LOCATION[] = {
    SCROLL_PANE_LAYOUT_LOCATION_CENTER,     SCROLL_PANE_LAYOUT_LOCATION_EAST,
    SCROLL_PANE_LAYOUT_LOCATION_NORTH,      SCROLL_PANE_LAYOUT_LOCATION_NORTH_EAST,
    SCROLL_PANE_LAYOUT_LOCATION_NORTH_WEST, SCROLL_PANE_LAYOUT_LOCATION_SOUTH,
    SCROLL_PANE_LAYOUT_LOCATION_SOUTH_EAST, SCROLL_PANE_LAYOUT_LOCATION_SOUTH_WEST,
    SCROLL_PANE_LAYOUT_LOCATION_WEST,
};
static_assert(std::size(SCROLL_PANE_LAYOUT_LOCATION) == SCROLL_PANE_LAYOUT_LOCATION__count);

namespace {

// A container that is not a ScrollPane stops the process through the assertion.
const ScrollPane& as_scroll_pane(const Container& container)
{
    const ScrollPane* scrollPane = dynamic_cast<const ScrollPane*>(&container);
    UTIL_ASSERT(0 != scrollPane);
    return *scrollPane;
}

// The main view's size within one call, asked of the view when first
// needed and then kept: each level of nested scroll panes asked the level
// inside two or three times (both bars' visibility, the centre's size), so
// that a nesting's cost grew by that factor per level.
class ViewSize {
public:
    explicit ViewSize(const Viewport* viewport)
        : m_viewport(viewport)
        , m_asked(false)
        , m_size(0.0, 0.0)
    {
    }

    // m_asked becomes true even without a viewport, so such a pane reports 0 by 0 for the rest of
    // the call without checking again.
    Dimension get()
    {
        if (!m_asked && 0 != m_viewport) {
            m_size = m_viewport->getViewSize();
        }
        m_asked = true;
        return m_size;
    }

private:
    const Viewport* m_viewport;
    bool m_asked;
    Dimension m_size;
};

// Whether a bar takes room by its policy.
bool is_visible(ScrollBarPolicy policy, const Viewport* viewport, ViewSize& viewSize, bool horizontal)
{
    switch (policy) {
    case SCROLL_BAR_POLICY_ALWAYS:
        return true;
    case SCROLL_BAR_POLICY_NEVER:
        return false;
    case SCROLL_BAR_POLICY_AS_NEEDED: {
        // With no main viewport an as-needed bar never takes room.
        if (0 == viewport) {
            return false;
        }
        const Dimension view = viewSize.get();
        const Dimension extent = viewport->getSize();
        // The test is strictly greater: a view exactly as wide as its viewport, say 300 in 300,
        // gets no horizontal bar.
        return horizontal ? view.width > extent.width : view.height > extent.height;
    }
    default:
        break;
    }
    UTIL_ASSERT(0);
    return false;
}

// A part's size as the member gives it, or 0 by 0 for no part.
Dimension get_size(const Component* component, Dimension (Component::*size)() const)
{
    // The member is passed as a pointer so that one helper serves both minimum and preferred
    // sizes.
    return 0 != component ? (component->*size)() : Dimension(0.0, 0.0);
}

// The pane's size for the parts' sizes: headers and the bars that count
// beside and above the largest of the middle column and row, plus the
// insets. Bars that do not count are given as 0 by 0.
Dimension get_pane_size(const Dimension& center, const Dimension& east, const Dimension& north,
                        const Dimension& south, const Dimension& west, const Insets& insets)
{
    // For example, a centre of 100 by 80, an east bar of 12 by 40, a north header of 0 by 20, no
    // south or west part and insets of 1 give 0+12+100+2 = 114 wide and 20+0+80+2 = 102 tall.
    return Dimension(
        west.width + east.width + std::max({north.width, south.width, center.width}) + insets.left + insets.right,
        north.height + south.height + std::max({west.height, east.height, center.height}) + insets.top +
            insets.bottom);
}

}

ScrollPaneLayout::ScrollPaneLayout()
    : m_components()
{
}

ScrollPaneLayout::~ScrollPaneLayout()
{
    // Only the references the slots hold are dropped here.
    for (Component*& component : m_components) {
        if (0 != component) {
            util::release(component, __FILE__);
            component = 0;
        }
    }
}

void ScrollPaneLayout::addLayoutComponent(Component& component, const void* constraints)
{
    // The constraint is read as a pointer to int and copied at once, so it only needs to live
    // through this call; null means the centre.
    const int location = 0 != constraints ? *static_cast<const int*>(constraints) : SCROLL_PANE_LAYOUT_LOCATION_CENTER;
    UTIL_ASSERT(0 <= location && location < SCROLL_PANE_LAYOUT_LOCATION__count);
    addLayoutComponent(component, static_cast<ScrollPaneLayoutLocation>(location));
}

Dimension ScrollPaneLayout::getMinimumSize(const Container& container) const
{
    const ScrollPane& scrollPane = as_scroll_pane(container);
    // A bar counts whenever it may show, visible now or not.
    const bool horizontalBar = SCROLL_BAR_POLICY_NEVER != scrollPane.getHorizontalScrollBarPolicy();
    const bool verticalBar = SCROLL_BAR_POLICY_NEVER != scrollPane.getVerticalScrollBarPolicy();
    const auto minimum = [this](ScrollPaneLayoutLocation location) {
        return get_size(m_components[location], &Component::getMinimumSize);
    };
    return get_pane_size(minimum(SCROLL_PANE_LAYOUT_LOCATION_CENTER),
                         verticalBar ? minimum(SCROLL_PANE_LAYOUT_LOCATION_EAST) : Dimension(0.0, 0.0),
                         minimum(SCROLL_PANE_LAYOUT_LOCATION_NORTH),
                         horizontalBar ? minimum(SCROLL_PANE_LAYOUT_LOCATION_SOUTH) : Dimension(0.0, 0.0),
                         minimum(SCROLL_PANE_LAYOUT_LOCATION_WEST), scrollPane.getInsets());
}

Dimension ScrollPaneLayout::getPreferredSize(const Container& container) const
{
    const ScrollPane& scrollPane = as_scroll_pane(container);
    const Viewport* viewport = scrollPane.getViewport();
    ViewSize viewSize(viewport);
    // The main viewport's preferred size is mostly its view size: the view
    // is then asked once for both.
    const Component* centerPart = m_components[SCROLL_PANE_LAYOUT_LOCATION_CENTER];
    // The shortcut applies only when the centre is the pane's own main viewport and that viewport
    // reports its preferred size as the view size; otherwise the centre is asked directly.
    const Dimension center = 0 != centerPart && centerPart == viewport && viewport->isPreferredSizeTheViewSize()
                                 ? viewSize.get()
                                 : get_size(centerPart, &Component::getPreferredSize);
    // Both calls share viewSize, so under as-needed policies the view is asked at most once across
    // the centre and both bars.
    const bool horizontalBar = is_visible(scrollPane.getHorizontalScrollBarPolicy(), viewport, viewSize, true);
    const bool verticalBar = is_visible(scrollPane.getVerticalScrollBarPolicy(), viewport, viewSize, false);
    const auto preferred = [this](ScrollPaneLayoutLocation location) {
        return get_size(m_components[location], &Component::getPreferredSize);
    };
    // Bars judged hidden contribute 0 by 0, so the preferred size leaves no room for them.
    return get_pane_size(center, verticalBar ? preferred(SCROLL_PANE_LAYOUT_LOCATION_EAST) : Dimension(0.0, 0.0),
                         preferred(SCROLL_PANE_LAYOUT_LOCATION_NORTH),
                         horizontalBar ? preferred(SCROLL_PANE_LAYOUT_LOCATION_SOUTH) : Dimension(0.0, 0.0),
                         preferred(SCROLL_PANE_LAYOUT_LOCATION_WEST), scrollPane.getInsets());
}

void ScrollPaneLayout::layoutContainer(Container& container) const
{
    const ScrollPane& scrollPane = as_scroll_pane(container);
    const Insets insets = scrollPane.getInsets();
    Component* center = m_components[SCROLL_PANE_LAYOUT_LOCATION_CENTER];
    Component* east = m_components[SCROLL_PANE_LAYOUT_LOCATION_EAST];
    Component* north = m_components[SCROLL_PANE_LAYOUT_LOCATION_NORTH];
    Component* south = m_components[SCROLL_PANE_LAYOUT_LOCATION_SOUTH];
    Component* west = m_components[SCROLL_PANE_LAYOUT_LOCATION_WEST];
    // In 64 bits, saturated where a part is sized or placed: sizes and
    // insets that scripts set may lie anywhere in int's range.
    const std::int64_t top = insets.top;
    const std::int64_t left = insets.left;
    // bottom and right are the inner edges; for example, a pane 150 high with a bottom inset of 2
    // gives a bottom of 148.
    const std::int64_t bottom = static_cast<std::int64_t>(scrollPane.getHeight()) - insets.bottom;
    const std::int64_t right = static_cast<std::int64_t>(scrollPane.getWidth()) - insets.right;
    // All four edges of the centre come from the sizes before this pass,
    // each part asked once.
    const Viewport* viewport = scrollPane.getViewport();
    ViewSize viewSize(viewport);
    const Dimension northSize = get_size(north, &Component::getPreferredSize);
    const Dimension southSize = get_size(south, &Component::getPreferredSize);
    const Dimension westSize = get_size(west, &Component::getPreferredSize);
    const Dimension eastSize = get_size(east, &Component::getPreferredSize);
    // A bar takes room only when its slot holds one and its policy asks for it; a header takes
    // room whenever present.
    const bool horizontalBar =
        0 != south && is_visible(scrollPane.getHorizontalScrollBarPolicy(), viewport, viewSize, true);
    const bool verticalBar =
        0 != east && is_visible(scrollPane.getVerticalScrollBarPolicy(), viewport, viewSize, false);
    // Worked example: a pane of 200 by 150 without insets, a 20-high north header, a 30-wide west
    // header and 12-thick bars, both visible, give the centre a top of 20, bottom of 138, left of
    // 30 and right of 188, so 158 by 118.
    const std::int64_t centerTop = top + (0 != north ? northSize.getHeight() : 0);
    const std::int64_t centerBottom = bottom - (horizontalBar ? southSize.getHeight() : 0);
    const std::int64_t centerLeft = left + (0 != west ? westSize.getWidth() : 0);
    const std::int64_t centerRight = right - (verticalBar ? eastSize.getWidth() : 0);
    const std::int64_t centerWidth = centerRight - centerLeft;
    const std::int64_t centerHeight = centerBottom - centerTop;
    // A part kept from the offered size by its minimum or maximum is
    // centred in the offered space. A bar that takes no room lies just
    // outside the centre.
    if (0 != north) {
        setSize(*north, clamp_to_int(centerWidth), northSize.getHeight());
        // Continuing the example, a north header whose maximum width is 100 is sized 100 and
        // placed at x 30 + (158 - 100) / 2 = 59.
        north->setLocation(clamp_to_int(centerLeft + (centerWidth - north->getWidth()) / 2), clamp_to_int(top));
    }
    if (0 != south) {
        setSize(*south, clamp_to_int(centerWidth), southSize.getHeight());
        south->setLocation(clamp_to_int(centerLeft + (centerWidth - south->getWidth()) / 2),
                           clamp_to_int(centerBottom));
    }
    if (0 != west) {
        setSize(*west, westSize.getWidth(), clamp_to_int(centerHeight));
        west->setLocation(clamp_to_int(left), clamp_to_int(centerTop + (centerHeight - west->getHeight()) / 2));
    }
    if (0 != east) {
        setSize(*east, eastSize.getWidth(), clamp_to_int(centerHeight));
        east->setLocation(clamp_to_int(centerRight), clamp_to_int(centerTop + (centerHeight - east->getHeight()) / 2));
    }
    if (0 != center) {
        // Flooring at 0 keeps the centre from being offered a negative size when insets and strips
        // exceed the pane.
        const std::int64_t width = std::max<std::int64_t>(centerWidth, 0);
        const std::int64_t height = std::max<std::int64_t>(centerHeight, 0);
        setSize(*center, clamp_to_int(width), clamp_to_int(height));
        center->setLocation(clamp_to_int(centerLeft + (width - center->getWidth()) / 2),
                            clamp_to_int(centerTop + (height - center->getHeight()) / 2));
    }
}

void ScrollPaneLayout::removeLayoutComponent(const Component& component)
{
    // A component held in no slot is ignored, and only the first matching slot is cleared.
    for (Component*& slot : m_components) {
        if (&component == slot) {
            slot = 0;
            util::release(const_cast<Component*>(&component), __FILE__);
            return;
        }
    }
}

void ScrollPaneLayout::addLayoutComponent(Component& component, ScrollPaneLayoutLocation location)
{
    UTIL_ASSERT(0 <= location && location < SCROLL_PANE_LAYOUT_LOCATION__count);
    Component*& slot = m_components[location];
    // Adding the same component again at its location keeps its single reference.
    if (&component == slot) {
        return;
    }
    // A different component already at the location is released and replaced; the same component
    // held at another location stays there too.
    if (0 != slot) {
        util::release(slot, __FILE__);
    }
    slot = &component;
    util::retain(slot, __FILE__);
}

bool ScrollPaneLayout::isHorizontalScrollBarVisible(const ScrollPane& scrollPane)
{
    // Each call builds its own ViewSize, so the view is asked anew every time.
    ViewSize viewSize(scrollPane.getViewport());
    return is_visible(scrollPane.getHorizontalScrollBarPolicy(), scrollPane.getViewport(), viewSize, true);
}

bool ScrollPaneLayout::isVerticalScrollBarVisible(const ScrollPane& scrollPane)
{
    ViewSize viewSize(scrollPane.getViewport());
    return is_visible(scrollPane.getVerticalScrollBarPolicy(), scrollPane.getViewport(), viewSize, false);
}

void ScrollPaneLayout::setSize(Component& component, int width, int height)
{
    const Dimension minimum = component.getMinimumSize();
    const Dimension maximum = component.getMaximumSize();
    // The minimum is applied after the maximum, so it wins when larger; for example, an offer of
    // 300 with minimum 24 and maximum 200 gives 200, and an offer of 10 gives 24.
    const int w = std::max(minimum.getWidth(), std::min(width, maximum.getWidth()));
    const int h = std::max(minimum.getHeight(), std::min(height, maximum.getHeight()));
    // A viewport is given an extent through setExtentSize instead of a size.
    Viewport* viewport = dynamic_cast<Viewport*>(&component);
    if (0 != viewport) {
        viewport->setExtentSize(Dimension(w, h));
    } else {
        component.setSize(w, h);
    }
}

}
