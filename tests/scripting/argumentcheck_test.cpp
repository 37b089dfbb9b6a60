/*
 * Parameterised tests hand script statements to an interpreter and expect native argument checks
 * to refuse them with an exact exception text, leaving a probed value as it was. For each test the
 * fixture starts the modules, then SetUp runs scripting::SCRIPT_OBJECTS in the script's namespace.
 * The statements then use names such as top, inner, leaf and image from that namespace. run gives
 * an empty string on success and the error as "Type: text" otherwise, while eval gives a value as
 * text. A last test runs calls that must still be accepted.
 */
#include "modules.h"

#include "support/script.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// One refused call. unchanged and value default to null; when unchanged is null the test skips
// both probe checks. value is compared with the text eval gives back, such as "1" or "True".
struct Case {
    const char* statement;
    const char* error;      // what the script gets, as "Type: text"
    const char* unchanged = nullptr;  // an expression the refused call must not change
    const char* value = nullptr;      // its value, before and after
};

// gtest finds this printer by argument-dependent lookup and uses it to name a failing parameter,
// so a failure shows the statement instead of the struct's bytes.
void PrintTo(const Case& c, std::ostream* out)
{
    *out << c.statement;
}

class ScriptArgumentCheck : public testing::TestWithParam<Case> {
protected:
    // ASSERT in SetUp ends the test before its body if the modules did not start or the setup
    // script itself raised, so a later failure is not blamed on the case's statement.
    void SetUp() override
    {
        ASSERT_TRUE(m_started);
        ASSERT_EQ("", m_script.run(scripting::SCRIPT_OBJECTS));
    }

    // The interpreter runs before the script's namespace is made.
    const bool m_started = scripting::startModules();
    // gtest builds a new fixture for every test, so startModules is called and a new Script is
    // made each time.
    qorvtest::Script m_script;
};

// A script's argument that would break a native contract is refused with an
// exception before anything changes; the process goes on.
TEST_P(ScriptArgumentCheck, RefusesBeforeAnythingChanges)
{
    // The probe is first checked with ASSERT: if it already differs, an equal value afterwards
    // would prove nothing, so the test stops there.
    const Case& c = GetParam();
    if (c.unchanged) {
        ASSERT_EQ(c.value, m_script.eval(c.unchanged));
    }
    // The whole text must match: the error type, the reason, the wrapped method name, the argument
    // number and its C type.
    EXPECT_EQ(c.error, m_script.run(c.statement));
    if (c.unchanged) {
        EXPECT_EQ(c.value, m_script.eval(c.unchanged));
    }
}

