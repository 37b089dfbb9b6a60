#include "modules.h"

#include "support/script.h"
#include "util/python/scriptglobal.h"
#include "util/ref.h"
#include "zntl/levelmeter.h"
#include "zntl/python/scripting.h"

#include <gtest/gtest.h>

#include <string>

namespace {

class ScriptModule : public testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(m_started); }

    const bool m_started = scripting::startModules();
    qorvtest::Script m_script;
};

// The modules are in sys.modules, not in the archive: no file is needed.
TEST_F(ScriptModule, EveryModuleImportsWithoutAFile)
{
    ASSERT_EQ("", m_script.run("import _util, _ui, _hwk, _zntl, qorv.util, qorv.ui, qorv.hwk, qorv.zntl"));
    EXPECT_EQ("(None, True)", m_script.eval("getattr(_ui, '__file__', None), qorv.zntl.LevelMeter.__module__ == "
                                            "'qorv.zntl'"));
}

// Rows by rule: constructors only for classes scripts make, a disown row for
// each interface scripts implement, no documentation.
TEST_F(ScriptModule, RowsFollowTheirRules)
{
    ASSERT_EQ("", m_script.run("import _util, _ui, _hwk, _zntl"));
    EXPECT_EQ("(False, False, False, True, True, True, False)",
              m_script.eval("hasattr(_ui, 'new_Component'), hasattr(_ui, 'new_Container'), "
                            "hasattr(_zntl, 'new_ZintelPlugin'), hasattr(_ui, 'new_Panel'), "
                            "hasattr(_ui, 'disown_TimerTask'), hasattr(_util, 'disown_ReferenceListener'), "
                            "hasattr(_ui, 'disown_Panel')"));
    EXPECT_EQ("(None, None)", m_script.eval("_ui.Panel_getBackgroundImage.__doc__, _zntl.LevelMeter_setLevel.__doc__"));
    // A text component is only ever a text field's base, which scripts
    // never delete; the scroll bar and pane hear their parts through rows
    // of their listener bases only.
    EXPECT_EQ("(True, False, False, False, True, False, True)",
              m_script.eval("hasattr(_ui, 'TextComponent_getSelectedText'), hasattr(_ui, 'new_TextComponent'), "
                            "hasattr(_ui, 'delete_TextComponent'), hasattr(_ui, 'new_Adjustable'), "
                            "hasattr(_ui, 'delete_Adjustable'), hasattr(_ui, 'ScrollBar_stateChanged'), "
                            "hasattr(_ui, 'ChangeListener_stateChanged')"));
    // A menu element has no virtual destructor: a delete row would delete a
    // popup or an item through it.
    EXPECT_EQ("(False, True)",
              m_script.eval("hasattr(_ui, 'delete_MenuElement'), hasattr(_ui, 'MenuElement_getSubElementCount')"));
    // A panel's native view is the host's business: scripts see no class of it.
    EXPECT_EQ("(False, False, True)", m_script.eval("hasattr(_ui, 'NativePeer_view_get'), hasattr(_ui, 'new_NativePeer'), "
                                                    "hasattr(_ui, 'NativePanel_getNativePeer')"));
}

// Every view makes the modules again: scripts keep their module objects and
// get back what they deleted.
TEST_F(ScriptModule, StartingAgainRefillsTheModulesScriptsHold)
{
    ASSERT_EQ("", m_script.run("import _ui, qorv.ui\n"
                               "held = _ui\n"
                               "del _ui.ALIGN_VERTICAL_TOP\n"
                               "del _ui.new_Dimension\n"));
    ASSERT_EQ("False", m_script.eval("hasattr(held, 'ALIGN_VERTICAL_TOP')"));
    ASSERT_TRUE(zntl::start_scripting(QORV_SCRIPT_ARCHIVE));
    EXPECT_EQ("(True, 2, True)", m_script.eval("__import__('_ui') is held, held.ALIGN_VERTICAL_TOP, "
                                                "held.Dimension_width_get(held.new_Dimension(2, 3)) == 2.0"));
    // cvar keeps one link per variable, however many views were made.
    EXPECT_EQ("(1, 1, 1, 1)", m_script.eval("str(held.cvar).count('Dimension_MAX_WIDTH'), "
                                            "str(__import__('_util').cvar).count('INVALID_INDEX'), "
                                            "str(__import__('_hwk').cvar).count('CATEGORY'), "
                                            "str(__import__('_zntl').cvar).count('KSCALE')"));
}

