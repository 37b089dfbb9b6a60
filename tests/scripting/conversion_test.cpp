#include "modules.h"

#include "support/script.h"

#include <gtest/gtest.h>

#include <string>

namespace {

struct Case {
    const char* expression;
    const char* expected;  // str() of the value, or "raised " and the error
};

void PrintTo(const Case& c, std::ostream* out)
{
    *out << c.expression;
}

// The objects the cases work on, made by a script as a description would:
// with the proxy modules imported, which give the flat rows' objects their
// destructors.
const char* const SETUP = "import _util, _ui, _hwk, _zntl, qorv.zntl\n"
                          "meter = _zntl.new_LevelMeter()\n"
                          "model = _zntl.new_LevelMeterModel(-60.0, 0.0)\n"
                          "look = _zntl.new_LevelMeterUi()\n"
                          "size = _ui.new_Dimension()\n"
                          "properties = _util.new_PropertyList()\n";

class ScriptConversion : public testing::TestWithParam<Case> {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_started);
        ASSERT_EQ("", m_script.run(SETUP));
    }

    // The interpreter runs before the script's namespace is made.
    const bool m_started = scripting::startModules();
    qorvtest::Script m_script;
};

TEST_P(ScriptConversion, ConvertsOrRefusesWithTheRowsText)
{
    EXPECT_EQ(GetParam().expected, m_script.eval(GetParam().expression));
}

