// The meter's controller over a recording controller: which parameter or
// property each operation uses, with what size and value, and what it makes
// of the answers.
#include "ui/event.h"
#include "support/recordingcontroller.h"
#include "util/ref.h"
#include "zntl/zintelconstants.h"
#include "zntl/zintelcontroller.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <functional>
#include <limits>
#include <vector>

using qorvtest::RecordingController;
using zntl::ZintelController;
using Meter = zntl::ZintelController;

namespace {

// Tests the meter's controller, which wraps a generic controller and turns each of its operations
// into calls on that controller's parameters and properties. The generic controller here is a
// RecordingController: it answers from the parameter and property values a test stores in it, and
// it records each call's kind, id, size and value so a test can check the traffic. Each test gets
// a fresh pair from the fixture. The meter controller holds a reference to the generic one and
// passes its change events on to its own listeners. Beyond the call table, the tests cover
// readings narrowed to float, the value for a missing reading, choices that call nothing, listener
// bookkeeping and the channel contract. NO_READING is what a reading getter returns when the
// generic controller holds no value for its property; a test below checks that it equals minus the
// largest float.
const float NO_READING = -3.4028234663852886e38f;
// A setter's result in the table below.
const double NONE = std::numeric_limits<double>::quiet_NaN();

class ZintelControllerTest : public ::testing::Test {
protected:
    // adopt takes over the reference that new creates, so the test's Ref and the meter's own hold
    // are the only references; the refcount test relies on this and expects 2.
    ZintelControllerTest()
        : m_generic(util::adopt(new RecordingController))
        , m_meter(util::adopt(new ZintelController(m_generic.get(), "com.example.meter")))
    {
    }