TEST_F(ScriptModule, ABoundGlobalIsANonOwningProxyOfItsType)
{
    auto meter = util::adopt(new zntl::LevelMeter);
    meter->setLevel(0.5f);
    ASSERT_EQ("", m_script.run("import qorv.zntl"));
    PyObject* globals = m_script.getNamespace();
    EXPECT_TRUE(util::bind_script_global(globals, "meter", "_p_zntl__LevelMeter", meter.get()));
    EXPECT_TRUE(util::bind_script_global(globals, "readable", "zntl::LevelMeter*", meter.get()));
    EXPECT_TRUE(util::bind_script_global(globals, "nothing", "_p_zntl__LevelMeter", 0));
    EXPECT_FALSE(util::bind_script_global(globals, "unknown", "_p_zntl__Nothing", meter.get()));
    EXPECT_EQ("(True, 0.5, False, 0.5, None)",
              m_script.eval("isinstance(meter, qorv.zntl.LevelMeter), meter.getLevel(), meter.thisown, "
                            "readable.getLevel(), nothing"));
    EXPECT_EQ("False", m_script.eval("'unknown' in globals()"));
    ASSERT_EQ("", m_script.run("del meter, readable"));
    EXPECT_EQ(1, meter->getRefCount());
}

// Scripts get components back as Component proxies; a cast gives the
// derived proxy when the object is one, else None.
TEST_F(ScriptModule, CastsGiveTheDerivedProxyOrNone)
{
    ASSERT_EQ("", m_script.run("from qorv.util import release\n"
                               "from qorv.ui import *\n"
                               "panel = Panel()\n"
                               "for made in (Label('text'), Button(None), ToggleButton(None), CheckBox('check'), Dial(),\n"
                               "             TextField('field', 4), ScrollPane(), MenuItem('item'), PopupMenu(),\n"
                               "             TabbedPane()):\n"
                               "    panel.add(made, None)\n"
                               "    release(made)\n"
                               "label, button, toggle, check, dial, field, pane, item, popup, tabs = (\n"
                               "    panel.getComponent(i) for i in range(10))\n"
                               "def name(proxy):\n"
                               "    return type(proxy).__name__ if proxy is not None else None\n"));
    EXPECT_EQ("('Component', None, None, 'Label', 'Button', 'AbstractButton')",
              m_script.eval("name(label), name(castToButton(label)), name(castToButton(None)), "
                            "name(castToLabel(label)), name(castToButton(button)), name(castToAbstractButton(check))"));
    EXPECT_EQ("('ToggleButton', None, 'CheckBox', None, 'text', False)",
              m_script.eval("name(castToToggleButton(check)), name(castToCheckBox(toggle)), "
                            "name(castToCheckBox(check)), name(castToPanel(button)), castToLabel(label).getText(), "
                            "castToButton(button).thisown"));
    EXPECT_EQ("('Dial', None)", m_script.eval("name(castToDial(dial)), name(castToDial(label))"));
    EXPECT_EQ("('TextField', 'field', None, 'ScrollPane', 'Container', None)",
              m_script.eval("name(castToTextField(field)), castToTextField(field).getText(), "
                            "name(castToTextField(label)), name(castToScrollPane(pane)), "
                            "name(castToContainer(pane)), name(castToScrollPane(field))"));
    EXPECT_EQ("('MenuItem', 'AbstractButton', None, 'PopupMenu', None, 'TabbedPane', None, 'item')",
              m_script.eval("name(castToMenuItem(item)), name(castToAbstractButton(item)), name(castToMenuItem(button)), "
                            "name(castToPopupMenu(popup)), name(castToPopupMenu(tabs)), name(castToTabbedPane(tabs)), "
                            "name(castToTabbedPane(pane)), castToMenuItem(item).getText()"));
    ASSERT_EQ("", m_script.run("release(panel)"));
}

// A script's call that would break a contract raises instead of stopping
// the process, and the interpreter goes on.
TEST_F(ScriptModule, AContractViolationRaises)
{
    EXPECT_EQ("ValueError: invalid null reference in method 'is_empty', argument 1 of type 'char const *'",
              m_script.run("import _util\n_util.is_empty(None)"));
    EXPECT_EQ("True", m_script.eval("_util.is_empty(' ')"));
}

}