INSTANTIATE_TEST_SUITE_P(
    Arguments, ScriptConversion,
    testing::Values(
        // Unsigned parameters refuse negative values.
        Case{"_util.IndexMap_releaseIndex(_util.new_IndexMap(2), -1)",
             "raised OverflowError: in method 'IndexMap_releaseIndex', argument 2 of type 'unsigned int'"},
        // bool takes any int, big ones too, and nothing else.
        Case{"(_zntl.LevelMeterModel_setTicksEnabled(model, 2), _zntl.LevelMeterModel_areTicksEnabled(model))",
             "(None, True)"},
        Case{"(_zntl.LevelMeterModel_setTicksEnabled(model, 2**70), _zntl.LevelMeterModel_areTicksEnabled(model))",
             "(None, True)"},
        Case{"(_zntl.LevelMeterModel_setTicksEnabled(model, 0), _zntl.LevelMeterModel_areTicksEnabled(model))",
             "(None, False)"},
        Case{"_zntl.LevelMeterModel_setTicksEnabled(model, 2.5)",
             "raised TypeError: in method 'LevelMeterModel_setTicksEnabled', argument 2 of type 'bool'"},
        Case{"_zntl.LevelMeterModel_setTicksEnabled(model, 'x')",
             "raised TypeError: in method 'LevelMeterModel_setTicksEnabled', argument 2 of type 'bool'"},
        Case{"_zntl.LevelMeterModel_setTicksEnabled(model, None)",
             "raised TypeError: in method 'LevelMeterModel_setTicksEnabled', argument 2 of type 'bool'"},
        // float refuses what a float cannot hold, but lets NaN through.
        Case{"_zntl.LevelMeter_setLevel(meter, 1e39)",
             "raised OverflowError: in method 'LevelMeter_setLevel', argument 2 of type 'float'"},
        Case{"(_zntl.LevelMeterModel_setLevel(model, float('nan')), _zntl.LevelMeterModel_getLevel(model))",
             "(None, nan)"},
        // The infinities lie beyond the largest float; the largest itself
        // passes, and double takes them.
        Case{"_zntl.LevelMeterModel_setAmberLevel(model, float('inf'))",
             "raised OverflowError: in method 'LevelMeterModel_setAmberLevel', argument 2 of type 'float'"},
        Case{"_zntl.LevelMeter_setLevel(meter, float('-inf'))",
             "raised OverflowError: in method 'LevelMeter_setLevel', argument 2 of type 'float'"},
        Case{"(_zntl.LevelMeterModel_setAmberLevel(model, -3.4028234663852886e38), "
             "_zntl.LevelMeterModel_getAmberLevel(model))",
             "(None, -3.4028234663852886e+38)"},
        Case{"_ui.Dimension_width_set(size, float('-inf')) or _ui.Dimension_width_get(size)", "-inf"},
        Case{"(_zntl.LevelMeterModel_setLevel(model, -6), _zntl.LevelMeterModel_getLevel(model))", "(None, -6.0)"},
        // char: one character, none (0), or an int in its range.
        Case{"_util.is_whitespace(' '), _util.is_whitespace(''), _util.is_whitespace(9), _util.is_whitespace('x')",
             "(True, False, True, False)"},
        Case{"_util.is_whitespace('ab')", "raised TypeError: in method 'is_whitespace', argument 1 of type 'char'"},
        Case{"_util.is_whitespace(300)", "raised OverflowError: in method 'is_whitespace', argument 1 of type 'char'"},
        // References refuse None; pointers take it as null.
        Case{"_zntl.LevelMeterUi_paint(look, None, meter)",
             "raised ValueError: invalid null reference in method 'LevelMeterUi_paint', argument 2 of type "
             "'ui::Graphics &'"},
        Case{"_zntl.LevelMeter_setLedMaskImage(meter, None)", "None"},
        Case{"_zntl.LevelMeter_setModel(meter, size)",
             "raised TypeError: in method 'LevelMeter_setModel', argument 2 of type 'zntl::LevelMeterModel *'"},
        // The interpreter's own count error.
        Case{"_zntl.LevelMeter_setLevel(meter)",
             "raised TypeError: LevelMeter_setLevel expected 2 arguments, got 1"},
        // Results: heap strings are handed over as str, enumerations as int.
        Case{"_util.trim('  a b  '), _util.get_path_part('/x/y.xml')", "('a b', '/x/')"},
        // append frees its first string: it gets a heap copy of the script's.
        Case{"_util.append('ab', 'cd'), _util.append_w('\\u00e9', 'w')", "('abcd', '\u00e9w')"},
        Case{"_zntl.LevelMeter_getTickAlignment(meter) in range(_ui.ALIGN_VERTICAL__count)", "True"},
        // One row holds a key event's character and a key code's: the proxy
        // serves an event and the class.
        Case{"qorv.ui.KeyEvent(None, _ui.KEY_EVENT_TYPE_TYPED, 0.0, 0, 0, 'x').getKeyChar(), "
             "qorv.ui.KeyEvent.getKeyChar(0, _ui.EVENT_MODIFIER_SHIFT), _ui.KeyEvent_getKeyChar(0, 0)",
             "('x', 'A', 'a')"}));

// Overloaded rows try integer variants, then floating-point ones, then
// boolean ones, so a Python bool takes the integer variant.
INSTANTIATE_TEST_SUITE_P(
    Overloads, ScriptConversion,
    testing::Values(
        Case{"_util.PropertyList_setProperty(properties, 'n', 3) or _util.PropertyList_getString(properties, 'n')",
             "3"},
        Case{"_util.PropertyList_setProperty(properties, 'n', True) or _util.PropertyList_getString(properties, 'n')",
             "1"},
        Case{"_util.PropertyList_setProperty(properties, 'n', 2.5) or _util.PropertyList_getString(properties, 'n')",
             "2.500000"},
        Case{"_util.PropertyList_setProperty(properties, 'n', 'a') or _util.PropertyList_getString(properties, 'n')",
             "a"},
        Case{"_ui.Dimension_setSize(size, 3, 2.5) or (_ui.Dimension_width_get(size), _ui.Dimension_height_get(size))", "(3.0, 2.5)"},
        Case{"_ui.Dimension_setSize(size, 'a', 1)",
             "raised NotImplementedError: Wrong number of arguments for overloaded function 'Dimension_setSize'.\n"
             "  Possible C/C++ prototypes are:\n"
             "    ui::Dimension::setSize(int,int)\n"
             "    ui::Dimension::setSize(double,double)\n"},
        Case{"_util.PropertyList_setProperty(properties, 'n', [1])",
             "raised NotImplementedError: Wrong number of arguments for overloaded function "
             "'PropertyList_setProperty'.\n"
             "  Possible C/C++ prototypes are:\n"
             "    util::PropertyList::setProperty(char const *,char const *,unsigned int)\n"
             "    util::PropertyList::setProperty(char const *,char const *)\n"
             "    util::PropertyList::setProperty(char const *,int,unsigned int)\n"
             "    util::PropertyList::setProperty(char const *,int)\n"
             "    util::PropertyList::setProperty(char const *,util::real,unsigned int)\n"
             "    util::PropertyList::setProperty(char const *,util::real)\n"
             "    util::PropertyList::setProperty(char const *,bool,unsigned int)\n"
             "    util::PropertyList::setProperty(char const *,bool)\n"
             "    util::PropertyList::setProperty(char const *,char const **,unsigned int)\n"
             "    util::PropertyList::setProperty(char const *,int const *,unsigned int)\n"
             "    util::PropertyList::setProperty(char const *,util::real const *,unsigned int)\n"
             "    util::PropertyList::setProperty(char const *,bool const *,unsigned int)\n"}));

