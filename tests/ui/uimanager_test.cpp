/*
 * Tests how the UI manager maps each component class to a UiType and hands out one shared,
 * reference-counted delegate per type. It also checks createUi, which makes a new, unshared
 * delegate of the same class. Inside a ToolkitScope the manager comes from ui::GetUiManager, and
 * once the scope closes the manager and its cache are gone. Another test checks the order in which
 * ui::Release takes down the singletons, and that a later ui::Initialize starts with no state
 * carried over. The death tests show that components and types outside the table stop the process.
 */
#include "support/componentprobes.h"

#include "ui/button.h"
#include "ui/buttonui.h"
#include "ui/checkbox.h"
#include "ui/checkboxui.h"
#include "ui/container.h"
#include "ui/dial.h"
#include "ui/dialui.h"
#include "ui/initialize.h"
#include "ui/label.h"
#include "ui/labelui.h"
#include "ui/menuitem.h"
#include "ui/menuitemui.h"
#include "ui/menuselectionmanager.h"
#include "ui/nativepanelui.h"
#include "ui/panel.h"
#include "ui/panelui.h"
#include "ui/popupmenu.h"
#include "ui/popupmenuui.h"
#include "ui/repaintmanager.h"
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
#include "ui/togglebutton.h"
#include "ui/uimanager.h"
#include "ui/viewport.h"
#include "ui/viewportui.h"
#include "util/ref.h"

#include <gtest/gtest.h>

#include <string>
#include <typeinfo>
#include <vector>

