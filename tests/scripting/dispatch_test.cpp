/*
 * Drives script-built widgets through the toolkit's event dispatcher, the way the native view
 * would, and checks what script listeners hear. ScriptDispatch binds a native panel into the
 * script as root and places buttons, text fields, scroll bars and tabbed panes in it with a script
 * helper. It then sends synthetic presses, releases and key strokes at root coordinates.
 * ScriptMenuDispatch gives a probe panel a null graphics object, exposes its root pane's content
 * pane to the script and builds a popup menu. The menu's single item carries action, menu key and
 * menu drag listeners. Tests read results back by evaluating script expressions and remove their
 * listeners before TearDown deletes the script's names.
 */
#include "modules.h"

#include "support/componentprobes.h"
#include "support/nullgraphics.h"
#include "support/script.h"
#include "ui/eventdispatcher.h"
#include "ui/initialize.h"
#include "ui/panel.h"
#include "ui/repaintmanager.h"
#include "ui/rootpane.h"
#include "util/python/scriptglobal.h"
#include "util/ref.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Key code that the Return strokes pass, paired with '\r' as the typed character.
const int KEY_RETURN = 0x24;

// Script listeners on widgets that a script placed in a native root, driven
// through the toolkit's dispatcher as the native view drives it.
class ScriptDispatch : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_started);
        // With no layout the root keeps whatever bounds place gives each widget, so the tests can
        // compute their click points from those bounds.
        m_root->setLayout(nullptr);
        m_root->setBounds(0, 0, 300, 100);
        ASSERT_EQ("", m_script.run("from qorv.util import release\n"
                                   "from qorv.ui import *\n"));
        // Binds the panel under the name root as a typed pointer, so the script reaches the same
        // panel that m_root holds.
        ASSERT_TRUE(util::bind_script_global(m_script.getNamespace(), "root", "_p_ui__Panel", m_root.get()));
        // Acting records its name and the event's action command before it may raise, so a raising
        // listener still leaves its entry. place sets the bounds, adds the widget to root and
        // releases the script's reference, then returns the proxy for further calls.
        ASSERT_EQ("", m_script.run("heard = []\n"
                                   "class Acting(ActionListener):\n"
                                   "    def __init__(self, name, error=None):\n"
                                   "        ActionListener.__init__(self)\n"
                                   "        self.name = name\n"
                                   "        self.error = error\n"
                                   "    def actionPerformed(self, event):\n"
                                   "        heard.append((self.name, event.getActionCommand()))\n"
                                   "        if self.error:\n"
                                   "            raise self.error\n"
                                   "def place(widget, x, y, width, height):\n"
                                   "    widget.setBounds(x, y, width, height)\n"
                                   "    root.add(widget, None)\n"
                                   "    release(widget)\n"
                                   "    return widget\n"));
    }

    // Deletes only the name bound in SetUp; the panel itself goes with m_root.
    void TearDown() override { EXPECT_EQ("", m_script.run("del root")); }

    void click(int x, int y)
    {
        // Widgets queued themselves for validation while they had no parent.
        ui::GetRepaintManager()->validateInvalidComponents();
        // A press and then a release at the same point with click count 1; the press carries the
        // first button's modifier and the release carries none.
        ui::GetEventDispatcher()->dispatchMouseEvent(*m_root, ui::MOUSE_EVENT_TYPE_PRESSED, 0.0,
                                                     ui::EVENT_MODIFIER_BUTTON1, ui::Point(x, y), 1);
        ui::GetEventDispatcher()->dispatchMouseEvent(*m_root, ui::MOUSE_EVENT_TYPE_RELEASED, 0.0, 0, ui::Point(x, y),
                                                     1);
    }

    void stroke(int keyCode, char keyChar)
    {
        ui::EventDispatcher& dispatcher = *ui::GetEventDispatcher();
        // Pressed, typed and released in that order, with the character only on the typed event,
        // as a native key stroke arrives.
        dispatcher.dispatchKeyEvent(*m_root, ui::KEY_EVENT_TYPE_PRESSED, 0.0, 0, keyCode, 0);
        dispatcher.dispatchKeyEvent(*m_root, ui::KEY_EVENT_TYPE_TYPED, 0.0, 0, keyCode, keyChar);
        dispatcher.dispatchKeyEvent(*m_root, ui::KEY_EVENT_TYPE_RELEASED, 0.0, 0, keyCode, 0);
    }

    const bool m_started = scripting::startModules();
    // Members are destroyed in reverse order, so the toolkit scope outlives both the root panel
    // and the script.
    qorvtest::ToolkitScope m_toolkit;
    util::Ref<ui::Panel> m_root = util::adopt(new ui::Panel);
    // Before the root goes: the script's proxies and listeners go first.
    qorvtest::Script m_script;
};

