// The view's controller over an instance of the test plug-in, driven through
// the host API and the main run loop as a view is.
#include "testplugin.h"

#include "hwk/aucontroller.h"
#include "runloop/NSRunLoop.h"
#include "support/listenerregistry.h"
#include "support/logcapture.h"
#include "support/notifierlife.h"
#include "support/recordingcontroller.h"
#include "ui/event.h"
#include "util/ref.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

using namespace hwktest;

namespace {

// Who was told, and the source of the event each was given.
struct Told {
    // Each entry pairs a listener's name with the source its event reported, appended in call
    // order, so one vector shared by several listeners records the order in which they were told.
    std::vector<std::pair<std::string, void*>> events;
};

// Records every notification into a shared Told and keeps the address of the last event, so a test
// can check whether two listeners were handed the same event object.
class Listener : public ui::ChangeListener {
public:
    Listener(const char* name, Told* told)
        : m_name(name)
        , m_told(told)
    {
    }
    void stateChanged(ui::ChangeEvent& event) override
    {
        m_told->events.push_back({m_name, event.getSource()});
        // Only the address is kept, and the tests only compare it; nothing reads through it after
        // stateChanged returns.
        m_lastEvent = &event;
    }
    const ui::ChangeEvent* m_lastEvent = nullptr;

private:
    // Not owned: the tests pass string literals, which outlive every listener.
    const char* m_name;
    // Not owned: each test declares its Told before the listeners that write into it, so it is
    // still alive whenever they are destroyed.
    Told* m_told;
};

// Each test gets a manual run-loop clock and one turn of the main loop on either side, so
// notifications queued outside the test are not delivered inside it.
class AuControllerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        RunLoopClock::setManual(true);
        // Running the loop once before the test begins delivers anything still queued from before,
        // so event counts start from nothing.
        turn();
    }
    void TearDown() override
    {
        // The closing turn delivers what this test queued while the clock is still manual, before
        // the normal setting comes back.
        turn();
        RunLoopClock::setManual(false);
    }

    // Sizes the controller with the test plug-in's parameter and property counts, the bounds its
    // contract checks enforce; the raw pointer goes straight into util::adopt, and the returned
    // Ref holds it.
    util::Ref<hwk::AuController> makeController(AudioUnit unit) const
    {
        return util::adopt(
            new hwk::AuController(unit, TestPlugin::getParameterCount(), TestPlugin::getPropertyCount()));
    }
    // In these tests, one unit of manual run-loop time is enough for a queued host notification to
    // reach the controller's cache and listeners.
    static void turn() { NSRunLoop::mainRunLoop()->runFor(1.0); }
    static float hostValue(const TestHost& host, AudioUnitParameterID id)
    {
        // The -999 start shows up in a failure message if the get fails and leaves the value
        // untouched.
        AudioUnitParameterValue value = -999.0f;
        EXPECT_EQ(noErr, AudioUnitGetParameter(host.unit(), id, kAudioUnitScope_Global, 0, &value));
        return value;
    }
    // What a host notification carries for the parameter.
    static void notify(hwk::AuController& controller, AudioUnit unit, unsigned id, float value)
    {
        // Global scope, element 0: the same address the controller listens on, so the static
        // callback treats this as a host notification without waiting for the run loop.
        const AudioUnitParameter parameter = {unit, id, kAudioUnitScope_Global, 0};
        hwk::AuController::parameterChanged(0, &controller, &parameter, value);
    }
};

TEST_F(AuControllerTest, CacheIsCompleteOnceConstructed)
{
    TestHost host;
    // The values are set before the controller exists, so they can only reach its cache by being
    // read while it is constructed.
    ASSERT_EQ(noErr, AudioUnitSetParameter(host.unit(), TEST_PARAMETER_LOUD, kAudioUnitScope_Global, 0, 1.0f, 0));
    ASSERT_EQ(noErr, AudioUnitSetParameter(host.unit(), TEST_PARAMETER_GAIN, kAudioUnitScope_Global, 0, -1.25f, 0));
    ASSERT_EQ(noErr, AudioUnitSetParameter(host.unit(), TEST_PARAMETER_MODE, kAudioUnitScope_Global, 0, 2.0f, 0));
    const util::Ref<hwk::AuController> controller = makeController(host.unit());
    // Every id is compared against a fresh read from the instance, not just the three that were
    // set.
    for (unsigned id = 0; id < TestPlugin::getParameterCount(); ++id) {
        EXPECT_EQ(static_cast<double>(hostValue(host, id)), controller->getParameterValueAsDouble(id)) << id;
    }
    // -1.25 differs from the gain's default of 1.0, so this fails if the cache kept defaults
    // instead of reading the instance.
    EXPECT_EQ(-1.25, controller->getParameterValueAsDouble(TEST_PARAMETER_GAIN));
}

