#ifndef UI_ROOTLAYOUT_H
#define UI_ROOTLAYOUT_H

#include "ui/layoutmanager.h"

namespace ui {

// Lays out a root pane, and only a root pane: the layered and glass panes
// fill it within its insets, the content pane fills the layered pane, and
// any other child of the layered pane (a popup menu) gets its preferred size
// where its owner put it.
class RootLayout : public LayoutManager {
public:
    RootLayout();
    ~RootLayout() override;

    // The root pane's current size: it is sized from outside.
    Dimension getPreferredSize(const Container& container) const override;
    Dimension getMinimumSize(const Container& container) const override;
    Dimension getMaximumSize(const Container& container) const override;
    void layoutContainer(Container& container) const override;
};

}

#endif
