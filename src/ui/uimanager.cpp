/*
 * Maps each component class to a UI type and hands out one look delegate per type, made on the
 * first request. findUiType tests a component against the listed classes with dynamic_cast in a
 * fixed order, and getUiType asserts that a type was found. getUi looks the type up in a map; on a
 * miss, createUi makes the delegate and the map keeps it, so later requests for the same type get
 * the same pointer. The destructor releases each stored delegate once, since the map holds the one
 * count that createUi gave it.
 */
#include "ui/uimanager.h"

#include "ui/button.h"
#include "ui/buttonui.h"
#include "ui/checkbox.h"
#include "ui/checkboxui.h"
#include "ui/componentui.h"
#include "ui/dial.h"
#include "ui/dialui.h"
#include "ui/label.h"
#include "ui/labelui.h"
#include "ui/menuitem.h"
#include "ui/menuitemui.h"
#include "ui/nativepanel.h"
#include "ui/nativepanelui.h"
#include "ui/panel.h"
#include "ui/panelui.h"
#include "ui/popupmenu.h"
#include "ui/popupmenuui.h"
#include "ui/scrollbar.h"
#include "ui/scrollbarui.h"
#include "ui/scrollpane.h"
#include "ui/scrollpaneui.h"
#include "ui/separator.h"
#include "ui/separatorui.h"
#include "ui/tabbedpane.h"
#include "ui/tabbedpaneui.h"
#include "ui/textfield.h"
#include "ui/textfieldui.h"
#include "ui/viewport.h"
#include "ui/viewportui.h"
#include "util/assert.h"

namespace ui {

namespace {

// True when the component's dynamic type is T or derives from T; a null component gives false.
template <typename T>
bool is_a(const Component* component)
{
    return 0 != dynamic_cast<const T*>(component);
}

}

UiManager::UiManager()
{
}

UiManager::~UiManager()
{
    // The map is ordered by type, so the delegates go in ascending type order.
    for (std::pair<const UiType, ComponentUi*>& entry : m_uis) {
        util::release(entry.second, __FILE__);
    }
}

ComponentUi* UiManager::getUi(UiType type)
{
    const std::map<UiType, ComponentUi*>::const_iterator itor = m_uis.find(type);
    if (itor != m_uis.end()) {
        return itor->second;
    }
    // The new delegate's count of 1 becomes the map's, and the caller only borrows the pointer. A
    // null from createUi for an unknown type is stored too, so the next request for that type
    // finds it and returns null without creating again.
    ComponentUi* ui = createUi(type);
    m_uis[type] = ui;
    return ui;
}

ComponentUi* UiManager::getUi(const Component& component)
{
    return getUi(getUiType(&component));
}

// Asserts on a null component and on a class with no listed type; past the assertion, UI_TYPE_NONE
// comes back.
UiType UiManager::getUiType(const Component* component)
{
    UTIL_ASSERT(0 != component);
    const UiType type = findUiType(*component);
    if (UI_TYPE_NONE != type) {
        return type;
    }
    UTIL_ASSERT(0);
    return UI_TYPE_NONE;
}

// A derived class also matches its base, so the first listed base decides. A class deriving from
// Button gets UI_TYPE_BUTTON even if it also derives from a class tested later, and a subclass
// tested after its own base is never reached.
UiType UiManager::findUiType(const Component& component)
{
    // Tested in the order of the UI types; the first class that matches
    // gives the type.
    if (is_a<Button>(&component)) {
        return UI_TYPE_BUTTON;
    }
    if (is_a<CheckBox>(&component)) {
        return UI_TYPE_CHECK_BOX;
    }
    if (is_a<Dial>(&component)) {
        return UI_TYPE_DIAL;
    }
    if (is_a<Label>(&component)) {
        return UI_TYPE_LABEL;
    }
    if (is_a<MenuItem>(&component)) {
        return UI_TYPE_MENU_ITEM;
    }
    if (is_a<NativePanel>(&component)) {
        return UI_TYPE_NATIVE_PANEL;
    }
    if (is_a<Panel>(&component)) {
        return UI_TYPE_PANEL;
    }
    if (is_a<PopupMenu>(&component)) {
        return UI_TYPE_POPUP_MENU;
    }
    if (is_a<ScrollBar>(&component)) {
        return UI_TYPE_SCROLL_BAR;
    }
    if (is_a<ScrollPane>(&component)) {
        return UI_TYPE_SCROLL_PANE;
    }
    if (is_a<Separator>(&component)) {
        return UI_TYPE_SEPARATOR;
    }
    if (is_a<TabbedPane>(&component)) {
        return UI_TYPE_TABBED_PANE;
    }
    if (is_a<TextField>(&component)) {
        return UI_TYPE_TEXT_FIELD;
    }
    if (is_a<Viewport>(&component)) {
        return UI_TYPE_VIEWPORT;
    }
    return UI_TYPE_NONE;
}

// Any type not listed, UI_TYPE_NONE included, falls through to the assertion and gives null.
ComponentUi* UiManager::createUi(UiType type)
{
    switch (type) {
    case UI_TYPE_BUTTON:
        return new ButtonUi();
    case UI_TYPE_CHECK_BOX:
        return new CheckBoxUi();
    case UI_TYPE_DIAL:
        return new DialUi();
    case UI_TYPE_LABEL:
        return new LabelUi();
    case UI_TYPE_MENU_ITEM:
        return new MenuItemUi();
    case UI_TYPE_NATIVE_PANEL:
        return new NativePanelUi();
    case UI_TYPE_PANEL:
        return new PanelUi();
    case UI_TYPE_POPUP_MENU:
        return new PopupMenuUi();
    case UI_TYPE_SCROLL_BAR:
        return new ScrollBarUi();
    case UI_TYPE_SCROLL_PANE:
        return new ScrollPaneUi();
    case UI_TYPE_SEPARATOR:
        return new SeparatorUi();
    case UI_TYPE_TABBED_PANE:
        return new TabbedPaneUi();
    case UI_TYPE_TEXT_FIELD:
        return new TextFieldUi();
    case UI_TYPE_VIEWPORT:
        return new ViewportUi();
    default:
        break;
    }
    UTIL_ASSERT(0);
    return 0;
}

}