// A listener that raises is printed; the listeners after it are told, and
// the button ends its click as it would without scripts.
TEST_F(ScriptDispatch, AClickedButtonTellsEveryScriptListenerThoughOneRaises)
{
    // The button spans x 10 to 70 and y 10 to 30, so the click at (20, 20) lands inside it.
    ASSERT_EQ("", m_script.run("button = place(Button('OK'), 10, 10, 60, 20)\n"
                               "button.setActionCommand('go')\n"
                               "raising = Acting('raising', ValueError('bad click'))\n"
                               "hearing = Acting('hearing')\n"
                               "button.addActionListener(raising)\n"
                               "button.addActionListener(hearing)\n"));
    testing::internal::CaptureStderr();
    click(20, 20);
    const std::string output = testing::internal::GetCapturedStderr();
    EXPECT_EQ("[('raising', 'go'), ('hearing', 'go')]", m_script.eval("heard"));
    EXPECT_NE(std::string::npos, output.find("Traceback (most recent call last):")) << output;
    EXPECT_NE(std::string::npos, output.find("ValueError: bad click")) << output;
    // After the release the model is neither armed nor pressed, so the raising listener did not
    // leave the click half finished.
    EXPECT_EQ("(False, False)", m_script.eval("button.getModel().isArmed(), button.getModel().isPressed()"));

    testing::internal::CaptureStderr();
    // A second click must tell both listeners again, giving four entries; its printed traceback is
    // captured only to keep it out of the output.
    click(20, 20);
    testing::internal::GetCapturedStderr();
    EXPECT_EQ("4", m_script.eval("len(heard)"));
    ASSERT_EQ("", m_script.run("button.removeActionListener(raising)\nbutton.removeActionListener(hearing)\n"));
}

// A press gives the field the focus; Return then acts with its text.
TEST_F(ScriptDispatch, ReturnInAFocusedTextFieldActsWithItsText)
{
    // The field covers x 10 to 210 and y 10 to 34; the click at (100, 20) falls inside it and
    // gives it the focus that the Return strokes need.
    ASSERT_EQ("", m_script.run("field = place(TextField('hello', 10), 10, 10, 200, 24)\n"
                               "acting = Acting('field')\n"
                               "field.addActionListener(acting)\n"));
    click(100, 20);
    stroke(KEY_RETURN, '\r');
    EXPECT_EQ("[('field', 'hello')]", m_script.eval("heard"));
    // The action command follows the current text, so after setText the second Return reports
    // 'bye'.
    ASSERT_EQ("", m_script.run("field.setText('bye')"));
    stroke(KEY_RETURN, '\r');
    EXPECT_EQ("[('field', 'hello'), ('field', 'bye')]", m_script.eval("heard"));
    ASSERT_EQ("", m_script.run("field.removeActionListener(acting)"));
}

// A page click left of the knob: the model's change reaches the script as
// one track adjustment with the new value.
TEST_F(ScriptDispatch, APageClickOnAScrollBarReachesAScriptAdjustmentListener)
{
    // The bar lies at y 50 with height 12 and starts at x 0, so (5, 55) is inside its left end,
    // left of the knob.
    ASSERT_EQ("", m_script.run("class Adjusting(AdjustmentListener):\n"
                               "    def adjustmentValueChanged(self, event):\n"
                               "        heard.append((event.getAdjustmentType(), event.getValue(),\n"
                               "                      event.getAdjustable().getVisibleAmount()))\n"
                               "bar = place(ScrollBar(ORIENT_HORIZONTAL, 30, 10, 0, 100), 0, 50, 200, 12)\n"
                               "adjusting = Adjusting()\n"
                               "bar.addAdjustmentListener(adjusting)\n"));
    click(5, 55);
    // The value ends at 25 and exactly one event arrives, with type 2, the new value and a visible
    // amount of 10.
    EXPECT_EQ("(25, [(2, 25, 10)])", m_script.eval("bar.getValue(), heard"));
    // Ties the literal 2 in the expected tuple above to ADJUSTMENT_TYPE_TRACK.
    EXPECT_EQ("2", m_script.eval("ADJUSTMENT_TYPE_TRACK"));
    ASSERT_EQ("", m_script.run("bar.removeAdjustmentListener(adjusting)"));
}

}