TEST_F(AuControllerTest, ASetReachesTheCacheAndTheListenersOnlyThroughTheHostsNotification)
{
    TestHost host;
    const util::Ref<hwk::AuController> controller = makeController(host.unit());
    Told told;
    Listener listener("A", &told);
    controller->addChangeListener(&listener);

    // The write goes straight to the instance, but the cache and the listeners change only when
    // the host's notification is delivered on the main run loop.
    controller->setParameterValue(TEST_PARAMETER_GAIN, 0.5);
    EXPECT_EQ(0.5f, hostValue(host, TEST_PARAMETER_GAIN)) << "the instance has it at once";
    EXPECT_EQ(1.0, controller->getParameterValueAsDouble(TEST_PARAMETER_GAIN)) << "the cache waits for the run loop";
    EXPECT_TRUE(told.events.empty());
    // Running until idle delivers the queued notification, which updates the cache to 0.5 and
    // sends exactly one event.
    NSRunLoop::mainRunLoop()->runUntilIdle();
    EXPECT_EQ(0.5, controller->getParameterValueAsDouble(TEST_PARAMETER_GAIN));
    ASSERT_EQ(1u, told.events.size());

    // A value the instance clamps arrives as the instance holds it.
    controller->setParameterValue(TEST_PARAMETER_GAIN, 7.0);
    // The gain's range ends at 2, so the instance stores 2.0 for 7.0; the notification carries the
    // stored value, and the cache follows it, not the requested one.
    turn();
    EXPECT_EQ(2.0, controller->getParameterValueAsDouble(TEST_PARAMETER_GAIN));
    EXPECT_EQ(2u, told.events.size());

    // The host's own change (automation, another view) arrives the same way.
    const AudioUnitParameter loud = {host.unit(), TEST_PARAMETER_LOUD, kAudioUnitScope_Global, 0};
    // With no sending listener or object, the host's own change is not filtered away from the
    // controller and reaches it like its own writes.
    ASSERT_EQ(noErr, AUParameterSet(0, 0, &loud, 1.0f, 0));
    turn();
    EXPECT_TRUE(controller->getParameterValueAsBoolean(TEST_PARAMETER_LOUD));
    EXPECT_EQ(3u, told.events.size());

    // The listener lives on the stack and is destroyed before the controller, so it is removed
    // first to leave the controller holding no stale pointer.
    controller->removeChangeListener(&listener);
}

TEST_F(AuControllerTest, OnlyARealChangeOfAKnownParameterSendsAnEvent)
{
    TestHost host;
    const util::Ref<hwk::AuController> controller = makeController(host.unit());
    Told told;
    Listener listener("A", &told);
    controller->addChangeListener(&listener);
    // NaN never compares equal to anything, itself included, so the table expects every NaN
    // notification, and the number that follows one, to count as a change.
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const struct {
        const char* name;
        unsigned id;
        float value;
        bool event;
    } cases[] = {
        {"the cached value", TEST_PARAMETER_GAIN, 1.0f, false},
        {"a new value", TEST_PARAMETER_GAIN, 1.5f, true},
        {"the same again", TEST_PARAMETER_GAIN, 1.5f, false},
        {"NaN", TEST_PARAMETER_GAIN, nan, true},
        {"NaN over NaN", TEST_PARAMETER_GAIN, nan, true},
        {"a number over NaN", TEST_PARAMETER_GAIN, 1.5f, true},
        {"the parameter count", TestPlugin::getParameterCount(), 9.0f, false},
        {"far above it", 1000, 9.0f, false},
    };
    // Ids at or past the parameter count are expected to be ignored, with no event and no change
    // to the cache.
    for (const auto& c : cases) {
        // Cleared for each case, so each count covers only that case's notification.
        told.events.clear();
        notify(*controller, host.unit(), c.id, c.value);
        EXPECT_EQ(c.event ? 1u : 0u, told.events.size()) << c.name;
    }
    // The last accepted value, 1.5, is still cached after the two out-of-range notifications.
    EXPECT_EQ(1.5, controller->getParameterValueAsDouble(TEST_PARAMETER_GAIN));
    controller->removeChangeListener(&listener);
}

