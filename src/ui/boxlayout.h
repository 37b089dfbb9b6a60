#ifndef UI_BOXLAYOUT_H
#define UI_BOXLAYOUT_H

#include "ui/enumerations.h"
#include "ui/layoutmanager.h"

namespace ui {

// Places all children, visible or not, one after the other along an axis
// without gaps; across the axis each child is sized within its minimum and
// maximum and put at the given share of the free space.
class BoxLayout : public LayoutManager {
public:
    BoxLayout(Axis axis, double alignment);
    ~BoxLayout() override;

    Dimension getMinimumSize(const Container& container) const override;
    Dimension getPreferredSize(const Container& container) const override;
    void layoutContainer(Container& container) const override;

    Axis getAxis() const;
    void setAxis(Axis axis);
    double getAlignment() const;
    void setAlignment(double alignment);

private:
    Axis m_axis;
    double m_alignment;
};

}

#endif