// A press on a tab selects it; the script hears the pane's change and finds
// the tab's component shown.
TEST_F(ScriptDispatch, APressOnATabSelectsItForTheScript)
{
    // The pane sits at the root's origin, so getBoundsAt gives the second tab's bounds in root
    // coordinates and they can be clicked directly. Each page label is released after add, as
    // place does for widgets.
    ASSERT_EQ("", m_script.run("class Selecting(ChangeListener):\n"
                               "    def stateChanged(self, event):\n"
                               "        heard.append(tabs.getSelectedIndex())\n"
                               "tabs = place(TabbedPane(), 0, 0, 300, 100)\n"
                               "for title in ('One', 'Two'):\n"
                               "    page = Label(title.lower())\n"
                               "    tabs.add(page, title)\n"
                               "    release(page)\n"
                               "selecting = Selecting()\n"
                               "tabs.addChangeListener(selecting)\n"
                               "second = tabs.getBoundsAt(1)\n"));
    EXPECT_EQ("(2, 0, 'One')", m_script.eval("tabs.getTabCount(), tabs.getSelectedIndex(), tabs.getTitleAt(0)"));
    // Clicks the middle of the second tab; integer division keeps each coordinate whole so stoi
    // can parse it.
    click(std::stoi(m_script.eval("second.x + second.width // 2")),
          std::stoi(m_script.eval("second.y + second.height // 2")));
    // The listener hears index 1 once; castToLabel turns the selected component back into a Label
    // so its text can be read, and only the second page is visible.
    EXPECT_EQ("([1], 'two', True, False)",
              m_script.eval("heard, castToLabel(tabs.getSelectedComponent()).getText(), "
                            "tabs.getComponent(1).isVisible(), tabs.getComponent(0).isVisible()"));
    ASSERT_EQ("", m_script.run("tabs.removeChangeListener(selecting)"));
}

// A popup menu that a script built and showed over a native panel.
class ScriptMenuDispatch : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_started);
        // The panel draws through m_graphics, which is declared before m_root and so is destroyed
        // after the panel that points to it.
        m_root->graphics = &m_graphics;
        m_root->setBounds(0, 0, 300, 200);
        ASSERT_EQ("", m_script.run("from qorv.util import release\n"
                                   "from qorv.ui import *\n"));
        // Binds the panel as a NativePanel pointer and its root pane's content pane as a
        // Container; the reference dynamic_cast throws std::bad_cast if component 0 is not a
        // RootPane.
        ASSERT_TRUE(util::bind_script_global(m_script.getNamespace(), "root", "_p_ui__NativePanel", m_root.get()));
        ASSERT_TRUE(util::bind_script_global(m_script.getNamespace(), "content", "_p_ui__Container",
                                             dynamic_cast<ui::RootPane&>(*m_root->getComponent(0)).getContentPane()));
        // Every handler appends a tuple tagged by its kind, so one heard list keeps the order
        // across all three listener types. The invoker label anchors the popup and is released
        // once content holds it.
        ASSERT_EQ("", m_script.run("heard = []\n"
                                   "class Acting(ActionListener):\n"
                                   "    def actionPerformed(self, event):\n"
                                   "        heard.append(('action', event.getActionCommand()))\n"
                                   "class Keys(MenuKeyListener):\n"
                                   "    def menuKeyPressed(self, event):\n"
                                   "        heard.append(('pressed', event.getKeyCode()))\n"
                                   "    def menuKeyTyped(self, event):\n"
                                   "        heard.append(('typed', event.getKeyChar(), event.getPath() is not None))\n"
                                   "    def menuKeyReleased(self, event):\n"
                                   "        heard.append(('released', event.getKeyCode()))\n"
                                   "class Drags(MenuDragMouseListener):\n"
                                   "    def menuDragMouseDragged(self, event):\n"
                                   "        heard.append(('dragged', event.getX()))\n"
                                   "    def menuDragMouseEntered(self, event):\n"
                                   "        heard.append(('entered', event.getX()))\n"
                                   "    def menuDragMouseExited(self, event):\n"
                                   "        heard.append(('exited', event.getX()))\n"
                                   "    def menuDragMouseReleased(self, event):\n"
                                   "        heard.append(('drag released', event.getX()))\n"
                                   
                                   "content.setLayout(None)\n"
                                   "invoker = Label('menu')\n"
                                   "invoker.setBounds(100, 50, 40, 20)\n"
                                   "content.add(invoker, None)\n"
                                   "release(invoker)\n"
                                   "popup = PopupMenu('menu')\n"
                                   "item = popup.add('Open')\n"
                                   "item.setActionCommand('open')\n"
                                   "acting, keys, drags = Acting(), Keys(), Drags()\n"
                                   "item.addActionListener(acting)\n"
                                   "item.addMenuKeyListener(keys)\n"
                                   "item.addMenuDragMouseListener(drags)\n"));
    }

    void TearDown() override
    {
        // Clearing the selected path first closes any menu a test left open; then the listeners
        // are removed, the popup is released and every bound name is deleted.
        EXPECT_EQ("", m_script.run("GetMenuSelectionManager().clearSelectedPath()\n"
                                   "item.removeActionListener(acting)\n"
                                   "item.removeMenuKeyListener(keys)\n"
                                   "item.removeMenuDragMouseListener(drags)\n"
                                   "release(popup)\n"
                                   "del root, content, invoker, popup, item\n"));
    }

    void mouse(unsigned int id, int x, int y)
    {
        // Every mouse event sent through here carries the first button's modifier and click count
        // 1, whatever its type.
        ui::GetEventDispatcher()->dispatchMouseEvent(*m_root, id, 0.0, ui::EVENT_MODIFIER_BUTTON1, ui::Point(x, y), 1);
    }

    // The middle of the item, in the root's coordinates.
    ui::Point itemMiddle()
    {
        // The item's position is relative to the popup, so the popup's position is added to it;
        // the layout must be validated before these values are read.
        const std::string x = m_script.eval("item.getX() + popup.getX() + item.getWidth() // 2");
        const std::string y = m_script.eval("item.getY() + popup.getY() + item.getHeight() // 2");
        return ui::Point(std::stoi(x), std::stoi(y));
    }

    const bool m_started = scripting::startModules();
    qorvtest::ToolkitScope m_toolkit;
    qorvtest::NullGraphics m_graphics;
    util::Ref<qorvtest::ProbePanel> m_root = util::adopt(new qorvtest::ProbePanel);
    qorvtest::Script m_script;
};