TEST_F(AuControllerTest, ListenersAreToldInRegistrationOrderWithOneEventFromTheController)
{
    TestHost host;
    const util::Ref<hwk::AuController> controller = makeController(host.unit());
    Told told;
    Listener a("A", &told);
    Listener b("B", &told);
    controller->addChangeListener(&a);
    controller->addChangeListener(&b);
    notify(*controller, host.unit(), TEST_PARAMETER_MODE, 3.0f);
    // The expected source is the address of the hwk::Controller base, which is what the event is
    // expected to report; after the cast it need not equal the AuController pointer.
    void* source = static_cast<hwk::Controller*>(controller.get());
    const std::vector<std::pair<std::string, void*>> expected = {{"A", source}, {"B", source}};
    EXPECT_EQ(expected, told.events);
    // Both listeners received the same event object, not a copy each.
    EXPECT_EQ(a.m_lastEvent, b.m_lastEvent) << "one event for both";
    controller->removeChangeListener(&a);
    controller->removeChangeListener(&b);
}

TEST_F(AuControllerTest, TypedParameterReadsRoundHalfUpTowardZero)
{
    TestHost host;
    const util::Ref<hwk::AuController> controller = makeController(host.unit());
    const struct {
        float value;
        int asInt;
        bool asBoolean;
    } cases[] = {
        {2.5f, 3, true}, {2.49f, 2, true}, {0.4f, 0, false}, {0.5f, 1, true}, {-0.4f, 0, false}, {-1.6f, -1, true},
    };
    for (const auto& c : cases) {
        notify(*controller, host.unit(), TEST_PARAMETER_GAIN, c.value);
        EXPECT_EQ(c.asInt, controller->getParameterValueAsInt(TEST_PARAMETER_GAIN)) << c.value;
        EXPECT_EQ(c.asBoolean, controller->getParameterValueAsBoolean(TEST_PARAMETER_GAIN)) << c.value;
    }
}

TEST_F(AuControllerTest, PropertiesAreReadFromTheInstanceEveryTime)
{
    TestHost host;
    const util::Ref<hwk::AuController> controller = makeController(host.unit());
    // An uninitialised instance refuses the read, so the typed getter returns the caller's default
    // of -7.
    EXPECT_EQ(-7.0, controller->getPropertyValueAsDouble(TEST_PROPERTY_LEFT, -7.0)) << "an uninitialised instance";
    double reading = 0;
    unsigned nBytes = sizeof reading;
    EXPECT_FALSE(controller->getPropertyValue(TEST_PROPERTY_LEFT, &reading, &nBytes));

    ASSERT_EQ(noErr, AudioUnitInitialize(host.unit()));
    // 64 frames of input are queued but only 32 are rendered, so the second render continues at
    // sample 32 and the reading advances from sample 31 to sample 63.
    host.setInput(2, 64, test_signal);
    host.prepareOutput(2, 64);
    ASSERT_EQ(noErr, host.render(32));
    const double first = controller->getPropertyValueAsDouble(TEST_PROPERTY_LEFT, -7.0);
    EXPECT_EQ(static_cast<double>(test_signal(0, 31)), first);
    ASSERT_EQ(noErr, host.render(32));
    EXPECT_EQ(static_cast<double>(test_signal(0, 63)), controller->getPropertyValueAsDouble(TEST_PROPERTY_LEFT, -7.0));
    // 64 bytes are offered; the property is sizeof(unsigned) long, and the call writes back the
    // size it delivered.
    nBytes = 64;
    char buffer[64];
    EXPECT_TRUE(controller->getPropertyValue(TEST_PROPERTY_RESET, buffer, &nBytes));
    EXPECT_EQ(sizeof(unsigned), nBytes) << "the size delivered comes back";
    // The int getter offers a 4-byte buffer; the 8-byte reading does not fit, so the read fails
    // and the default comes back, unlike the too-short case in the death test below.
    EXPECT_EQ(-3, controller->getPropertyValueAsInt(TEST_PROPERTY_LEFT, -3)) << "8 bytes do not fit an int";
}

