#include "modules.h"

#include "support/componentprobes.h"
#include "support/script.h"
#include "ui/eventdispatcher.h"
#include "ui/initialize.h"
#include "ui/panel.h"
#include "ui/repaintmanager.h"
#include "util/python/scriptglobal.h"
#include "util/ref.h"

#include <gtest/gtest.h>

#include <string>

namespace {

const int KEY_RETURN = 0x24;

// Script listeners on widgets that a script placed in a native root, driven
// through the toolkit's dispatcher as the native view drives it.
class ScriptDispatch : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_started);
        m_root->setLayout(nullptr);
        m_root->setBounds(0, 0, 300, 100);
        ASSERT_EQ("", m_script.run("from qorv.util import release\n"
                                   "from qorv.ui import *\n"));
        ASSERT_TRUE(util::bind_script_global(m_script.getNamespace(), "root", "_p_ui__Panel", m_root.get()));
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

    void TearDown() override { EXPECT_EQ("", m_script.run("del root")); }

    void click(int x, int y)
    {
        // Widgets queued themselves for validation while they had no parent.
        ui::GetRepaintManager()->validateInvalidComponents();
        ui::GetEventDispatcher()->dispatchMouseEvent(*m_root, ui::MOUSE_EVENT_TYPE_PRESSED, 0.0,
                                                     ui::EVENT_MODIFIER_BUTTON1, ui::Point(x, y), 1);
        ui::GetEventDispatcher()->dispatchMouseEvent(*m_root, ui::MOUSE_EVENT_TYPE_RELEASED, 0.0, 0, ui::Point(x, y),
                                                     1);
    }

    void stroke(int keyCode, char keyChar)
    {
        ui::EventDispatcher& dispatcher = *ui::GetEventDispatcher();
        dispatcher.dispatchKeyEvent(*m_root, ui::KEY_EVENT_TYPE_PRESSED, 0.0, 0, keyCode, 0);
        dispatcher.dispatchKeyEvent(*m_root, ui::KEY_EVENT_TYPE_TYPED, 0.0, 0, keyCode, keyChar);
        dispatcher.dispatchKeyEvent(*m_root, ui::KEY_EVENT_TYPE_RELEASED, 0.0, 0, keyCode, 0);
    }

    const bool m_started = scripting::startModules();
    qorvtest::ToolkitScope m_toolkit;
    util::Ref<ui::Panel> m_root = util::adopt(new ui::Panel);
    // Before the root goes: the script's proxies and listeners go first.
    qorvtest::Script m_script;
};

// A listener that raises is printed; the listeners after it are told, and
// the button ends its click as it would without scripts.
TEST_F(ScriptDispatch, AClickedButtonTellsEveryScriptListenerThoughOneRaises)
{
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
    EXPECT_EQ("(False, False)", m_script.eval("button.getModel().isArmed(), button.getModel().isPressed()"));

    testing::internal::CaptureStderr();
    click(20, 20);
    testing::internal::GetCapturedStderr();
    EXPECT_EQ("4", m_script.eval("len(heard)"));
    ASSERT_EQ("", m_script.run("button.removeActionListener(raising)\nbutton.removeActionListener(hearing)\n"));
}

// A press gives the field the focus; Return then acts with its text.
TEST_F(ScriptDispatch, ReturnInAFocusedTextFieldActsWithItsText)
{
    ASSERT_EQ("", m_script.run("field = place(TextField('hello', 10), 10, 10, 200, 24)\n"
                               "acting = Acting('field')\n"
                               "field.addActionListener(acting)\n"));
    click(100, 20);
    stroke(KEY_RETURN, '\r');
    EXPECT_EQ("[('field', 'hello')]", m_script.eval("heard"));
    ASSERT_EQ("", m_script.run("field.setText('bye')"));
    stroke(KEY_RETURN, '\r');
    EXPECT_EQ("[('field', 'hello'), ('field', 'bye')]", m_script.eval("heard"));
    ASSERT_EQ("", m_script.run("field.removeActionListener(acting)"));
}

// A page click left of the knob: the model's change reaches the script as
// one track adjustment with the new value.
TEST_F(ScriptDispatch, APageClickOnAScrollBarReachesAScriptAdjustmentListener)
{
    ASSERT_EQ("", m_script.run("class Adjusting(AdjustmentListener):\n"
                               "    def adjustmentValueChanged(self, event):\n"
                               "        heard.append((event.getAdjustmentType(), event.getValue(),\n"
                               "                      event.getAdjustable().getVisibleAmount()))\n"
                               "bar = place(ScrollBar(ORIENT_HORIZONTAL, 30, 10, 0, 100), 0, 50, 200, 12)\n"
                               "adjusting = Adjusting()\n"
                               "bar.addAdjustmentListener(adjusting)\n"));
    click(5, 55);
    EXPECT_EQ("(25, [(2, 25, 10)])", m_script.eval("bar.getValue(), heard"));
    EXPECT_EQ("2", m_script.eval("ADJUSTMENT_TYPE_TRACK"));
    ASSERT_EQ("", m_script.run("bar.removeAdjustmentListener(adjusting)"));
}

}
