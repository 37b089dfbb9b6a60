/*
 * Tests the Python bindings of a generic hardware controller and of the meter controller that
 * wraps it, as a description's scripts reach them. The fixture binds both as script globals over
 * one recording controller. Each test runs script text, where run yields "" on success or "Type:
 * text" on an error and eval yields the value's repr or "raised " plus the error. It then inspects
 * the calls the recording controller kept. Parameterized suites cover how script values pick a C++
 * variant, the byte sizes that properties write, and the contract checks that refuse a call before
 * it reaches the controller.
 */
#include "modules.h"

#include "support/recordingcontroller.h"
#include "support/script.h"
#include "util/python/scriptglobal.h"
#include "util/ref.h"
#include "zntl/zintelconstants.h"
#include "zntl/zintelcontroller.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace {

using qorvtest::RecordingController;

// The view's controllers as a description's scripts get them: the generic
// one and the meter's, bound as non-owning globals over a recording
// controller.
class ScriptController : public testing::Test {
protected:
    // Any failed ASSERT here ends the test before its body runs, so no test runs against a
    // half-bound script.
    void SetUp() override
    {
        ASSERT_TRUE(m_started);
        ASSERT_EQ("", m_script.run("import _hwk, _zntl, qorv.hwk, qorv.zntl\n"
                                   "from qorv.util import release\n"
                                   "from qorv.ui import ChangeListener\n"));
        // The type names must match the wrapper's pointer types, or binding fails and the test
        // stops.
        ASSERT_TRUE(util::bind_script_global(m_script.getNamespace(), "generic", "_p_hwk__Controller", m_generic.get()));
        ASSERT_TRUE(util::bind_script_global(m_script.getNamespace(), "controller", "_p_zntl__ZintelController",
                                             m_meter.get()));
        // Whatever binding and building the meter controller recorded is dropped, so each test
        // counts only the calls its own script makes.
        m_generic->calls.clear();
    }

    // Removes the script's names for the two controllers while the objects still live, since
    // members are destroyed only after TearDown returns.
    void TearDown() override { EXPECT_EQ("", m_script.run("del generic, controller")); }

    // The last call the generic controller recorded.
    const RecordingController::Call& lastCall() const { return m_generic->calls.back(); }

    // Members initialize in declaration order, so the scripting modules start before the script
    // object is built. The meter controller must come after the generic one whose pointer it
    // takes.
    const bool m_started = scripting::startModules();
    util::Ref<RecordingController> m_generic = util::adopt(new RecordingController);
    // The meter controller holds a reference on the controller it wraps, which is why the generic
    // one's count starts at 2 in the reference test.
    util::Ref<zntl::ZintelController> m_meter = util::adopt(new zntl::ZintelController(m_generic.get(), "zintel"));
    qorvtest::Script m_script;
};

// One row of the parameter suite: the Python literal that is spliced into the call and the double
// the controller must record.
struct ParameterCase {
    const char* value;  // the script's argument
    double expected;    // what reaches the controller
};

// Lets gtest show a failing row by its script literal rather than by raw bytes.
void PrintTo(const ParameterCase& c, std::ostream* out)
{
    *out << c.value;
}

class ScriptControllerParameter : public ScriptController, public testing::WithParamInterface<ParameterCase> {
};

// Integer, then floating-point, then boolean variant: a Python bool is an
// int and takes the integer variant.
TEST_P(ScriptControllerParameter, SetParameterValueTakesTheFittingVariant)
{
    // For the row "True" this runs generic.setParameterValue(2, True).
    ASSERT_EQ("", m_script.run(std::string("generic.setParameterValue(2, ") + GetParam().value + ")"));
    ASSERT_EQ(1u, m_generic->calls.size());
    EXPECT_EQ(RecordingController::SET_PARAMETER, lastCall().kind);
    EXPECT_EQ(2u, lastCall().id);
    // An exact double comparison holds because every expected value (3, 1, 0, 2.5, -7) is exactly
    // representable.
    EXPECT_EQ(GetParam().expected, lastCall().value);
}

