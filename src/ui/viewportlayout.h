#ifndef UI_VIEWPORTLAYOUT_H
#define UI_VIEWPORTLAYOUT_H

#include "ui/layoutmanager.h"

namespace ui {

// The layout of a viewport, which alone makes it: the view gets at least
// its preferred size, grows to the extent as far as its maximum size
// allows, and keeps a view position inside itself. It sizes and moves the
// view directly, without the viewport's change event. Given another
// container, the operations stop the process.
class ViewportLayout : public LayoutManager {
public:
    ViewportLayout();
    ~ViewportLayout() override;

    // 4 by 4.
    Dimension getMinimumSize(const Container& container) const override;
    // The view size.
    Dimension getPreferredSize(const Container& container) const override;
    void layoutContainer(Container& container) const override;
};

}

#endif
