#ifndef UI_BORDERLAYOUT_H
#define UI_BORDERLAYOUT_H

#include "ui/enumerations.h"
#include "ui/layoutmanager.h"

namespace ui {

// Places up to five components: north and south across the top and bottom,
// west and east down the sides between them, the centre in what is left.
// Each location holds a counted reference to its component.
class BorderLayout : public LayoutManager {
public:
    BorderLayout();
    ~BorderLayout() override;

    void addLayoutComponent(Component& component, const void* constraints) override;
    Dimension getMinimumSize(const Container& container) const override;
    Dimension getPreferredSize(const Container& container) const override;
    void layoutContainer(Container& container) const override;
    void removeLayoutComponent(const Component& component) override;

    void addLayoutComponent(Component& component, BorderLayoutLocation location);
    int getHorizontalGap() const;
    void setHorizontalGap(int gap);
    int getVerticalGap() const;
    void setVerticalGap(int gap);

    // Sets the size clamped to the component's maximum and then up to its
    // minimum, so the minimum wins when it exceeds the maximum.
    static void setSize(Component& component, int width, int height);

private:
    Dimension getLayoutSize(const Container& container, Dimension (Component::*size)() const) const;

    Component* m_components[BORDER_LAYOUT_LOCATION__count];
    int m_horizontalGap;
    int m_verticalGap;
};

}

#endif