    util::Ref<RecordingController> m_generic;
    util::Ref<ZintelController> m_meter;
};

TEST_F(ZintelControllerTest, EachOperationUsesItsParameterOrProperty)
{
    // Every reading property answers a value of its own.
    for (unsigned id = zntl::ZINTEL_PROPERTY_LOUDNESS_LEFT; id < zntl::ZINTEL_PROPERTY__count; ++id) {
        // Each reading property answers -1.5 times its id, so its result names the property it
        // came from: the left peak hold, id 6, gives -9.0, and the right peak, id 10, gives -15.0.
        // The reset ids also get a value, which no getter reads.
        m_generic->setProperty<double>(id, -1.5 * id);
    }
    // Peak Hold is left at 0, so isPeakHoldEnabled returns 0. An upsample parameter of 2.0 is
    // index 2 of the factors, which is UPSAMPLE_RATE_3.
    m_generic->parameters[zntl::ZINTEL_PARAMETER_MINIMIZE] = 1.0;
    m_generic->parameters[zntl::ZINTEL_PARAMETER_UPSAMPLE_RATE] = 2.0;
    const RecordingController::Kind GET_PARAMETER = RecordingController::GET_PARAMETER;
    const RecordingController::Kind SET_PARAMETER = RecordingController::SET_PARAMETER;
    const RecordingController::Kind GET_PROPERTY = RecordingController::GET_PROPERTY;
    const RecordingController::Kind SET_PROPERTY = RecordingController::SET_PROPERTY;
    // The result of a getter (readings, booleans and enumerations as doubles),
    // and the call it made: parameter writes carry their value, property
    // reads their buffer's size, property writes their bytes as an int.
    const struct {
        const char* operation;
        std::function<double(Meter&)> call;
        double result;
        RecordingController::Kind kind;
        unsigned id;
        // Eight bytes for a property read of a double, four for a reset write, and zero for
        // parameter calls, which carry no buffer.
        unsigned nBytes;
        // For parameter writes, this is the value sent. setUpsampleRate(UPSAMPLE_RATE_4) sends 3,
        // the enum's index, not the factor. For property writes, it is the channel, written as an
        // int.
        double value;
    } cases[] = {
        {"isMinimized", [](Meter& m) { return m.isMinimized(); }, 1, GET_PARAMETER, 0, 0, 0},
        {"setMinimized(true)", [](Meter& m) { return m.setMinimized(true), NONE; }, NONE, SET_PARAMETER, 0, 0, 1},
        {"setMinimized(false)", [](Meter& m) { return m.setMinimized(false), NONE; }, NONE, SET_PARAMETER, 0, 0, 0},
        {"isPeakHoldEnabled", [](Meter& m) { return m.isPeakHoldEnabled(); }, 0, GET_PARAMETER, 1, 0, 0},
        {"setPeakHoldEnabled", [](Meter& m) { return m.setPeakHoldEnabled(true), NONE; }, NONE, SET_PARAMETER, 1, 0, 1},
        {"getUpsampleRate", [](Meter& m) { return m.getUpsampleRate(); }, zntl::UPSAMPLE_RATE_3, GET_PARAMETER, 2, 0,
         0},
        {"setUpsampleRate", [](Meter& m) { return m.setUpsampleRate(zntl::UPSAMPLE_RATE_4), NONE; }, NONE,
         SET_PARAMETER, 2, 0, 3},
        {"getLoudness(0)", [](Meter& m) { return m.getLoudness(0); }, -3.0, GET_PROPERTY, 2, 8, 0},
        {"getLoudness(1)", [](Meter& m) { return m.getLoudness(1); }, -4.5, GET_PROPERTY, 3, 8, 0},
        {"getLoudnessLeft", [](Meter& m) { return m.getLoudnessLeft(); }, -3.0, GET_PROPERTY, 2, 8, 0},
        {"getLoudnessRight", [](Meter& m) { return m.getLoudnessRight(); }, -4.5, GET_PROPERTY, 3, 8, 0},
        {"getPeakClip(0)", [](Meter& m) { return m.getPeakClip(0); }, -6.0, GET_PROPERTY, 4, 8, 0},
        {"getPeakClip(1)", [](Meter& m) { return m.getPeakClip(1); }, -7.5, GET_PROPERTY, 5, 8, 0},
        {"getPeakClipLeft", [](Meter& m) { return m.getPeakClipLeft(); }, -6.0, GET_PROPERTY, 4, 8, 0},
        {"getPeakClipRight", [](Meter& m) { return m.getPeakClipRight(); }, -7.5, GET_PROPERTY, 5, 8, 0},
        {"getPeakHold(0)", [](Meter& m) { return m.getPeakHold(0); }, -9.0, GET_PROPERTY, 6, 8, 0},
        {"getPeakHold(1)", [](Meter& m) { return m.getPeakHold(1); }, -12.0, GET_PROPERTY, 8, 8, 0},
        {"getPeakHoldLeft", [](Meter& m) { return m.getPeakHoldLeft(); }, -9.0, GET_PROPERTY, 6, 8, 0},
        {"getPeakHoldRight", [](Meter& m) { return m.getPeakHoldRight(); }, -12.0, GET_PROPERTY, 8, 8, 0},
        {"getPeak(0)", [](Meter& m) { return m.getPeak(0); }, -13.5, GET_PROPERTY, 9, 8, 0},
        {"getPeak(1)", [](Meter& m) { return m.getPeak(1); }, -15.0, GET_PROPERTY, 10, 8, 0},
        {"getPeakLeft", [](Meter& m) { return m.getPeakLeft(); }, -13.5, GET_PROPERTY, 9, 8, 0},
        {"getPeakRight", [](Meter& m) { return m.getPeakRight(); }, -15.0, GET_PROPERTY, 10, 8, 0},
        {"isPeakClipped(0)", [](Meter& m) { return m.isPeakClipped(0); }, 0, GET_PROPERTY, 4, 8, 0},
        {"isPeakClipped(1)", [](Meter& m) { return m.isPeakClipped(1); }, 0, GET_PROPERTY, 5, 8, 0},
        {"isPeakLeftClipped", [](Meter& m) { return m.isPeakLeftClipped(); }, 0, GET_PROPERTY, 4, 8, 0},
        {"isPeakRightClipped", [](Meter& m) { return m.isPeakRightClipped(); }, 0, GET_PROPERTY, 5, 8, 0},
        {"resetClip(0)", [](Meter& m) { return m.resetClip(0), NONE; }, NONE, SET_PROPERTY, 1, 4, 0},
        {"resetClip(1)", [](Meter& m) { return m.resetClip(1), NONE; }, NONE, SET_PROPERTY, 1, 4, 1},
        {"resetClipLeft", [](Meter& m) { return m.resetClipLeft(), NONE; }, NONE, SET_PROPERTY, 1, 4, 0},
        {"resetClipRight", [](Meter& m) { return m.resetClipRight(), NONE; }, NONE, SET_PROPERTY, 1, 4, 1},
        {"resetPeakHold(0)", [](Meter& m) { return m.resetPeakHold(0), NONE; }, NONE, SET_PROPERTY, 7, 4, 0},
        {"resetPeakHold(1)", [](Meter& m) { return m.resetPeakHold(1), NONE; }, NONE, SET_PROPERTY, 7, 4, 1},
        {"resetPeakHoldLeft", [](Meter& m) { return m.resetPeakHoldLeft(), NONE; }, NONE, SET_PROPERTY, 7, 4, 0},
        {"resetPeakHoldRight", [](Meter& m) { return m.resetPeakHoldRight(), NONE; }, NONE, SET_PROPERTY, 7, 4, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.operation);
        // Only the calls of the current case are left in the record, so the single-call check
        // below holds per operation.
        m_generic->calls.clear();
        const double result = c.call(*m_meter);
        if (std::isnan(c.result)) {
            EXPECT_TRUE(std::isnan(result));
        } else {
            EXPECT_EQ(c.result, result);
        }
        // The isPeakClipped rows also make exactly one call: they read the clip property, get -6.0
        // or -7.5, and report 0 because both are below full scale.
        ASSERT_EQ(1u, m_generic->calls.size());
        const RecordingController::Call& made = m_generic->calls[0];
        EXPECT_EQ(c.kind, made.kind);
        EXPECT_EQ(c.id, made.id);
        EXPECT_EQ(c.nBytes, made.nBytes);
        if (c.kind == SET_PARAMETER) {
            EXPECT_EQ(c.value, made.value);
        }
        if (c.kind == SET_PROPERTY) {
            // Starts at -1 so that a copy that fails to fill the int cannot pass for channel 0.
            int written = -1;
            ASSERT_EQ(sizeof written, made.bytes.size());
            memcpy(&written, made.bytes.data(), sizeof written);
            EXPECT_EQ(static_cast<int>(c.value), written);
        }
    }
}

// The setters here are ignored and the getters are fixed at K-14, RMS and pink noise off, without
// touching the generic controller.
TEST_F(ZintelControllerTest, TheMetersFixedChoicesCallNothing)
{
    m_meter->setKScale(zntl::KSCALE_20);
    m_meter->setAverageType(zntl::AVERAGE_TYPE_ITU_FAST);
    m_meter->setPinkNoiseEnabled(1, true);
    m_meter->setPinkNoiseLeftEnabled(true);
    m_meter->setPinkNoiseRightEnabled(true);
    EXPECT_EQ(zntl::KSCALE_14, m_meter->getKScale());
    EXPECT_EQ(zntl::AVERAGE_TYPE_RMS, m_meter->getAverageType());
    EXPECT_FALSE(m_meter->isPinkNoiseEnabled(0));
    EXPECT_FALSE(m_meter->isPinkNoiseEnabled(1));
    EXPECT_FALSE(m_meter->isPinkNoiseLeftEnabled());
    EXPECT_FALSE(m_meter->isPinkNoiseRightEnabled());
    EXPECT_TRUE(m_generic->calls.empty());
}

// The getter rounds the stored parameter to the nearest index and maps any index outside 0 to 3 to
// the first factor. So 1.49 gives index 1, 1.5 gives index 2, and 3.6 rounds to 4 and falls back
// to UPSAMPLE_RATE_1. Both -0.4 and -2.0 also give the first factor.
TEST_F(ZintelControllerTest, UpsampleRateOutsideTheFactorsIsTheFirst)
{
    const struct {
        double parameter;
        zntl::UpsampleRate rate;
    } cases[] = {
        {0.0, zntl::UPSAMPLE_RATE_1}, {1.49, zntl::UPSAMPLE_RATE_2}, {1.5, zntl::UPSAMPLE_RATE_3},
        {3.4, zntl::UPSAMPLE_RATE_4}, {3.6, zntl::UPSAMPLE_RATE_1}, {-2.0, zntl::UPSAMPLE_RATE_1},
        {-0.4, zntl::UPSAMPLE_RATE_1},
    };
    for (const auto& c : cases) {
        m_generic->parameters[zntl::ZINTEL_PARAMETER_UPSAMPLE_RATE] = c.parameter;
        EXPECT_EQ(c.rate, m_meter->getUpsampleRate()) << c.parameter;
    }
}

TEST_F(ZintelControllerTest, ClippedFromFullScaleOn)
{
    const struct {
        double reading;
        bool clipped;
    } cases[] = {
        // A reading too small for a float narrows to -0, which is full scale.
        {0.0, true}, {-0.01, false}, {3.0, true}, {-1e-50, true}, {-1e-6, false},
    };
    for (const auto& c : cases) {
        // Both sides get the same reading, so the channel-0 call and the right-hand call are
        // checked against one value.
        m_generic->setProperty<double>(zntl::ZINTEL_PROPERTY_PEAK_CLIP_LEFT, c.reading);
        m_generic->setProperty<double>(zntl::ZINTEL_PROPERTY_PEAK_CLIP_RIGHT, c.reading);
        EXPECT_EQ(c.clipped, m_meter->isPeakClipped(0)) << c.reading;
        EXPECT_EQ(c.clipped, m_meter->isPeakRightClipped()) << c.reading;
    }
}

TEST_F(ZintelControllerTest, AMissingReadingIsMinusTheLargestFloatAndNeverClipped)
{
    const std::function<float(Meter&)> readings[] = {
        [](Meter& m) { return m.getLoudness(0); },   [](Meter& m) { return m.getLoudnessRight(); },
        [](Meter& m) { return m.getPeakClip(1); },   [](Meter& m) { return m.getPeakClipLeft(); },
        [](Meter& m) { return m.getPeakHold(0); },   [](Meter& m) { return m.getPeakHoldRight(); },
        [](Meter& m) { return m.getPeak(1); },       [](Meter& m) { return m.getPeakLeft(); },
    };
    // No property values were stored in this test, so every reading getter, for either channel and
    // by index or by side, has nothing to narrow and returns NO_READING.
    for (const auto& read : readings) {
        EXPECT_EQ(NO_READING, read(*m_meter));
    }
    EXPECT_EQ(-std::numeric_limits<float>::max(), NO_READING);
    // A missing clip reading is far below 0 dB, so no side reports a clip.
    EXPECT_FALSE(m_meter->isPeakClipped(0));
    EXPECT_FALSE(m_meter->isPeakLeftClipped());
    EXPECT_FALSE(m_meter->isPeakRightClipped());
}

TEST_F(ZintelControllerTest, ReadingsAreNarrowedToFloat)
{
    m_generic->setProperty<double>(zntl::ZINTEL_PROPERTY_PEAK_LEFT, 0.1);
    // Compared against the float literal, because the double 0.1 cannot survive narrowing
    // unchanged.
    EXPECT_EQ(0.1f, m_meter->getPeakLeft());
    m_generic->setProperty<double>(zntl::ZINTEL_PROPERTY_PEAK_LEFT, -1e300);
    // A double below the float range narrows to minus infinity, which differs from NO_READING.
    EXPECT_EQ(-std::numeric_limits<float>::infinity(), m_meter->getPeakLeft());
}

TEST_F(ZintelControllerTest, HoldsTheGenericControllerUntilItGoes)
{
    // The two references are the fixture's and the meter controller's. Releasing the meter drops
    // its hold, and a controller built without a name takes a hold just the same.
    EXPECT_EQ(2, m_generic->getRefCount());
    m_meter.reset();
    EXPECT_EQ(1, m_generic->getRefCount());
    const util::Ref<ZintelController> unnamed = util::adopt(new ZintelController(m_generic.get(), nullptr));
    EXPECT_EQ(2, m_generic->getRefCount());
}

TEST_F(ZintelControllerTest, ListenersHearTheGenericControllersEvents)
{
    class Source : public ui::ChangeListener {
    public:
        // Records each event's source. The test expects the generic controller as a
        // hwk::Controller pointer, not the meter controller.
        void stateChanged(ui::ChangeEvent& event) override { sources.push_back(event.getSource()); }
        std::vector<void*> sources;
    } listener;
    m_meter->addChangeListener(&listener);
    m_generic->fire();
    m_meter->removeChangeListener(&listener);
    // Fired after removal, so the single recorded source proves the listener was detached.
    m_generic->fire();
    EXPECT_EQ(std::vector<void*>({static_cast<hwk::Controller*>(m_generic.get())}), listener.sources);
}

// Counts the events it hears.
class Counter : public ui::ChangeListener {
public:
    void stateChanged(ui::ChangeEvent&) override { ++heard; }
    int heard = 0;
};

// A view's listeners go with its panel; the generic controller's others stay.
TEST_F(ZintelControllerTest, RemovingItsListenersLeavesOnlyThoseRegisteredElsewhere)
{
    // Registered twice with the meter, twice is still heard once per event. elsewhere is
    // registered with the generic controller directly, so removeChangeListeners leaves it and it
    // hears both events.
    Counter twice, once, elsewhere;
    m_meter->addChangeListener(&twice);
    m_meter->addChangeListener(&once);
    m_meter->addChangeListener(&twice);
    m_generic->addChangeListener(&elsewhere);
    m_generic->fire();
    m_meter->removeChangeListeners();
    m_generic->fire();
    EXPECT_EQ(1, twice.heard);
    EXPECT_EQ(1, once.heard);
    EXPECT_EQ(2, elsewhere.heard);
    // Nothing is left to remove, and a listener can register again.
    m_meter->removeChangeListeners();
    m_meter->addChangeListener(&once);
    m_generic->fire();
    EXPECT_EQ(2, once.heard);
    // The generic controller keeps elsewhere until it is removed here; the meter's bulk removal
    // never touched it.
    m_generic->removeChangeListener(&elsewhere);
}

// A script's clean-up may come after the view's: what the view took out may
// still be removed, once per registration; beyond that, and for a listener
// never registered, removing stays a contract violation.
TEST_F(ZintelControllerTest, AListenerTakenOutWithTheViewMayStillBeRemovedOncePerRegistration)
{
    Counter twice, once, never;
    m_meter->addChangeListener(&twice);
    m_meter->addChangeListener(&once);
    m_meter->addChangeListener(&twice);
    // The bulk removal detaches all three registrations at once, yet each of them may still be
    // removed singly afterwards. twice may be removed twice and once may be removed once.
    m_meter->removeChangeListeners();
    m_meter->removeChangeListener(&twice);
    m_meter->removeChangeListener(&once);
    m_meter->removeChangeListener(&twice);
    m_generic->fire();
    EXPECT_EQ(0, twice.heard);
    EXPECT_EQ(0, once.heard);
    // The death message comes from the assertion inside removeListener, which fails when no
    // registration is left to match.
    const char* const absent = "Assertion failed: \\(0\\), function removeListener";
    // The single removal of once has already been spent, so a further one dies, as does one for a
    // listener never added.
    EXPECT_DEATH(m_meter->removeChangeListener(&once), absent);
    EXPECT_DEATH(m_meter->removeChangeListener(&never), absent);

    // Registered again, a listener is heard and removed as any other.
    m_meter->addChangeListener(&once);
    m_meter->removeChangeListeners();
    m_meter->addChangeListener(&once);
    m_generic->fire();
    EXPECT_EQ(1, once.heard);
    // once now has two registrations, the one taken out by the bulk removal and the live one, so
    // two removals pass. The fire after them is not heard, and a third removal dies.
    m_meter->removeChangeListener(&once);
    m_meter->removeChangeListener(&once);
    m_generic->fire();
    EXPECT_EQ(1, once.heard);
    EXPECT_DEATH(m_meter->removeChangeListener(&once), absent);
}

TEST_F(ZintelControllerTest, AChannelAboveOneIsAContractViolation)
{
    const std::function<void(Meter&)> calls[] = {
        [](Meter& m) { m.getLoudness(2); },
        [](Meter& m) { m.getPeakClip(2); },
        [](Meter& m) { m.getPeakHold(2); },
        [](Meter& m) { m.getPeak(2); },
        [](Meter& m) { m.isPeakClipped(2); },
        [](Meter& m) { m.resetClip(2); },
        [](Meter& m) { m.resetPeakHold(7); },
        [](Meter& m) { m.isPinkNoiseEnabled(2); },
        [](Meter& m) { m.setPinkNoiseEnabled(2, true); },
    };
    for (const auto& call : calls) {
        // Channels 0 and 1 are the only valid ones. Every per-channel getter, setter and reset
        // asserts this, including pink noise, whose value is otherwise fixed.
        EXPECT_DEATH(call(*m_meter), "\\(channelNo <= 1\\)");
    }
    // A controller built over no generic controller stops at construction, before any operation
    // could use it.
    EXPECT_DEATH(ZintelController(nullptr, "x"), "\\(0 != m_controller\\)");
}

}