TEST_F(AuControllerTest, PropertyWritesReachTheInstance)
{
    TestHost host;
    ASSERT_EQ(noErr, host.setFormat(2, 2));
    ASSERT_EQ(noErr, AudioUnitInitialize(host.unit()));
    const util::Ref<hwk::AuController> controller = makeController(host.unit());
    // The value written is a channel index, so only kernel 1 records a reset request.
    controller->setPropertyValue(TEST_PROPERTY_RESET, 1);
    EXPECT_EQ(0, host.plugin()->kernel(0)->m_resetRequests.load());
    EXPECT_EQ(1, host.plugin()->kernel(1)->m_resetRequests.load());
}

// A warning line as the capture gives it.
std::string warning(const std::string& message, OSStatus status)
{
    // Builds the line the controller logs: prefix, message, the status in parentheses, then a full
    // stop.
    return "WARNING: AuController: " + message + " (" + std::to_string(status) + ").";
}

TEST_F(AuControllerTest, RejectedWritesLogAWarningAndCarryOn)
{
    TestHost host;
    const util::Ref<hwk::AuController> controller = makeController(host.unit());
    std::vector<std::string> lines;
    {
        // Lines are copied out inside the scope because the capture ends when log is destroyed.
        qorvtest::LogCapture log;
        // The instance refuses the write because it is uninitialised; the controller logs a
        // warning and returns, and the test goes on.
        controller->setPropertyValue(TEST_PROPERTY_RESET, 0);
        lines = log.lines();
    }
    EXPECT_EQ(std::vector<std::string>({warning("failed to set property 2", kAudioUnitErr_Uninitialized)}), lines)
        << "an uninitialised instance refuses property writes";

    ASSERT_EQ(noErr, AudioUnitInitialize(host.unit()));
    {
        qorvtest::LogCapture log;
        controller->setPropertyValue(TEST_PROPERTY_REFUSED, 0);
        lines = log.lines();
    }
    ASSERT_EQ(1u, lines.size());
    // Only the prefix is checked, so any status the plug-in returns for the refused property
    // passes.
    EXPECT_EQ(0u, lines[0].find("WARNING: AuController: failed to set property 3 (")) << lines[0];
}

TEST_F(AuControllerTest, OutlivesItsInstance)
{
    util::Ref<hwk::AuController> controller;
    AudioUnit closed;
    {
        TestHost host;
        controller = makeController(host.unit());
        // This queues a notification for the instance, which is then closed before the run loop
        // turns.
        controller->setParameterValue(TEST_PARAMETER_GAIN, 0.25);
        closed = host.unit();
    }
    turn();
    EXPECT_EQ(1.0, controller->getParameterValueAsDouble(TEST_PARAMETER_GAIN))
        << "the queued notification went with the instance; the cache keeps its last value";
    // Property reads on the closed instance fail, so the caller's default comes back.
    EXPECT_EQ(-7.0, controller->getPropertyValueAsDouble(TEST_PROPERTY_LEFT, -7.0));
    std::vector<std::string> lines;
    {
        qorvtest::LogCapture log;
        // Both writes fail with badComponentInstance and are only logged; the controller keeps
        // working.
        controller->setParameterValue(TEST_PARAMETER_GAIN, 0.5);
        controller->setPropertyValue(TEST_PROPERTY_RESET, 0);
        lines = log.lines();
    }
    EXPECT_EQ(std::vector<std::string>({warning("failed to set parameter 1", badComponentInstance),
                                        warning("failed to set property 2", badComponentInstance)}),
              lines);

    // Made over the closed instance, it warns of every parameter and keeps its zeros.
    util::Ref<hwk::AuController> late;
    {
        qorvtest::LogCapture log;
        // Construction tries to listen to each parameter and then to read each one; the expected
        // lines list every listen failure first, then every read failure, and each failed read
        // leaves that cache slot at zero.
        late = makeController(closed);
        lines = log.lines();
    }
    std::vector<std::string> expected;
    for (unsigned id = 0; id < TestPlugin::getParameterCount(); ++id) {
        expected.push_back(warning("failed to listen to parameter " + std::to_string(id), badComponentInstance));
    }
    for (unsigned id = 0; id < TestPlugin::getParameterCount(); ++id) {
        expected.push_back(warning("failed to get parameter " + std::to_string(id), badComponentInstance));
        EXPECT_EQ(0.0, late->getParameterValueAsDouble(id));
    }
    EXPECT_EQ(expected, lines);
}