// The texts name the wrapped method as Class_method and count the object as argument 1, so the
// first explicit argument is argument 2, as in top.getComponent(999). Constructors such as
// new_Viewport count from 1. The cases refuse cycles (adding top to itself or to inner and deep,
// which it contains), a null child, a component that already has a parent, indexes past the end
// and constraints the layout cannot place. The probes expect top to hold 1 component, inner 2 and
// deep 0, both before and after.
INSTANTIATE_TEST_SUITE_P(
    Containers, ScriptArgumentCheck,
    testing::Values(
        Case{"top.getComponent(999)",
             "IndexError: index out of range in method 'Container_getComponent', argument 2 of type 'unsigned int'"},
        Case{"top.remove(1)",
             "IndexError: index out of range in method 'Container_remove', argument 2 of type 'unsigned int'",
             "top.getComponentCount()", "1"},
        Case{"top.add(top, None)",
             "ValueError: component contains the container in method 'Container_add', argument 2 of type "
             "'ui::Component *'",
             "top.getComponentCount()", "1"},
        Case{"inner.add(top, None)",
             "ValueError: component contains the container in method 'Container_add', argument 2 of type "
             "'ui::Component *'",
             "inner.getComponentCount()", "2"},
        Case{"deep.add(top, 0, None)",
             "ValueError: component contains the container in method 'Container_add', argument 2 of type "
             "'ui::Component *'",
             "deep.getComponentCount()", "0"},
        Case{"top.add(None, None)",
             "ValueError: invalid null reference in method 'Container_add', argument 2 of type 'ui::Component *'"},
        Case{"top.add(leaf, None)",
             "ValueError: component already in a container in method 'Container_add', argument 2 of type "
             "'ui::Component *'",
             "ui.castToContainer(leaf.getParent()) is not None and leaf.getParent().getName() == inner.getName()",
             "True"},
        Case{"top.add(ui.Label('x'), 2, None)",
             "IndexError: index out of range in method 'Container_add', argument 3 of type 'unsigned int'",
             "top.getComponentCount()", "1"},
        Case{"top.setLayout(ui.BorderLayout())\ntop.add(ui.Label('x'), ui.Insets(7, 0, 0, 0))",
             "ValueError: constraints no location of the layout in method 'Container_add', argument 3 of type "
             "'void const *'",
             "top.getComponentCount()", "1"},
        Case{"top.remove(leaf)",
             "ValueError: component not a child of the container in method 'Container_remove', argument 2 of "
             "type 'ui::Component *'",
             "inner.getComponentCount()", "2"},
        Case{"top.setComponentZOrder(inner, 1)",
             "IndexError: index out of range in method 'Container_setComponentZOrder', argument 3 of type "
             "'unsigned int'"},
        Case{"ui.RootPane().add(ui.Label('x'), None)",
             "ValueError: container takes no components in method 'RootPane_add', argument 2 of type "
             "'ui::Component *'"},
        Case{"ui.ScrollPane().setCorner(4, ui.Label('x'))",
             "ValueError: no such enumerator in method 'ScrollPane_setCorner', argument 2 of type "
             "'ui::ScrollPaneCorner'"},
        Case{"pane = ui.ScrollPane(ui.Label('view'))\npane.setRowHeader(pane.getViewport())",
             "ValueError: component already in a container in method 'ScrollPane_setRowHeader', argument 2 of "
             "type 'ui::Viewport *'"},
        Case{"pane = ui.ScrollPane()\npane.setVerticalScrollBar(pane.getHorizontalScrollBar())",
             "ValueError: component already in a container in method 'ScrollPane_setVerticalScrollBar', "
             "argument 2 of type 'ui::ScrollBar *'"},
        Case{"ui.Viewport(leaf)",
             "ValueError: component already in a container in method 'new_Viewport', argument 1 of type "
             "'ui::Component *'"}));