INSTANTIATE_TEST_SUITE_P(Values, ScriptControllerParameter,
                         testing::Values(ParameterCase{"3", 3.0}, ParameterCase{"True", 1.0},
                                         ParameterCase{"False", 0.0}, ParameterCase{"2.5", 2.5},
                                         ParameterCase{"-7", -7.0}));

// One row of the property suite. The expected field points at a constant whose object bytes the
// recorded write must match.
struct PropertyCase {
    const char* value;          // the script's argument
    unsigned nBytes;            // the size written
    const void* expected;       // the bytes written
};

void PrintTo(const PropertyCase& c, std::ostream* out)
{
    *out << c.value;
}

class ScriptControllerProperty : public ScriptController, public testing::WithParamInterface<PropertyCase> {
};

// These named constants give the property rows an address to compare against. The sizes 4 and 8 in
// the rows assume a four-byte int and an eight-byte double.
const int INT_ONE = 1;
const int INT_MINUS_TWO = -2;
const double DOUBLE_ONE = 1.0;
const double DOUBLE_HALF = 0.5;

// The variant decides the size of what is written: a bool writes the int's
// four bytes, not one.
TEST_P(ScriptControllerProperty, SetPropertyValueWritesTheVariantsSize)
{
    ASSERT_EQ("", m_script.run(std::string("generic.setPropertyValue(7, ") + GetParam().value + ")"));
    ASSERT_EQ(1u, m_generic->calls.size());
    EXPECT_EQ(RecordingController::SET_PROPERTY, lastCall().kind);
    EXPECT_EQ(7u, lastCall().id);
    // This is an ASSERT so that a size mismatch stops the test before memcmp reads nBytes from
    // both sides.
    ASSERT_EQ(GetParam().nBytes, lastCall().nBytes);
    EXPECT_EQ(0, std::memcmp(GetParam().expected, lastCall().bytes.data(), GetParam().nBytes));
}

// "True" and "1" both expect INT_ONE's four bytes, and "1.0" expects DOUBLE_ONE's eight, so 1 and
// 1.0 differ only in the variant chosen.
INSTANTIATE_TEST_SUITE_P(Values, ScriptControllerProperty,
                         testing::Values(PropertyCase{"1", 4, &INT_ONE}, PropertyCase{"True", 4, &INT_ONE},
                                         PropertyCase{"-2", 4, &INT_MINUS_TWO}, PropertyCase{"1.0", 8, &DOUBLE_ONE},
                                         PropertyCase{"0.5", 8, &DOUBLE_HALF}));

// Each refusal happens in argument conversion, so the recording controller sees nothing.
TEST_F(ScriptController, RowsRefuseWhatFitsNoVariant)
{
    // The flat wrapper is called with generic as its first argument and the id 7, but the default
    // value is missing: two arguments where three are expected.
    EXPECT_EQ("TypeError: Controller_getPropertyValueAsDouble expected 3 arguments, got 2",
              m_script.run("_hwk.Controller_getPropertyValueAsDouble(generic, 7)"));
    // A string fits none of the three overloads, so the wrapper lists every prototype it tried.
    EXPECT_EQ("NotImplementedError: Wrong number of arguments for overloaded function 'Controller_setParameterValue'.\n"
              "  Possible C/C++ prototypes are:\n"
              "    hwk::Controller::setParameterValue(unsigned int,double)\n"
              "    hwk::Controller::setParameterValue(unsigned int,bool)\n"
              "    hwk::Controller::setParameterValue(unsigned int,int)\n",
              m_script.run("generic.setParameterValue(2, 'a')"));
    // A negative id cannot convert to unsigned int and is reported as an overflow, not a type
    // error.
    EXPECT_EQ("OverflowError: in method 'Controller_getParameterValueAsInt', argument 2 of type 'unsigned int'",
              m_script.run("generic.getParameterValueAsInt(-1)"));
    // The raw property calls take pointer objects only, not buffers.
    EXPECT_EQ("TypeError: in method 'Controller_getPropertyValue', argument 3 of type 'void *'",
              m_script.run("generic.getPropertyValue(7, bytearray(8), None)"));
    // None of the four refused calls recorded anything.
    EXPECT_TRUE(m_generic->calls.empty());
}

