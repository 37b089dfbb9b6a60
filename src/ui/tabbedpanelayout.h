#ifndef UI_TABBEDPANELAYOUT_H
#define UI_TABBEDPANELAYOUT_H

#include "ui/layoutmanager.h"

namespace ui {

class TabbedPane;

// The tabbed pane's layout, installed by its delegate: every child, shown or
// not, fills the pane below the tab strip (the pane's insets are not used),
// and the pane is as large as its largest child plus the strip. Only for
// tabbed panes.
class TabbedPaneLayout : public LayoutManager {
public:
    TabbedPaneLayout();
    ~TabbedPaneLayout() override;

    Dimension getMinimumSize(const Container& container) const override;
    Dimension getPreferredSize(const Container& container) const override;
    void layoutContainer(Container& container) const override;

    // The sizes the layout gives a pane, for its delegate.
    static Dimension minimumSizeOf(const TabbedPane& pane);
    static Dimension preferredSizeOf(const TabbedPane& pane);
};

}

#endif
