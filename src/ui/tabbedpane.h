#ifndef UI_TABBEDPANE_H
#define UI_TABBEDPANE_H

#include "ui/color.h"
#include "ui/container.h"
#include "ui/enumerations.h"
#include "ui/rectangle.h"

#include <vector>

namespace ui {

class Icon;
class SingleSelectionModel;

// The fixed size of every tab; tab i lies at (i * TAB_WIDTH, 0) in its pane.
struct TabbedPaneMetrics {
    static constexpr int TAB_HEIGHT = 15;
    static constexpr int TAB_WIDTH = 50;
};

// A container that shows one child at a time below a strip of tabs, one tab
// per child in child order; pressing a tab selects it. The selection lives
// in a counted model, which the pane sets but does not listen to: an index
// set on the model directly shows nowhere until the pane's own
// setSelectedIndex runs. Each tab keeps a title, icons and colours, which
// are stored and reported; the strip shows only the titles. Tab placement
// and layout policy are stored and announced too, but tabs always lie in
// one run along the top. Main thread only.
//
// A listener may drop the last reference to the pane while it is told; the
// pane stays alive until the notification returns.
class TabbedPane : public Container {
public:
    struct _TabData {
        Color foreground;
        Color background;
        Icon* disabledIcon;
        Icon* icon;
        char* title;
    };

    TabbedPane();
    ~TabbedPane() override;

    // Every child is a tab: these add untitled tabs, so that a container's
    // own add (the description reader's) makes tabs too.
    void add(Component* component, unsigned int index, const void* constraints = 0) override;
    virtual void add(Component* component, const void* constraints = 0);
    // The title is copied and may be null; the icon is counted.
    void add(Component* component, unsigned int index, const char* title, Icon* icon = 0);
    void add(Component* component, const char* title, Icon* icon = 0);
    void remove(unsigned int componentNo) override;
    using Container::remove;

    int getTabCount() const;
    // -1 without a model. The index is not checked against the tab count.
    int getSelectedIndex() const;
    void setSelectedIndex(int index);
    // Null without a selection or when the selected index names no tab.
    Component* getSelectedComponent() const;
    void setSelectedComponent(const Component* component);

    // The first tab of the component, with the title (null finds an untitled
    // tab; component names are not searched), or with the icon; -1 when
    // there is none.
    int indexOfTab(const Component* component) const;
    int indexOfTab(const char* title) const;
    int indexOfTab(const Icon* icon) const;

    // The per-tab operations take an index below the tab count.
    // The title, or the tab component's name when it has none.
    const char* getTitleAt(int tabNo) const;
    void setTitleAt(int tabNo, const char* title);
    Icon* getIconAt(int tabNo) const;
    Icon* getDisabledIconAt(int tabNo) const;
    void setIconAt(int tabNo, Icon* icon);
    void setDisabledIconAt(int tabNo, Icon* icon);
    Color getForegroundAt(int tabNo) const;
    Color getBackgroundAt(int tabNo) const;
    void setForegroundAt(int tabNo, const Color& color);
    void setBackgroundAt(int tabNo, const Color& color);
    // The tab component's own enabled state; selection ignores it.
    bool isEnabledAt(int tabNo) const;
    void setEnabledAt(int tabNo, bool enabled);

    SingleSelectionModel* getModel() const;
    // Null is allowed; the children are left as they are.
    void setModel(SingleSelectionModel* model);
    TabLayout getTabLayoutPolicy() const;
    void setTabLayoutPolicy(TabLayout layout);
    TabPlacement getTabPlacement() const;
    void setTabPlacement(TabPlacement placement);

    // From the pane's delegate when it is the tabbed pane's; otherwise 1, an
    // empty rectangle and -1.
    int getTabRunCount() const;
    Rectangle getBoundsAt(int tabNo) const;
    int indexAtLocation(int x, int y) const;

    void addChangeListener(ChangeListener* listener);
    void removeChangeListener(const ChangeListener* listener);
    bool isChangeListener(const ChangeListener* listener) const;

protected:
    // A press on a tab selects it; nothing else is handled, and the pane's
    // mouse listeners are not told.
    void processMouseEvent(MouseEvent& e) override;
    void notifyChangeEvent();

private:
    void checkTabNo(int tabNo) const;
    _TabData& tabAt(int tabNo);
    const _TabData& tabAt(int tabNo) const;
    Component* tabComponent(int tabNo) const;
    // Only the child at the selected index is visible.
    void showSelectedTab(int index);

    util::ListenerList<ChangeListener> m_changeListeners;
    std::vector<_TabData> m_tabs;
    SingleSelectionModel* m_model;
    TabLayout m_tabLayoutPolicy;
    TabPlacement m_tabPlacement;
};

}

#endif