// Widget cases: out-of-range enumerators, negative sizes, a delegate, border or layout whose kind
// does not fit its component or container, null texts, and a typed key event without a character.
// The probes expect dial.setSelectedTick(99999) to leave the selected tick at 1 and leaf's name to
// stay as it was. The Release case expects GetUiManager to give None before and after.
INSTANTIATE_TEST_SUITE_P(
    Widgets, ScriptArgumentCheck,
    testing::Values(
        Case{"dial.setSelectedTick(99999)",
             "IndexError: index out of range in method 'Dial_setSelectedTick', argument 2 of type 'unsigned int'",
             "dial.getSelectedTick()", "1"},
        Case{"dial.getModel().setTickAngle(2, 45.0)",
             "IndexError: index out of range in method 'DialModel_setTickAngle', argument 2 of type 'unsigned int'"},
        Case{"dial.setIcon(0, 4, None)",
             "ValueError: no such enumerator in method 'Dial_setIcon', argument 3 of type 'ui::Dial::_IconName'"},
        Case{"ui.TabbedPane().getTitleAt(0)",
             "IndexError: index out of range in method 'TabbedPane_getTitleAt', argument 2 of type 'int'"},
        Case{"ui.TextField('text', -1)",
             "ValueError: negative value in method 'new_TextField', argument 2 of type 'int'"},
        Case{"leaf.setName(None)",
             "ValueError: invalid null reference in method 'Component_setName', argument 2 of type 'char const *'",
             "leaf.getName()", ""},
        Case{"leaf.getMouseListener(0)",
             "IndexError: index out of range in method 'Component_getMouseListener', argument 2 of type 'unsigned "
             "int'"},
        Case{"leaf.getFocusTraversalKey(-1)",
             "ValueError: no such enumerator in method 'Component_getFocusTraversalKey', argument 2 of type "
             "'ui::FocusTraversalDirection'"},
        Case{"leaf.setUi(ui.ButtonUi())",
             "ValueError: component of another kind than the delegate's in method 'Component_setUi', argument 2 "
             "of type 'ui::ComponentUi *'"},
        Case{"leaf.setUi(zntl.LevelMeterUi())",
             "ValueError: component of another kind than the delegate's in method 'Component_setUi', argument 2 "
             "of type 'ui::ComponentUi *'"},
        Case{"zntl.LevelMeterUi().getPreferredSize(leaf)",
             "ValueError: component of another kind than the delegate's in method 'LevelMeterUi_getPreferredSize', "
             "argument 2 of type 'ui::Component const &'"},
        Case{"leaf.setBorder(ui.ButtonBorder())",
             "ValueError: component of another kind than the border's in method 'Component_setBorder', argument 2 "
             "of type 'ui::Border *'"},
        Case{"top.setLayout(ui.RootLayout())",
             "ValueError: container of another kind than the layout's in method 'Container_setLayout', argument 2 "
             "of type 'ui::LayoutManager *'"},
        Case{"ui.BoxLayout(ui.AXIS_X, 1.5)",
             "ValueError: alignment outside 0 to 1 in method 'new_BoxLayout', argument 2 of type 'double'"},
        Case{"ui.BoxLayout(2, 0.5)",
             "ValueError: no such enumerator in method 'new_BoxLayout', argument 1 of type 'ui::Axis'"},
        Case{"ui.FlowLayout().setHorizontalGap(-1)",
             "ValueError: negative value in method 'FlowLayout_setHorizontalGap', argument 2 of type 'int'"},
        Case{"ui.Font('SansSerif', ui.FONT_STYLE_PLAIN, -5)",
             "ValueError: negative value in method 'new_Font', argument 3 of type 'int'"},
        Case{"ui.Font(None, ui.FONT_STYLE_PLAIN, 10)",
             "ValueError: invalid null reference in method 'new_Font', argument 1 of type 'char const *'"},
        Case{"ui.UiManager().getUi(ui.ToggleButton('toggle'))",
             "ValueError: component without a delegate in method 'UiManager_getUi', argument 2 of type "
             "'ui::Component const &'"},
        Case{"ui.KeyEvent(leaf, ui.KEY_EVENT_TYPE_TYPED, 0.0, 0, 0, '')",
             "ValueError: typed key without a character in method 'new_KeyEvent', argument 6 of type 'char'"},
        Case{"ui.KeyState().isPressed(128)",
             "IndexError: index out of range in method 'KeyState_isPressed', argument 2 of type 'int'"},
        // Nothing here has started the toolkit.
        Case{"ui.Release()", "ValueError: toolkit not started in method 'Release'", "ui.GetUiManager()", "None"}));

// Listener cases: adding null, and removing a listener that is not registered. The button
// statement adds a listener and removes it twice, so only the second removal can be refused. The
// closer case checks that neither closer nor None counts as a reference listener, before or after
// the refusal.
INSTANTIATE_TEST_SUITE_P(
    Listeners, ScriptArgumentCheck,
    testing::Values(
        Case{"model.addChangeListener(None)",
             "ValueError: invalid null reference in method 'LevelMeterModel_addChangeListener', argument 2 of type "
             "'ui::ChangeListener *'"},
        Case{"model.removeChangeListener(change)",
             "ValueError: listener not registered in method 'LevelMeterModel_removeChangeListener', argument 2 of "
             "type 'ui::ChangeListener const *'"},
        Case{"button.addActionListener(action)\nbutton.removeActionListener(action)\n"
             "button.removeActionListener(action)",
             "ValueError: listener not registered in method 'AbstractButton_removeActionListener', argument 2 of "
             "type 'ui::ActionListener const *'"},
        Case{"top.removeReferenceListener(closer)",
             "ValueError: listener not registered in method 'RefCount_removeReferenceListener', argument 2 of type "
             "'util::ReferenceListener const *'",
             "top.isReferenceListener(closer), top.isReferenceListener(None)", "(False, False)"},
        Case{"image.getSource().removeConsumer(None)",
             "ValueError: invalid null reference in method 'ImageProducer_removeConsumer', argument 2 of type "
             "'ui::ImageConsumer const *'"}));