TEST_F(AuControllerTest, ADestroyedControllerHearsNothingMore)
{
    TestHost host;
    Told told;
    Listener listener("A", &told);
    {
        // The controller is destroyed with its listener still registered and its own write's
        // notification still queued.
        const util::Ref<hwk::AuController> controller = makeController(host.unit());
        controller->addChangeListener(&listener);
        controller->setParameterValue(TEST_PARAMETER_GAIN, 0.5);
    }
    const AudioUnitParameter gain = {host.unit(), TEST_PARAMETER_GAIN, kAudioUnitScope_Global, 0};
    // This change and the queued one both target the destroyed controller; no event reaching the
    // listener shows that destruction stopped its host notifications.
    ASSERT_EQ(noErr, AUParameterSet(0, 0, &gain, 0.75f, 0));
    turn();
    EXPECT_TRUE(told.events.empty());
}

TEST_F(AuControllerTest, ContractViolationsStopTheProcess)
{
    TestHost host;
    ASSERT_EQ(noErr, AudioUnitInitialize(host.unit()));
    const util::Ref<hwk::AuController> controller = makeController(host.unit());
    const unsigned nParameters = TestPlugin::getParameterCount();
    const unsigned nProperties = TestPlugin::getPropertyCount();
    // An 8-byte buffer, big enough for any property of the test plug-in, so only the checked
    // condition can make these calls fail.
    char data[8];
    unsigned nBytes = sizeof data;
    const AudioUnitParameter parameter = {host.unit(), 0, kAudioUnitScope_Global, 0};
    EXPECT_DEATH(controller->getParameterValueAsDouble(nParameters), "\\(parameterId < m_nParameters\\)");
    EXPECT_DEATH(controller->setParameterValue(nParameters, 1.0), "\\(parameterId < m_nParameters\\)");
    EXPECT_DEATH(controller->getPropertyValue(nProperties, data, &nBytes), "\\(propertyId < m_nProperties\\)");
    EXPECT_DEATH(controller->getPropertyValue(0, nullptr, &nBytes), "\\(0 != data\\)");
    EXPECT_DEATH(controller->getPropertyValue(0, data, nullptr), "\\(0 != nBytes\\)");
    EXPECT_DEATH(controller->setPropertyValue(nProperties, data, 4), "\\(propertyId < m_nProperties\\)");
    EXPECT_DEATH(controller->setPropertyValue(0, nullptr, 4), "\\(0 != data\\)");
    // Calls the static callback with null arguments the way a host could, each expected to stop on
    // its own assertion.
    EXPECT_DEATH(hwk::AuController::parameterChanged(0, controller.get(), nullptr, 1.0f), "\\(0 != parameter\\)");
    EXPECT_DEATH(hwk::AuController::parameterChanged(0, nullptr, &parameter, 1.0f), "\\(0 != object\\)");
    // The reset property is 4 bytes: it fits an 8-byte buffer and comes back short.
    EXPECT_DEATH(controller->getPropertyValueAsDouble(TEST_PROPERTY_RESET, 0.0), "\\(sizeof\\(double\\) == nBytes\\)");
}