// cvar: read-only texts, the one writable variable, unknown names.
INSTANTIATE_TEST_SUITE_P(
    Variables, ScriptConversion,
    testing::Values(
        Case{"_ui.cvar.Dimension_MAX_WIDTH, _ui.cvar.Dimension_MAX_HEIGHT", "(1000000.0, 1000000.0)"},
        Case{"_ui.cvar.ComponentSearch_NAMESPACE_SEPARATOR", "."},
        Case{"setattr(_ui.cvar, 'Dimension_MAX_WIDTH', 5.0)",
             "raised AttributeError: Variable Dimension_MAX_WIDTH is read-only."},
        Case{"setattr(_ui.cvar, 'ALIGNMENT', _ui.cvar.ALIGNMENT)", "raised AttributeError: Variable ALIGNMENT is read-only."},
        Case{"str(_ui.cvar.COLOR_MODEL_STORAGE_SIZE).startswith(\"<Swig Object of type 'int *' at 0x\")", "True"},
        Case{"setattr(_ui.cvar, 'COLOR_MODEL_STORAGE_SIZE', _ui.cvar.COLOR_MODEL_STORAGE_SIZE)",
             "raised AttributeError: Variable COLOR_MODEL_STORAGE_SIZE is read-only."},
        Case{"_ui.cvar.NOPE", "raised AttributeError: Unknown C global variable 'NOPE'"},
        Case{"_ui.cvar.UI_TYPE", "raised AttributeError: Unknown C global variable 'UI_TYPE'"},
        Case{"str(_ui.cvar.ALIGNMENT).startswith(\"<Swig Object of type 'enum ui::Alignment *' at 0x\")", "True"},
        Case{"_ui.UI_TYPE_NONE, _ui.UI_TYPE__count, _ui.ACTION_EVENT, _ui.CHANGE_EVENT", "(6, 15, 1, 3)"},
        Case{"_zntl.KSCALE_14, _zntl.UPSAMPLE_RATE_4, _zntl.AVERAGE_TYPE_RMS, _hwk.CATEGORY_ROOM_FX",
             "(2, 3, 2, 6)"},
        Case{"_hwk.ParameterInfo_MAX_NAME_LENGTH, hasattr(_hwk.cvar, 'ParameterInfo_MAX_NAME_LENGTH')",
             "(256, False)"},
        Case{"_util.cvar.INVALID_INDEX", "4294967295"},
        Case{"setattr(_util.cvar, 'INVALID_INDEX', 7) or _util.cvar.INVALID_INDEX", "7"},
        Case{"setattr(_util.cvar, 'INVALID_INDEX', 4294967295) or _util.cvar.INVALID_INDEX", "4294967295"}));

}