// Image cases: pixel coordinates outside the image, a tile released without being taken for
// writing, a negative width, an index of 3 for a colour component or a colour space name, an
// enumerator getInstance refuses, masks wider than unsigned-byte storage, and a null colour model
// or image. None of these cases has a probe.
INSTANTIATE_TEST_SUITE_P(
    Images, ScriptArgumentCheck,
    testing::Values(
        Case{"image.getPixel(20, 0)",
             "IndexError: index out of range in method 'BufferedImage_getPixel', argument 2 of type 'int'"},
        Case{"image.setPixel(0, -1, ui.Color(1.0, 1.0, 1.0, 1.0))",
             "IndexError: index out of range in method 'BufferedImage_setPixel', argument 3 of type 'int'"},
        Case{"image.releaseWritableTile(0, 0)",
             "ValueError: tile not taken for writing in method 'BufferedImage_releaseWritableTile', argument 2 of "
             "type 'int'"},
        Case{"ui.BufferedImage(-1, 4)",
             "ValueError: negative value in method 'new_BufferedImage', argument 1 of type 'int'"},
        Case{"image.getColorModel().getRgb(image.getPixel(0, 0), 3)",
             "IndexError: index out of range in method 'ColorModel_getRgb', argument 3 of type 'unsigned int'"},
        Case{"image.getColorModel().getColorSpace().getName(3)",
             "IndexError: index out of range in method 'ColorSpace_getName', argument 2 of type 'unsigned int'"},
        Case{"ui.ColorSpace.getInstance(ui.COLOR_SPACE_TYPE_SRGB)",
             "ValueError: no such enumerator in method 'ColorSpace_getInstance', argument 1 of type "
             "'ui::ColorSpaceType'"},
        Case{"ui.PackedRgbColorModel(image.getColorModel().getColorSpace(), ui.COLOR_MODEL_STORAGE_UNSIGNED_BYTE)",
             "ValueError: masks wider than the storage in method 'new_PackedRgbColorModel', argument 3 of type "
             "'unsigned int'"},
        Case{"ui.Raster(ui.Rectangle(0, 0, 4, 4), None)",
             "ValueError: invalid null reference in method 'new_Raster', argument 2 of type 'ui::ColorModel *'"},
        Case{"ui.ImageIcon(None)",
             "ValueError: invalid null reference in method 'new_ImageIcon', argument 1 of type 'ui::Image *'"}));

// A raster whose memory the process cannot have: the native raster would
// stop at its assertion. Under AddressSanitizer an impossible allocation is
// reported by the sanitizer itself before calloc can return null.
#if !defined(__SANITIZE_ADDRESS__)
INSTANTIATE_TEST_SUITE_P(
    Memory, ScriptArgumentCheck,
    testing::Values(Case{"ui.Raster(ui.Rectangle(0, 0, 2147483647, 2147483647), image.getColorModel())",
                         "MemoryError: not enough memory in method 'new_Raster', argument 1 of type "
                         "'ui::Rectangle const &'"}));
#endif