TEST_F(ScriptController, TypedReadsGiveThePythonTypes)
{
    // Values are seeded straight on the recording controller, so only the script's reads are
    // tested here.
    m_generic->parameters[1] = 2.5;
    m_generic->setProperty(4, 7);
    m_generic->setProperty(5, 0.25);
    m_generic->setProperty(6, true);
    // The stored 2.5 reads as 3 through the integer getter, True through the boolean one and 2.5
    // through the double one.
    EXPECT_EQ("(3, True, 2.5)", m_script.eval("generic.getParameterValueAsInt(1), "
                                             "generic.getParameterValueAsBoolean(1), "
                                             "generic.getParameterValueAsDouble(1)"));
    // Property 9 was never set, so both of its reads return the default argument given, -1 and
    // 1.5.
    EXPECT_EQ("(7, 0.25, True, -1, 1.5)",
              m_script.eval("generic.getPropertyValueAsInt(4, 0), generic.getPropertyValueAsDouble(5, 0.0), "
                            "generic.getPropertyValueAsBoolean(6, False), generic.getPropertyValueAsInt(9, -1), "
                            "generic.getPropertyValueAsDouble(9, 1.5)"));
}

// A script listener on either controller hears the generic one's changes,
// whose source (a bare pointer) is the generic controller.
TEST_F(ScriptController, ScriptListenersHearParameterChanges)
{
    // The listener records its own name and the event source converted to an integer address, so
    // that address can be compared with the C++ pointer.
    ASSERT_EQ("", m_script.run("heard = []\n"
                               "class Listener(ChangeListener):\n"
                               "    def stateChanged(self, event):\n"
                               "        heard.append((self.name, int(event.getSource())))\n"
                               "first = Listener()\n"
                               "first.name = 'generic'\n"
                               "second = Listener()\n"
                               "second.name = 'meter'\n"
                               "generic.addChangeListener(first)\n"
                               "controller.addChangeListener(second)\n"));
    m_generic->fire();
    // The cast to the base class gives the address of the hwk::Controller subobject, which is the
    // pointer the event carries.
    const std::string source = std::to_string(reinterpret_cast<uintptr_t>(static_cast<hwk::Controller*>(m_generic.get())));
    // Both listeners hear the single fire, in the order they were added.
    EXPECT_EQ("[('generic', " + source + "), ('meter', " + source + ")]", m_script.eval("heard"));
    // After both are removed a second fire adds nothing, so heard keeps its two entries.
    ASSERT_EQ("", m_script.run("generic.removeChangeListener(first)\ncontroller.removeChangeListener(second)\n"));
    m_generic->fire();
    EXPECT_EQ("2", m_script.eval("len(heard)"));
}