namespace {

using qorvtest::ToolkitScope;

// What each component class in the table is given, and of which class.
TEST(UiManager, HandsOutTheDelegateOfEachComponentClass)
{
    ToolkitScope toolkit;
    ui::UiManager& manager = *ui::GetUiManager();
    const util::Ref<ui::Button> button = util::adopt(new ui::Button("button"));
    const util::Ref<ui::CheckBox> checkBox = util::adopt(new ui::CheckBox("check box"));
    const util::Ref<ui::Dial> dial = util::adopt(new ui::Dial());
    const util::Ref<ui::Label> label = util::adopt(new ui::Label("label"));
    const util::Ref<ui::Panel> panel = util::adopt(new ui::Panel());
    const util::Ref<ui::NativePanel> nativePanel = qorvtest::make_native_panel();
    const util::Ref<ui::ScrollBar> scrollBar = util::adopt(new ui::ScrollBar(ui::ORIENT_VERTICAL, 0, 10, 0, 100));
    const util::Ref<ui::TextField> textField = util::adopt(new ui::TextField("", 10));
    const util::Ref<ui::ScrollPane> scrollPane = util::adopt(new ui::ScrollPane());
    const util::Ref<ui::Viewport> viewport = util::adopt(new ui::Viewport());
    const util::Ref<ui::MenuItem> menuItem = util::adopt(new ui::MenuItem("menu item"));
    const util::Ref<ui::PopupMenu> popupMenu = util::adopt(new ui::PopupMenu());
    const util::Ref<ui::Separator> separator = util::adopt(new ui::Separator(ui::SEPARATOR_ORIENTATION_HORIZONTAL));
    const util::Ref<ui::TabbedPane> tabbedPane = util::adopt(new ui::TabbedPane());
    // Each case ties a component to its expected type and to the dynamic class of the delegate it
    // should get.
    struct Case {
        const ui::Component* component;
        ui::UiType type;
        const std::type_info& delegate;
    };
    const Case cases[] = {
        {button.get(), ui::UI_TYPE_BUTTON, typeid(ui::ButtonUi)},
        {checkBox.get(), ui::UI_TYPE_CHECK_BOX, typeid(ui::CheckBoxUi)},
        {dial.get(), ui::UI_TYPE_DIAL, typeid(ui::DialUi)},
        {label.get(), ui::UI_TYPE_LABEL, typeid(ui::LabelUi)},
        {menuItem.get(), ui::UI_TYPE_MENU_ITEM, typeid(ui::MenuItemUi)},
        {nativePanel.get(), ui::UI_TYPE_NATIVE_PANEL, typeid(ui::NativePanelUi)},
        {panel.get(), ui::UI_TYPE_PANEL, typeid(ui::PanelUi)},
        {popupMenu.get(), ui::UI_TYPE_POPUP_MENU, typeid(ui::PopupMenuUi)},
        {scrollBar.get(), ui::UI_TYPE_SCROLL_BAR, typeid(ui::ScrollBarUi)},
        {scrollPane.get(), ui::UI_TYPE_SCROLL_PANE, typeid(ui::ScrollPaneUi)},
        {separator.get(), ui::UI_TYPE_SEPARATOR, typeid(ui::SeparatorUi)},
        {tabbedPane.get(), ui::UI_TYPE_TABBED_PANE, typeid(ui::TabbedPaneUi)},
        {textField.get(), ui::UI_TYPE_TEXT_FIELD, typeid(ui::TextFieldUi)},
        {viewport.get(), ui::UI_TYPE_VIEWPORT, typeid(ui::ViewportUi)},
    };
    for (const Case& c : cases) {
        // Each failure is labelled with the type being checked.
        SCOPED_TRACE(c.type);
        EXPECT_EQ(c.type, ui::UiManager::getUiType(c.component));
        ui::ComponentUi* ui = manager.getUi(*c.component);
        ASSERT_NE(nullptr, ui);
        EXPECT_EQ(c.delegate, typeid(*ui));
        // Asking by component and asking by type give the same cached delegate.
        EXPECT_EQ(ui, manager.getUi(c.type));
        // createUi makes a delegate that is not the cached one. adopt takes its only reference, so
        // a count of 1 shows the manager kept none.
        const util::Ref<ui::ComponentUi> made = util::adopt(ui::UiManager::createUi(c.type));
        const ui::ComponentUi& madeUi = *made;
        EXPECT_EQ(c.delegate, typeid(madeUi));
        EXPECT_NE(ui, made.get());
        EXPECT_EQ(1, made->getRefCount());
    }
}

TEST(UiManager, SharesOneDelegatePerTypeCountedByItsUsers)
{
    ui::ComponentUi* ui = 0;
    util::Ref<ui::Panel> a;
    {
        ToolkitScope toolkit;
        // a is declared outside the scope, so this panel outlives the toolkit and keeps its
        // delegate.
        a = util::adopt(new ui::Panel());
        const util::Ref<ui::Panel> b = util::adopt(new ui::Panel());
        ui = ui::GetUiManager()->getUi(ui::UI_TYPE_PANEL);
        // The manager's reference and one per panel.
        EXPECT_EQ(3, ui->getRefCount());
    }
    {
        // Widgets share theirs the same way.
        ToolkitScope toolkit;
        const util::Ref<ui::Label> first = util::adopt(new ui::Label("first"));
        const util::Ref<ui::Label> second = util::adopt(new ui::Label("second"));
        EXPECT_EQ(3, ui::GetUiManager()->getUi(ui::UI_TYPE_LABEL)->getRefCount());
    }
    // The manager is gone; the panel that is left keeps the delegate alive.
    EXPECT_EQ(1, ui->getRefCount());
    // Dropping the last panel frees the old delegate, so the next start has to build a new one.
    a.reset();
    {
        // A fresh start has an empty cache.
        ToolkitScope toolkit;
        EXPECT_EQ(1, ui::GetUiManager()->getUi(ui::UI_TYPE_PANEL)->getRefCount());
    }
}

// A component that only the repaint manager holds when the toolkit stops:
// it dies with the repaint manager and notes which singletons are still
// there.
class Witness : public qorvtest::ProbeComponent {
public:
    // The list is not owned, and it must outlive the witness.
    explicit Witness(std::vector<std::string>* seen)
        : m_seen(seen)
    {
    }
    ~Witness() override
    {
        // Each getter gives null once its singleton is destroyed, so the entries record what still
        // existed when the witness died.
        m_seen->push_back(std::string("dispatcher ") + (ui::GetEventDispatcher() ? "on" : "off"));
        m_seen->push_back(std::string("menus ") + (ui::GetMenuSelectionManager() ? "on" : "off"));
        m_seen->push_back(std::string("ui manager ") + (ui::GetUiManager() ? "on" : "off"));
        m_seen->push_back(std::string("fonts ") + (ui::GetFontCache() ? "on" : "off"));
    }

private:
    std::vector<std::string>* m_seen;
};

TEST(Initialize, TheLastReleaseDestroysInOrderAndTheNextStartMakesAFreshSet)
{
    std::vector<std::string> seen;
    ui::Initialize();
    {
        const util::Ref<Witness> witness = util::adopt(new Witness(&seen));
        // When the block ends, the repaint manager holds the only reference, so the witness dies
        // with it.
        ui::GetRepaintManager()->addInvalidComponent(witness.get());
    }
    const util::Ref<ui::PopupMenu> popup = util::adopt(new ui::PopupMenu());
    util::Vector<ui::MenuElement*> path;
    path.append(popup.get());
    // A menu is left open so that the restart below can show the selection did not survive
    // Release.
    ui::GetMenuSelectionManager()->setSelectedPath(path);
    ui::Release();
    // The dispatcher and the menu selection manager went before the repaint
    // manager; the UI manager and the fonts come after it.
    EXPECT_EQ((std::vector<std::string>{"dispatcher off", "menus off", "ui manager on", "fonts on"}), seen);
    EXPECT_EQ(nullptr, ui::GetRepaintManager());
    EXPECT_EQ(nullptr, ui::GetUiManager());
    EXPECT_EQ(nullptr, ui::GetFontCache());
    ui::Initialize();
    // The new menu selection manager starts with an empty path.
    EXPECT_EQ(0u, ui::GetMenuSelectionManager()->getSelectedPath().size()) << "no menu is open";
    ui::Release();
}

using UiManagerDeathTest = ::testing::Test;

TEST_F(UiManagerDeathTest, ComponentsAndTypesOutsideTheTableStopTheProcess)
{
    // A plain Container has no row in the type table.
    const util::Ref<ui::Container> plain = util::adopt(new ui::Container(0));
    // A null component fails the assertion on the component itself.
    EXPECT_DEATH(ui::UiManager::getUiType(0), "0 != component");
    EXPECT_DEATH(ui::UiManager::getUiType(plain.get()), "\\(0\\), function getUiType");
    // A toggle button asks for the button delegate by type.
    ToolkitScope toolkit;
    const util::Ref<ui::ToggleButton> toggle = util::adopt(new ui::ToggleButton("toggle"));
    // ToggleButton asks for the button delegate by type, and that accounts for the second
    // reference.
    EXPECT_EQ(2, ui::GetUiManager()->getUi(ui::UI_TYPE_BUTTON)->getRefCount()) << "the manager's and the toggle's";
    // ToggleButton has no row of its own in the table, so a lookup by the component aborts.
    EXPECT_DEATH(ui::GetUiManager()->getUi(*toggle), "\\(0\\), function getUiType");
    // UI_TYPE_NONE and UI_TYPE__count both lie outside the range that createUi builds.
    EXPECT_DEATH(ui::UiManager::createUi(ui::UI_TYPE_NONE), "\\(0\\), function createUi");
    EXPECT_DEATH(ui::UiManager::createUi(ui::UI_TYPE__count), "\\(0\\), function createUi");
}

}