// Foundation cases. The try wraps the last decrRef; its finally clause calls incrRef whether or
// not that call is refused, and a refusal still reaches run as the statement's error. insert at
// index 4 goes past the end of the three-character 'abc'. LOG_LEVEL__count is refused as an
// enumerator, and the reporting level stays 2. Assigning p.type goes through the setter named
// ParameterInfo_type_set, which checks the value like any other argument.
INSTANTIATE_TEST_SUITE_P(
    Foundation, ScriptArgumentCheck,
    testing::Values(
        Case{"util.release(None)",
             "ValueError: invalid null reference in method 'release', argument 1 of type 'util::RefCount *'"},
        Case{"r = util.RefCount()\nr.decrRef()\nr.decrRef()\ntry:\n    r.decrRef()\nfinally:\n    r.incrRef()",
             "ValueError: no reference left in method 'RefCount_decrRef', argument 1 of type 'util::RefCount *'"},
        Case{"m = util.IndexMap(1)\nm.reserveIndex()\nm.reserveIndex()",
             "ValueError: no free index in method 'IndexMap_reserveIndex', argument 1 of type 'util::IndexMap *'"},
        Case{"util.IndexMap(2).releaseIndex(1)",
             "ValueError: index not reserved in method 'IndexMap_releaseIndex', argument 2 of type 'unsigned int'"},
        Case{"util.Stopwatch().getTimeSinceMark()",
             "ValueError: not marked in method 'Stopwatch_getTimeSinceMark', argument 1 of type 'util::Stopwatch "
             "const *'"},
        Case{"util.PropertyList().setProperty('name', 'value', 1)",
             "IndexError: index out of range in method 'PropertyList_setProperty', argument 4 of type 'unsigned "
             "int'"},
        Case{"util.insert('abc', 4, 'x')",
             "IndexError: index out of range in method 'insert', argument 2 of type 'int'"},
        Case{"util.replace('abc', 1, 3, 'x')",
             "IndexError: index out of range in method 'replace', argument 3 of type 'int'"},
        Case{"util.replace('a b', None, 'x')",
             "ValueError: invalid null reference in method 'replace', argument 2 of type 'char const *'"},
        Case{"util.append(None, 'x')",
             "ValueError: invalid null reference in method 'append', argument 1 of type 'char *'"},
        Case{"util.get_font_path('Sérif')",
             "ValueError: text not ASCII in method 'get_font_path', argument 1 of type 'char const *'"},
        Case{"util.Tokenizer(None)",
             "ValueError: invalid null reference in method 'new_Tokenizer', argument 1 of type 'char const *'"},
        Case{"util.Log.setReportingLevel(util.LOG_LEVEL__count)",
             "ValueError: no such enumerator in method 'Log_setReportingLevel', argument 1 of type "
             "'util::LogLevel'",
             "util.Log.getReportingLevel()", "2"},
        Case{"p = hwk.ParameterInfo()\np.type = 3",
             "ValueError: no such enumerator in method 'ParameterInfo_type_set', argument 2 of type "
             "'hwk::ParameterType'"}));

// What the modules take as they always did: a null text where a text may
// be missing, a view that is already the viewport's, a query of any
// listener, an index a getter answers with its default.
TEST_F(ScriptArgumentCheck, WhatNativeCodeTakesStillPasses)
{
    // All of this is one run, and any statement that raises makes the result non-empty. It passes
    // None where a text may be absent and adds a viewport's own view again, once through setView
    // and once at index 5. It passes None to ScrollPane.add and moves inner to z-order 0, which
    // exists where 1 was refused. It clears a delegate and a border with None.
    EXPECT_EQ("", m_script.run("util.CString(None)\n"
                               "util.replace(None, ' ', 'x')\n"
                               "util.get_line_ending(None, None)\n"
                               "view = ui.Viewport(ui.Label('view'))\n"
                               "view.setView(view.getView())\n"
                               "view.add(view.getView(), 5, None)\n"
                               "ui.ScrollPane().add(None, None)\n"
                               "top.setComponentZOrder(inner, 0)\n"
                               "leaf.setUi(None)\n"
                               "leaf.setBorder(None)\n"
                               "hwk.ParameterInfo().setName(None)\n"));
    // These queries answer instead of refusing. Asking whether None is a listener gives False,
    // PropertyList's getString at index 3 gives its default '', and getSubElement(5) of an empty
    // popup gives None. eval prints them together as one tuple.
    EXPECT_EQ("(False, False, '', None)",
              m_script.eval("top.isReferenceListener(None), ui.TextField('t', 1).isActionListener(None), "
                            "util.PropertyList().getString('name', '', 3), ui.PopupMenu().getSubElement(5)"));
}

}