// The meter controller reads each reading from the instance again, as a
// float, and hands the enumerations over as ints.
TEST_F(ScriptController, TheMeterControllerReadsAndWritesThroughTheGenericOne)
{
    // Only the left peak and the right clip reading are seeded. Every other reading keeps the
    // recording controller's default.
    m_generic->setProperty(zntl::ZINTEL_PROPERTY_PEAK_LEFT, -6.5);
    m_generic->setProperty(zntl::ZINTEL_PROPERTY_PEAK_CLIP_RIGHT, 0.25);
    m_generic->parameters[zntl::ZINTEL_PARAMETER_UPSAMPLE_RATE] = 3.0;
    // Trace: both left reads give -6.5, and the 0.25 clip reading makes the right channel clipped.
    // The unseeded right peak equals channel 1's loudness and lies below -3e38. The stored 3.0
    // reads back as rate 3, which is UPSAMPLE_RATE_4.
    EXPECT_EQ("(-6.5, -6.5, True, True, 3, True, True)",
              m_script.eval("controller.getPeak(0), controller.getPeakLeft(), controller.isPeakRightClipped(), "
                            "controller.getPeakRight() == controller.getLoudness(1) < -3e38, "
                            "controller.getUpsampleRate(), controller.getUpsampleRate() == _zntl.UPSAMPLE_RATE_4, "
                            "isinstance(controller.getAverageType(), int)"));
    // The reads above may record calls, so the list is cleared to index the three setters from 0.
    m_generic->calls.clear();
    ASSERT_EQ("", m_script.run("controller.setUpsampleRate(_zntl.UPSAMPLE_RATE_2)\n"
                               "controller.setPeakHoldEnabled(True)\n"
                               "controller.resetClipLeft()\n"));
    ASSERT_EQ(3u, m_generic->calls.size());
    // UPSAMPLE_RATE_2 reaches the parameter as 1.0. Enabling peak hold also writes 1.0, to the
    // peak-hold parameter.
    EXPECT_EQ(1.0, m_generic->calls[0].value);
    EXPECT_EQ(1.0, m_generic->calls[1].value);
    EXPECT_EQ(zntl::ZINTEL_PARAMETER_PEAK_HOLD, m_generic->calls[1].id);
    // The clip reset goes out as a property write, not as a parameter.
    EXPECT_EQ(RecordingController::SET_PROPERTY, m_generic->calls[2].kind);
    EXPECT_EQ(zntl::ZINTEL_PROPERTY_RESET_CLIP, m_generic->calls[2].id);
}

// Each enumeration's last enumerator goes through; its count is refused
// (ScriptControllerContract). The instance knows only the upsampling rate.
TEST_F(ScriptController, TheLastEnumeratorsGoThrough)
{
    // count - 1 names each enumeration's last enumerator, the largest value its setter accepts.
    ASSERT_EQ("", m_script.run("controller.setUpsampleRate(_zntl.UPSAMPLE_RATE__count - 1)\n"
                               "controller.setAverageType(_zntl.AVERAGE_TYPE__count - 1)\n"
                               "controller.setKScale(_zntl.KSCALE__count - 1)\n"));
    ASSERT_EQ(1u, m_generic->calls.size());
    EXPECT_EQ(RecordingController::SET_PARAMETER, lastCall().kind);
    EXPECT_EQ(zntl::ZINTEL_PARAMETER_UPSAMPLE_RATE, lastCall().id);
    // For the upsampling rate that last enumerator is UPSAMPLE_RATE_4, recorded as the double 3.0.
    EXPECT_EQ(zntl::UPSAMPLE_RATE_4, lastCall().value);
}

TEST_F(ScriptController, AChannelBelowZeroIsAnOverflow)
{
    // -1 fails to convert to unsigned int before any range check, so the script sees an overflow
    // rather than the IndexError that channel 2 raises.
    EXPECT_EQ("raised OverflowError: in method 'ZintelController_getPeak', argument 2 of type 'unsigned int'",
              m_script.eval("controller.getPeak(-1)"));
}

// Bound globals never own; a meter controller a script makes holds the
// creator's reference and the proxy's, and one on the controller it wraps.
TEST_F(ScriptController, AScriptMadeMeterControllerHoldsItsReferences)
{
    // The two references are the fixture's own and the one the meter controller holds on what it
    // wraps. Binding the global added none.
    ASSERT_EQ(2, m_generic->getRefCount());
    ASSERT_EQ("", m_script.run("made = qorv.zntl.ZintelController(generic, 'zintel')\n"));
    // Only the script-made controller is owned by its proxy. Its count of 2 is the creator's
    // reference plus the proxy's.
    EXPECT_EQ("(False, False, True, 2)", m_script.eval("generic.thisown, controller.thisown, made.thisown, "
                                                      "made.getRefCount()"));
    // The new meter controller holds one more reference on generic, raising it from 2 to 3.
    EXPECT_EQ(3, m_generic->getRefCount());
    // Counted objects of either module are RefCounts to retain and release.
    ASSERT_EQ("", m_script.run("release(made)\n"
                               "del made\n"
                               "from qorv.util import retain\n"
                               "retain(generic)\n"
                               "retain(controller)\n"));
    // Releasing and deleting made removes both of its references, and it drops its hold on
    // generic, which returns generic to 2. retain(generic) then brings it back to 3.
    EXPECT_EQ(3, m_generic->getRefCount());
    EXPECT_EQ(2, m_meter->getRefCount());
    // Each release undoes the matching retain, returning both counts to their fixture values.
    ASSERT_EQ("", m_script.run("release(generic)\nrelease(controller)\n"));
    EXPECT_EQ(2, m_generic->getRefCount());
    EXPECT_EQ(1, m_meter->getRefCount());
}

