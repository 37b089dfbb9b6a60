/*
 * Keeps one tab record per child in a vector kept parallel to the container's children, and keeps
 * the selection in a counted model that setModel can swap. Adding and removing go through the
 * pane, so the records, the selected index and the children's visibility move together.
 * setSelectedIndex updates the model, shows only the selected child, then tells the pane's
 * listeners. The per-tab setters notify only when a value really changes. Tab geometry and
 * hit-testing come from the delegate when it is a TabbedPaneUi.
 */
#include "ui/tabbedpane.h"

#include "ui/icon.h"
#include "ui/initialize.h"
#include "ui/singleselectionmodel.h"
#include "ui/tabbedpaneui.h"
#include "ui/uimanager.h"
#include "ui/widgetfields.h"
#include "util/assert.h"
#include "util/ref.h"

#include <cstdlib>
#include <cstring>

namespace ui {

namespace {

// A null title equals only a null title.
bool same_title(const char* a, const char* b)
{
    // strcmp runs only when both titles are non-null.
    return 0 == a || 0 == b ? a == b : 0 == strcmp(a, b);
}

}

TabbedPane::TabbedPane()
    : Container(0)
    , m_model(new SingleSelectionModel())
    , m_tabLayoutPolicy(TAB_LAYOUT_SCROLL)
    , m_tabPlacement(TAB_PLACEMENT_TOP)
{
    // The pane chooses its own delegate; without a manager none is set.
    UiManager* uiManager = GetUiManager();
    if (0 != uiManager) {
        setUi(uiManager->getUi(*this));
    }
}

TabbedPane::~TabbedPane()
{
    // Each tab's title copy and icon references are given up before the model is released.
    for (_TabData& tab : m_tabs) {
        free(tab.title);
        replace_icon(tab.icon, 0);
        replace_icon(tab.disabledIcon, 0);
    }
    m_tabs.clear();
    // The model may be null after setModel(0).
    if (0 != m_model) {
        util::release(m_model, __FILE__);
        m_model = 0;
    }
}

void TabbedPane::add(Component* component, unsigned int index, const void*)
{
    // The constraints are ignored; the child becomes an untitled tab with no icon.
    add(component, index, static_cast<const char*>(0), 0);
}

void TabbedPane::add(Component* component, const void* constraints)
{
    add(component, getComponentCount(), constraints);
}

void TabbedPane::add(Component* component, unsigned int index, const char* title, Icon* icon)
{
    // Held so that listeners run by the add or by the selection change cannot destroy the pane
    // midway.
    const util::Ref<TabbedPane> self = util::retained(this);
    // The child goes in at the same index as its tab record, keeping both sequences parallel.
    Container::add(component, index, 0);
    // A new tab has a black foreground, a grey background, no icons yet and a copy of the title.
    _TabData tab = {Color(0, 0, 0, 1), Color(0.5, 0.5, 0.5, 1), 0, 0, copy_text(title)};
    replace_icon(tab.icon, icon);
    m_tabs.insert(m_tabs.begin() + index, tab);
    // Example with tab 2 selected: inserting at 1 selects 3, inserting at 2 shows the new tab at
    // index 2, and inserting at 4 only hides the new child. With no model, setSelectedIndex(0)
    // returns at once.
    const int selected = getSelectedIndex();
    if (0 == m_model || selected < 0) {
        setSelectedIndex(0);
    } else if (static_cast<int>(index) < selected) {
        // The same component stays selected.
        setSelectedIndex(selected + 1);
    } else {
        // At the selected index the new tab takes over the index, and with
        // it the view; nobody is told, the index did not change.
        showSelectedTab(selected);
    }
}

void TabbedPane::add(Component* component, const char* title, Icon* icon)
{
    add(component, getComponentCount(), title, icon);
}

void TabbedPane::remove(unsigned int componentNo)
{
    const util::Ref<TabbedPane> self = util::retained(this);
    // The child goes first, then its record at the same index.
    Container::remove(componentNo);
    _TabData& tab = m_tabs[componentNo];
    free(tab.title);
    replace_icon(tab.icon, 0);
    replace_icon(tab.disabledIcon, 0);
    m_tabs.erase(m_tabs.begin() + componentNo);
    // Removing the selected tab selects the one before it; there is none
    // before tab 0, so that leaves no selection.
    const int selected = getSelectedIndex();
    // Example with tab 3 selected: removing tab 1 or tab 3 selects 2, and removing tab 5 leaves 3.
    if (selected >= static_cast<int>(componentNo)) {
        setSelectedIndex(selected - 1);
    }
}

int TabbedPane::getTabCount() const
{
    return static_cast<int>(getComponentCount());
}

int TabbedPane::getSelectedIndex() const
{
    return 0 != m_model ? m_model->getSelectedIndex() : -1;
}

void TabbedPane::setSelectedIndex(int index)
{
    // An unchanged index, or no model, sends nothing and touches no child.
    if (index == getSelectedIndex() || 0 == m_model) {
        return;
    }
    // The model's listeners, and ours, may drop the pane or its model.
    const util::Ref<TabbedPane> self = util::retained(this);
    const util::Ref<SingleSelectionModel> model = util::retained(m_model);
    model->setSelectedIndex(index);
    // Visibility follows the index even when it names no tab, and then every child is hidden.
    showSelectedTab(index);
    // The model's listeners hear of the change, inside the model's setter, before the pane's own
    // listeners.
    notifyChangeEvent();
}

Component* TabbedPane::getSelectedComponent() const
{
    const int tabNo = getSelectedIndex();
    // The model stores any index (a shared one, or setSelectedIndex(7)).
    if (tabNo < 0 || tabNo >= getTabCount()) {
        return 0;
    }
    return getComponent(static_cast<unsigned int>(tabNo));
}

void TabbedPane::setSelectedComponent(const Component* component)
{
    // A component that is not a child gives -1, which clears the selection and hides every child.
    setSelectedIndex(indexOfTab(component));
}

int TabbedPane::indexOfTab(const Component* component) const
{
    for (int tabNo = 0; tabNo < getTabCount(); ++tabNo) {
        if (component == getComponent(static_cast<unsigned int>(tabNo))) {
            return tabNo;
        }
    }
    return -1;
}

int TabbedPane::indexOfTab(const char* title) const
{
    for (std::size_t tabNo = 0; tabNo < m_tabs.size(); ++tabNo) {
        if (same_title(title, m_tabs[tabNo].title)) {
            return static_cast<int>(tabNo);
        }
    }
    return -1;
}

int TabbedPane::indexOfTab(const Icon* icon) const
{
    for (std::size_t tabNo = 0; tabNo < m_tabs.size(); ++tabNo) {
        if (icon == m_tabs[tabNo].icon) {
            return static_cast<int>(tabNo);
        }
    }
    return -1;
}

const char* TabbedPane::getTitleAt(int tabNo) const
{
    const char* title = tabAt(tabNo).title;
    // Falls back to the child's name only when the tab has no title of its own; tabComponent
    // asserts the index.
    return 0 != title ? title : tabComponent(tabNo)->getName();
}

void TabbedPane::setTitleAt(int tabNo, const char* title)
{
    // Listeners are told only when replace_text reports a change.
    if (replace_text(tabAt(tabNo).title, title)) {
        notifyChangeEvent();
    }
}

Icon* TabbedPane::getIconAt(int tabNo) const
{
    return tabAt(tabNo).icon;
}

Icon* TabbedPane::getDisabledIconAt(int tabNo) const
{
    return tabAt(tabNo).disabledIcon;
}

void TabbedPane::setIconAt(int tabNo, Icon* icon)
{
    // Listeners are told only when replace_icon reports a change.
    if (replace_icon(tabAt(tabNo).icon, icon)) {
        notifyChangeEvent();
    }
}

void TabbedPane::setDisabledIconAt(int tabNo, Icon* icon)
{
    if (replace_icon(tabAt(tabNo).disabledIcon, icon)) {
        notifyChangeEvent();
    }
}

Color TabbedPane::getForegroundAt(int tabNo) const
{
    return tabAt(tabNo).foreground;
}

Color TabbedPane::getBackgroundAt(int tabNo) const
{
    return tabAt(tabNo).background;
}

void TabbedPane::setForegroundAt(int tabNo, const Color& color)
{
    Color& foreground = tabAt(tabNo).foreground;
    // An equal colour sends no event.
    if (color == foreground) {
        return;
    }
    foreground = color;
    notifyChangeEvent();
}

void TabbedPane::setBackgroundAt(int tabNo, const Color& color)
{
    Color& background = tabAt(tabNo).background;
    if (color == background) {
        return;
    }
    background = color;
    notifyChangeEvent();
}

bool TabbedPane::isEnabledAt(int tabNo) const
{
    // Read from the child itself, so it follows setEnabled calls made on the child directly.
    return tabComponent(tabNo)->isEnabled();
}

void TabbedPane::setEnabledAt(int tabNo, bool enabled)
{
    tabComponent(tabNo)->setEnabled(enabled);
}

SingleSelectionModel* TabbedPane::getModel() const
{
    return m_model;
}

void TabbedPane::setModel(SingleSelectionModel* model)
{
    // Only a different model sends an event; its index reaches the children only at the pane's
    // next setSelectedIndex.
    if (replace_counted(m_model, model)) {
        notifyChangeEvent();
    }
}

TabLayout TabbedPane::getTabLayoutPolicy() const
{
    return m_tabLayoutPolicy;
}

void TabbedPane::setTabLayoutPolicy(TabLayout layout)
{
    // Values past the enumeration are asserted against.
    UTIL_ASSERT(layout < TAB_LAYOUT__count);
    if (layout == m_tabLayoutPolicy) {
        return;
    }
    m_tabLayoutPolicy = layout;
    notifyChangeEvent();
}

TabPlacement TabbedPane::getTabPlacement() const
{
    return m_tabPlacement;
}

void TabbedPane::setTabPlacement(TabPlacement placement)
{
    UTIL_ASSERT(placement < TAB_PLACEMENT__count);
    if (placement == m_tabPlacement) {
        return;
    }
    m_tabPlacement = placement;
    notifyChangeEvent();
}

int TabbedPane::getTabRunCount() const
{
    const TabbedPaneUi* ui = dynamic_cast<const TabbedPaneUi*>(getUi());
    return 0 != ui ? ui->getTabRunCount(*this) : 1;
}

Rectangle TabbedPane::getBoundsAt(int tabNo) const
{
    // The index is asserted even when no TabbedPaneUi is installed.
    checkTabNo(tabNo);
    const TabbedPaneUi* ui = dynamic_cast<const TabbedPaneUi*>(getUi());
    return 0 != ui ? ui->getTabBounds(*this, tabNo) : Rectangle(0, 0, 0, 0);
}

int TabbedPane::indexAtLocation(int x, int y) const
{
    const TabbedPaneUi* ui = dynamic_cast<const TabbedPaneUi*>(getUi());
    return 0 != ui ? ui->tabForCoordinate(*this, x, y) : -1;
}

void TabbedPane::addChangeListener(ChangeListener* listener)
{
    m_changeListeners.addListener(listener);
}

void TabbedPane::removeChangeListener(const ChangeListener* listener)
{
    m_changeListeners.removeListener(listener);
}

bool TabbedPane::isChangeListener(const ChangeListener* listener) const
{
    return m_changeListeners.containsListener(listener);
}

void TabbedPane::processMouseEvent(MouseEvent& e)
{
    // Releases, clicks and drags are ignored.
    if (MOUSE_EVENT_TYPE_PRESSED != e.getId()) {
        return;
    }
    const int tabNo = indexAtLocation(e.getX(), e.getY());
    // A press outside every tab selects nothing; a press on the already selected tab sends no
    // event.
    if (tabNo >= 0) {
        setSelectedIndex(tabNo);
    }
}

void TabbedPane::notifyChangeEvent()
{
    const util::Ref<TabbedPane> self = util::retained(this);
    ChangeEvent event(this);
    m_changeListeners.notify(&ChangeListener::stateChanged, event);
}

void TabbedPane::checkTabNo(int tabNo) const
{
    // Bounds come from the records, which also index the children because both sequences are kept
    // parallel.
    UTIL_ASSERT(0 <= tabNo && tabNo < static_cast<int>(m_tabs.size()));
}

TabbedPane::_TabData& TabbedPane::tabAt(int tabNo)
{
    checkTabNo(tabNo);
    return m_tabs[tabNo];
}

const TabbedPane::_TabData& TabbedPane::tabAt(int tabNo) const
{
    checkTabNo(tabNo);
    return m_tabs[tabNo];
}

Component* TabbedPane::tabComponent(int tabNo) const
{
    checkTabNo(tabNo);
    return getComponent(static_cast<unsigned int>(tabNo));
}

void TabbedPane::showSelectedTab(int index)
{
    for (unsigned int componentNo = 0; componentNo < getComponentCount(); ++componentNo) {
        // Every child is shown or hidden, so an index outside the tabs hides them all.
        getComponent(componentNo)->setVisible(static_cast<int>(componentNo) == index);
    }
}

}