// Moving onto the item arms it; the release on it acts and closes the menu.
TEST_F(ScriptMenuDispatch, AReleaseOnAnItemActsForTheScriptAndClosesTheMenu)
{
    ASSERT_EQ("", m_script.run("popup.show(invoker, 10, 20)"));
    // Lays out the shown popup so the item has bounds before its middle is computed.
    ui::GetRepaintManager()->validateInvalidComponents();
    const ui::Point middle = itemMiddle();
    // A plain move with no buttons arms the item while the popup stays visible.
    ui::GetEventDispatcher()->dispatchMouseMotionEvent(*m_root, ui::MOUSE_EVENT_TYPE_MOVED, 0.0, 0, middle, 0);
    EXPECT_EQ("(True, True)", m_script.eval("item.getModel().isArmed(), popup.isVisible()"));
    mouse(ui::MOUSE_EVENT_TYPE_PRESSED, static_cast<int>(middle.x), static_cast<int>(middle.y));
    mouse(ui::MOUSE_EVENT_TYPE_RELEASED, static_cast<int>(middle.x), static_cast<int>(middle.y));
    // The release acted once with the item's command and left the popup hidden.
    EXPECT_EQ("([('action', 'open')], False)", m_script.eval("heard, popup.isVisible()"));
    // Its native view reaches a script as a bare pointer that owns nothing.
    EXPECT_EQ("(\"<class 'SwigPyObject'>\", False)", m_script.eval("str(type(root.getNativePeer())), "
                                                                  "root.getNativePeer().own()"));
}

// Key and drag events with the open menu's path reach the script's menu
// listeners as menu events.
TEST_F(ScriptMenuDispatch, MenuKeyAndDragEventsReachTheScriptsMenuListeners)
{
    // Each drag event passes its own type id as x, so the x a handler records shows which event
    // reached it. The key events all use key code 7, and only the typed one carries a character.
    ASSERT_EQ("", m_script.run("popup.show(invoker, 10, 20)\n"
                               "manager = GetMenuSelectionManager()\n"
                               "path = manager.getSelectedPath()\n"
                               "for id, char in ((KEY_EVENT_TYPE_PRESSED, '\\0'), (KEY_EVENT_TYPE_TYPED, 'a'),\n"
                               "                 (KEY_EVENT_TYPE_RELEASED, '\\0')):\n"
                               "    item.processKeyEvent(KeyEvent(item, id, 0.0, 0, 7, char), path, manager)\n"
                               "for id in (MOUSE_EVENT_TYPE_ENTERED, MOUSE_EVENT_TYPE_DRAGGED, MOUSE_EVENT_TYPE_RELEASED,\n"
                               "           MOUSE_EVENT_TYPE_EXITED):\n"
                               "    item.processMenuDragMouseEvent(MenuDragMouseEvent(item, id, 0.0, 0, id, 0, 0, False,\n"
                               "                                                      path, manager))\n"));
    // The typed event reports a path that is not None: the one taken from the selection manager.
    EXPECT_EQ("[('pressed', 7), ('typed', 'a', True), ('released', 7), ('entered', 15), ('dragged', 14), "
              "('drag released', 19), ('exited', 16)]",
              m_script.eval("heard"));
}
