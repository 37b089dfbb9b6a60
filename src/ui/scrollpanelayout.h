#ifndef UI_SCROLLPANELAYOUT_H
#define UI_SCROLLPANELAYOUT_H

#include "ui/layoutmanager.h"

namespace ui {

class Component;
class ScrollPane;

// The nine places of the scroll pane's layout. The corners are held but
// never laid out.
enum ScrollPaneLayoutLocation {
    SCROLL_PANE_LAYOUT_LOCATION_CENTER = 0,
    SCROLL_PANE_LAYOUT_LOCATION_EAST = 1,
    SCROLL_PANE_LAYOUT_LOCATION_NORTH = 2,
    SCROLL_PANE_LAYOUT_LOCATION_NORTH_EAST = 3,
    SCROLL_PANE_LAYOUT_LOCATION_NORTH_WEST = 4,
    SCROLL_PANE_LAYOUT_LOCATION_SOUTH = 5,
    SCROLL_PANE_LAYOUT_LOCATION_SOUTH_EAST = 6,
    SCROLL_PANE_LAYOUT_LOCATION_SOUTH_WEST = 7,
    SCROLL_PANE_LAYOUT_LOCATION_WEST = 8,
    SCROLL_PANE_LAYOUT_LOCATION__count = 9
};
extern const ScrollPaneLayoutLocation SCROLL_PANE_LAYOUT_LOCATION[];

// The layout of a scroll pane: the main viewport in the centre, the
// vertical bar on the right, the horizontal bar at the bottom, the row
// header along the top and the column header along the left. A bar takes
// room from the centre only when it is visible by its policy. It holds a
// counted reference to the component in each place. Given a container that
// is not a scroll pane, the size and layout operations stop the process.
class ScrollPaneLayout : public LayoutManager {
public:
    ScrollPaneLayout();
    ~ScrollPaneLayout() override;

    // The constraint points to the location as an int; null is the centre.
    void addLayoutComponent(Component& component, const void* constraints) override;
    Dimension getMinimumSize(const Container& container) const override;
    Dimension getPreferredSize(const Container& container) const override;
    void layoutContainer(Container& container) const override;
    void removeLayoutComponent(const Component& component) override;

    void addLayoutComponent(Component& component, ScrollPaneLayoutLocation location);

    // Whether the bar takes room by the pane's policy for it: always,
    // never, or as needed, when the main view is larger than the main
    // viewport in that direction.
    static bool isHorizontalScrollBarVisible(const ScrollPane& scrollPane);
    static bool isVerticalScrollBarVisible(const ScrollPane& scrollPane);
    // Offers the part a size, kept within its minimum and maximum sizes; a
    // viewport takes it as its extent size.
    static void setSize(Component& component, int width, int height);

private:
    Component* m_components[SCROLL_PANE_LAYOUT_LOCATION__count];
};

}

#endif
