#ifndef UI_ABSOLUTELAYOUT_H
#define UI_ABSOLUTELAYOUT_H

#include "ui/layoutmanager.h"

namespace ui {

// Leaves every child where it was put and gives it its preferred size.
class AbsoluteLayout : public LayoutManager {
public:
    AbsoluteLayout();
    ~AbsoluteLayout() override;

    Dimension getMinimumSize(const Container& container) const override;
    Dimension getPreferredSize(const Container& container) const override;
    void layoutContainer(Container& container) const override;
};

}

#endif