// The typed getters and setters of every controller, over the four operations.
TEST(ControllerTest, TypedPropertyAccessUsesTheTypesSize)
{
    // The recording controller stores each call's kind, bytes, size and value, so the base class's
    // typed wrappers can be checked without an audio unit.
    const util::Ref<qorvtest::RecordingController> controller = util::adopt(new qorvtest::RecordingController);
    // The typed setters pass the value's own size: one byte holding 1 for a bool, 4 for an int, 8
    // for a double.
    controller->setPropertyValue(1, true);
    controller->setPropertyValue(2, -5);
    controller->setPropertyValue(3, 0.25);
    // Parameter setters convert to double, so true arrives as 1.0 and -5 as -5.0.
    controller->setParameterValue(4, true);
    controller->setParameterValue(5, -5);
    using Kind = qorvtest::RecordingController;
    ASSERT_EQ(5u, controller->calls.size());
    EXPECT_EQ(Kind::SET_PROPERTY, controller->calls[0].kind);
    EXPECT_EQ(std::vector<unsigned char>({1}), controller->calls[0].bytes);
    EXPECT_EQ(4u, controller->calls[1].nBytes);
    EXPECT_EQ(8u, controller->calls[2].nBytes);
    EXPECT_EQ(Kind::SET_PARAMETER, controller->calls[3].kind);
    EXPECT_EQ(1.0, controller->calls[3].value);
    EXPECT_EQ(-5.0, controller->calls[4].value);

    // setProperty<T> goes through the same recorded path with sizeof(T) as the size; its three
    // calls become entries 5 to 7.
    controller->setProperty<unsigned char>(6, 2);
    controller->setProperty<int>(7, -9);
    controller->setProperty<double>(8, 0.125);
    EXPECT_TRUE(controller->getPropertyValueAsBoolean(6, false)) << "any non-zero byte";
    EXPECT_EQ(-9, controller->getPropertyValueAsInt(7, 0));
    EXPECT_EQ(0.125, controller->getPropertyValueAsDouble(8, 0.0));
    // Id 9 was never set, so every read of it fails and returns the caller's default.
    EXPECT_TRUE(controller->getPropertyValueAsBoolean(9, true)) << "a failed read gives the default";
    EXPECT_EQ(11, controller->getPropertyValueAsInt(9, 11));
    EXPECT_EQ(0.5, controller->getPropertyValueAsDouble(9, 0.5));
    EXPECT_EQ(1u, controller->calls[5].nBytes);
    EXPECT_EQ(4u, controller->calls[6].nBytes);
    EXPECT_EQ(8u, controller->calls[7].nBytes);

    controller->setProperty<unsigned char>(10, 1);
    // A 1-byte property read as int comes back shorter than sizeof(int), which stops the process
    // rather than returning a partly filled value.
    EXPECT_DEATH(controller->getPropertyValueAsInt(10, 0), "\\(sizeof\\(int\\) == nBytes\\)");
    controller->setProperty<int>(11, 1);
    EXPECT_DEATH(controller->getPropertyValueAsDouble(11, 0), "\\(sizeof\\(double\\) == nBytes\\)");
}

// Policy types for the shared typed suites: one makes a fresh RecordingController, and the other
// raises a notification on it through fire().
struct MakeController {
    static util::Ref<qorvtest::RecordingController> make() { return util::adopt(new qorvtest::RecordingController); }
};
struct FireController {
    static void fire(qorvtest::RecordingController& controller) { controller.fire(); }
};
using ControllerRegistries =
    ::testing::Types<qorvtest::NotifyingRegistry<MakeController, &hwk::Controller::addChangeListener,
                                                 &hwk::Controller::removeChangeListener, FireController>>;
using ControllerNotifications =
    ::testing::Types<qorvtest::Notification<MakeController, &hwk::Controller::addChangeListener, FireController>>;

}

namespace qorvtest {
// Runs the shared listener suites over the Controller base's add and remove methods; the
// instantiations sit in the suites' namespace so the suite names resolve unqualified.
INSTANTIATE_TYPED_TEST_SUITE_P(Controller, ListenerRegistry, ControllerRegistries);
INSTANTIATE_TYPED_TEST_SUITE_P(Controller, NotifierLife, ControllerNotifications);
}
