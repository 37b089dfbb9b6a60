/*
 * Sizes, installs and paints the tabbed pane's look. Sizes come from TabbedPaneLayout, installing
 * gives the pane a new TabbedPaneLayout, and painting draws the background and then each tab as a
 * fixed-size box in a single row along the top. Tab geometry is the same fixed grid for every
 * pane, and hit-testing walks that grid.
 */
#include "ui/tabbedpaneui.h"

#include "ui/graphics.h"
#include "ui/tabbedpane.h"
#include "ui/tabbedpanelayout.h"
#include "util/assert.h"
#include "util/ref.h"

namespace ui {

namespace {

const TabbedPane& as_pane(const Component& component)
{
    const TabbedPane* pane = dynamic_cast<const TabbedPane*>(&component);
    UTIL_ASSERT(0 != pane);
    return *pane;
}

}

TabbedPaneUi::TabbedPaneUi()
{
}

TabbedPaneUi::~TabbedPaneUi()
{
}

Dimension TabbedPaneUi::getMinimumSize(const Component& component) const
{
    return TabbedPaneLayout::minimumSizeOf(as_pane(component));
}

Dimension TabbedPaneUi::getPreferredSize(const Component& component) const
{
    return TabbedPaneLayout::preferredSizeOf(as_pane(component));
}

void TabbedPaneUi::installUi(Component& component) const
{
    TabbedPane* pane = dynamic_cast<TabbedPane*>(&component);
    UTIL_ASSERT(0 != pane);
    ComponentUi::installUi(component);
    // adopt takes over the creation reference, so the new layout is not counted twice.
    const util::Ref<TabbedPaneLayout> layout = util::adopt(new TabbedPaneLayout());
    pane->setLayout(layout.get());
}

void TabbedPaneUi::paint(Graphics& g, const Component& component) const
{
    const TabbedPane& pane = as_pane(component);
    ComponentUi::paint(g, component);
    // Tabs are painted after the background, in index order.
    for (int tabNo = 0; tabNo < pane.getTabCount(); ++tabNo) {
        paintTab(g, pane, tabNo);
    }
}

int TabbedPaneUi::getTabRunCount(const TabbedPane&) const
{
    return 1;
}

Rectangle TabbedPaneUi::getTabBounds(const TabbedPane&, int tabNo) const
{
    // Example: tab 2 spans x 100 to 150 and y 0 to 15.
    return Rectangle(tabNo * TabbedPaneMetrics::TAB_WIDTH, 0, TabbedPaneMetrics::TAB_WIDTH,
                     TabbedPaneMetrics::TAB_HEIGHT);
}

int TabbedPaneUi::tabForCoordinate(const TabbedPane& pane, int x, int y) const
{
    // A linear scan over the same rectangles; -1 when the point lies outside the strip or past the
    // last tab.
    for (int tabNo = 0; tabNo < pane.getTabCount(); ++tabNo) {
        if (getTabBounds(pane, tabNo).contains(x, y)) {
            return tabNo;
        }
    }
    return -1;
}

void TabbedPaneUi::paintTab(Graphics& g, const TabbedPane& pane, int tabNo)
{
    // The origin is saved so that each tab's translation is undone before the next tab is drawn.
    const Point origin = g.getOrigin();
    const Rectangle bounds = pane.getBoundsAt(tabNo);
    const int width = bounds.getWidth();
    const int height = bounds.getHeight();
    g.translate(bounds.getX(), bounds.getY());
    const Color background = pane.getBackgroundColor();
    // The selected tab is filled with a darker shade of the pane's background; the per-tab colours
    // are not used here.
    g.setColor(tabNo == pane.getSelectedIndex() ? background.darker() : background);
    g.fillRect(0, 0, width, height);
    g.setColor(Color(0, 0, 0, 1));
    g.drawRect(0, 0, width, height);
    g.setColor(pane.getForegroundColor());
    const char* title = pane.getTitleAt(tabNo);
    if (0 != title && 0 != *title) {
        const Rectangle text = g.getFont().getStringBounds(title);
        // Centres the title by its string bounds: in a 50-wide tab, a title 30 wide starts at x
        // 10.
        g.drawString(title, (width - text.getWidth()) / 2, (height - text.getHeight()) / 2);
    }
    // Restores the origin saved on entry.
    g.setOrigin(origin.getX(), origin.getY());
}

}
