#ifndef UI_TABBEDPANEUI_H
#define UI_TABBEDPANEUI_H

#include "ui/componentui.h"
#include "ui/rectangle.h"

namespace ui {

class TabbedPane;

// The tabbed pane's delegate: one run of fixed-size tabs along the top
// (TabbedPaneMetrics), each a box in the pane's background colour, darker
// for the selected tab, with a black outline and the title centred in the
// pane's foreground colour. Icons, tab colours and disabled tabs are not
// drawn. Installing it gives the pane its layout. Every operation that
// takes a component takes a TabbedPane.
class TabbedPaneUi : public ComponentUi {
public:
    TabbedPaneUi();
    ~TabbedPaneUi() override;

    // The layout's sizes.
    Dimension getMinimumSize(const Component& component) const override;
    Dimension getPreferredSize(const Component& component) const override;
    // Sets a new TabbedPaneLayout on the pane.
    void installUi(Component& component) const override;
    // The background, then the tabs; the container paints the tab components
    // over them.
    void paint(Graphics& g, const Component& component) const override;

    int getTabRunCount(const TabbedPane& pane) const;
    Rectangle getTabBounds(const TabbedPane& pane, int tabNo) const;
    // The tab whose bounds contain the point, or -1.
    int tabForCoordinate(const TabbedPane& pane, int x, int y) const;

protected:
    static void paintTab(Graphics& g, const TabbedPane& pane, int tabNo);
};

}

#endif