// The plug-in's identity through its statics; the version is an owned copy.
TEST_F(ScriptController, ThePluginsIdentityComesFromItsStatics)
{
    // The version is returned by value, so the proxy owns its copy.
    EXPECT_EQ("(1, 4, 3, True)", m_script.eval("(lambda v: (v.major, v.minor, v.build, v.thisown))"
                                               "(qorv.zntl.ZintelPlugin.getVersion())"));
    // The plug-in's statics are called as flat module functions with no instance. Only a non-empty
    // result is checked for the name.
    EXPECT_EQ("(6, 3, 11, True)",
              m_script.eval("_zntl.ZintelPlugin_getMaxChannelCount(), _zntl.ZintelPlugin_getParameterCount(), "
                            "_zntl.ZintelPlugin_getPropertyCount(), _zntl.ZintelPlugin_getName() != ''"));
}

// Level-meter models built with defaults: 0, 1 and level 0.
TEST_F(ScriptController, AModelsDefaultsFillTheMissingArguments)
{
    EXPECT_EQ("(-60.0, 0.0, 0.0)", m_script.eval("(lambda m: (m.getMinLevel(), m.getMaxLevel(), m.getLevel()))"
                                                 "(qorv.zntl.LevelMeterModel(-60.0, 0.0))"));
    // The default level 0.0 lies inside -60 to 0 and inside 0 to 1, so both constructions pass the
    // range check that rejects LevelMeterModel(1.0) below.
    EXPECT_EQ("(0.0, 1.0, 0.0)", m_script.eval("(lambda m: (m.getMinLevel(), m.getMaxLevel(), m.getLevel()))"
                                               "(qorv.zntl.LevelMeterModel())"));
}

struct ContractCase {
    const char* statement;
    const char* error;  // what the script gets, as "Type: text"
};

// Names a failing contract row by its script statement.
void PrintTo(const ContractCase& c, std::ostream* out)
{
    *out << c.statement;
}

// Each row is a single statement plus the exact error the script must get back from run.
class ScriptControllerContract : public ScriptController, public testing::WithParamInterface<ContractCase> {
};

// A script's call that would break a meter contract raises before anything
// reaches the instance, and the script goes on.
TEST_P(ScriptControllerContract, RaisesBeforeAnythingHappens)
{
    // follower is deliberately never registered, so the rows that remove it hit the not-registered
    // check on each controller.
    ASSERT_EQ("", m_script.run("class Follower(ChangeListener):\n"
                               "    def stateChanged(self, event):\n"
                               "        pass\n"
                               "follower = Follower()\n"));
    // The row's statement runs on the same interpreter as the setup. An empty result would mean
    // the call was not refused.
    EXPECT_EQ(GetParam().error, m_script.run(GetParam().statement));
    // No row may leave any recorded call, including rows whose conversion succeeded before the
    // check refused them.
    EXPECT_TRUE(m_generic->calls.empty());
}

// Traces of the rows: only channels 0 and 1 exist, so 2 and 7 are out of range. 4 is the
// upsampling count, one past UPSAMPLE_RATE_4. LevelMeterModel(1.0) gets the default maximum 1 and
// level 0, and level 0 lies outside 1 to 1. With a minimum of 2.0 the minimum exceeds the default
// maximum of 1. The flat call with (-60, -10) fails on level 0, outside -60 to -10, and names
// argument 2. A NaN level or a NaN minimum fails its comparison and is refused.
INSTANTIATE_TEST_SUITE_P(
    Meter, ScriptControllerContract,
    testing::Values(
        ContractCase{"controller.getPeak(2)",
                     "IndexError: index out of range in method 'ZintelController_getPeak', argument 2 of type "
                     "'unsigned int'"},
        ContractCase{"controller.resetPeakHold(7)",
                     "IndexError: index out of range in method 'ZintelController_resetPeakHold', argument 2 of type "
                     "'unsigned int'"},
        ContractCase{"controller.addChangeListener(None)",
                     "ValueError: invalid null reference in method 'ZintelController_addChangeListener', argument 2 "
                     "of type 'ui::ChangeListener *'"},
        ContractCase{"controller.removeChangeListener(None)",
                     "ValueError: invalid null reference in method 'ZintelController_removeChangeListener', argument "
                     "2 of type 'ui::ChangeListener const *'"},
        ContractCase{"controller.removeChangeListener(follower)",
                     "ValueError: listener not registered in method 'ZintelController_removeChangeListener', "
                     "argument 2 of type 'ui::ChangeListener const *'"},
        ContractCase{"generic.removeChangeListener(follower)",
                     "ValueError: listener not registered in method 'Controller_removeChangeListener', argument 2 of "
                     "type 'ui::ChangeListener const *'"},
        ContractCase{"controller.setUpsampleRate(4)",
                     "ValueError: no such enumerator in method 'ZintelController_setUpsampleRate', argument 2 of "
                     "type 'zntl::UpsampleRate'"},
        ContractCase{"controller.setAverageType(_zntl.AVERAGE_TYPE__count)",
                     "ValueError: no such enumerator in method 'ZintelController_setAverageType', argument 2 of "
                     "type 'zntl::AverageType'"},
        ContractCase{"controller.setKScale(_zntl.KSCALE__count)",
                     "ValueError: no such enumerator in method 'ZintelController_setKScale', argument 2 of type "
                     "'zntl::KScale'"},
        ContractCase{"qorv.zntl.ZintelController(None, 'zintel')",
                     "ValueError: invalid null reference in method 'new_ZintelController', argument 1 of type "
                     "'hwk::Controller *'"},
        // The proxy passes the constructor's defaults on; the row itself
        // names the argument a refusal is about among those it was given.
        ContractCase{"qorv.zntl.LevelMeterModel(1.0)",
                     "ValueError: level outside the range in method 'new_LevelMeterModel', argument 3 of type "
                     "'float'"},
        ContractCase{"_zntl.new_LevelMeterModel(1.0)",
                     "ValueError: level outside the range in method 'new_LevelMeterModel', argument 1 of type "
                     "'float'"},
        ContractCase{"qorv.zntl.LevelMeterModel(2.0)",
                     "ValueError: minimum above the maximum in method 'new_LevelMeterModel', argument 1 of type "
                     "'float'"},
        ContractCase{"qorv.zntl.LevelMeterModel(-60.0, -70.0)",
                     "ValueError: minimum above the maximum in method 'new_LevelMeterModel', argument 1 of type "
                     "'float'"},
        ContractCase{"_zntl.new_LevelMeterModel(-60.0, -10.0)",
                     "ValueError: level outside the range in method 'new_LevelMeterModel', argument 2 of type "
                     "'float'"},
        ContractCase{"qorv.zntl.LevelMeterModel(-60.0, 0.0, float('nan'))",
                     "ValueError: level outside the range in method 'new_LevelMeterModel', argument 3 of type "
                     "'float'"},
        ContractCase{"qorv.zntl.LevelMeterModel(-60.0, 0.0).setMinLevel(1.0)",
                     "ValueError: minimum above the maximum in method 'LevelMeterModel_setMinLevel', argument 2 of "
                     "type 'float'"},
        ContractCase{"qorv.zntl.LevelMeter().setMinLevel(float('nan'))",
                     "ValueError: minimum above the maximum in method 'LevelMeter_setMinLevel', argument 2 of type "
                     "'float'"}));
}
