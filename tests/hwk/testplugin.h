#ifndef TESTS_HWK_TESTPLUGIN_H
#define TESTS_HWK_TESTPLUGIN_H

// A small plug-in that drives the Audio Unit adapter the way the meter does:
// pass-through kernels that scale by a gain parameter, publish a reading per
// channel and record the segments they were run on, without allocating.

#include "au/AudioUnit.h"
#include "au/CAStreamBasicDescription.h"
#include "au/ComponentDispatcher.h"
#include "hwk/auplugin.h"
#include "hwk/plugin.h"
#include "support/auhost.h"

#include <atomic>
#include <string>
#include <thread>
#include <vector>

namespace hwktest {

enum TestParameter {
    TEST_PARAMETER_LOUD = 0,    // boolean: kernels report sound even on silence
    TEST_PARAMETER_GAIN = 1,    // generic -2 .. 2, default 1
    TEST_PARAMETER_MODE = 2,    // indexed 0 .. 3, texts "A" .. "D"
    TEST_PARAMETER_LONG = 3,    // generic, a long UTF-8 name
    TEST_PARAMETER__count = 4
};

enum TestProperty {
    TEST_PROPERTY_LEFT = 0,     // double: last sample of channel 0
    TEST_PROPERTY_RIGHT = 1,    // double: last sample of channel 1 (nothing without one)
    TEST_PROPERTY_RESET = 2,    // unsigned channel index: counts a reset of that channel
    TEST_PROPERTY_REFUSED = 3,  // unsigned: 0 is refused
    TEST_PROPERTY__count = 4
};

// The effect's subtype and maker, and the subtype of its Carbon view.
constexpr OSType TEST_UNIQUE_ID = platform::four_char_code("QTEP");
constexpr OSType TEST_MANUFACTURER = platform::four_char_code("QOrv");
constexpr OSType TEST_VIEW_SUBTYPE = platform::four_char_code("tstv");

// Names whose UTF-8 sequence straddles the host's 52-byte name field.
extern const char* const LONG_PARAMETER_NAME;

// Holds the calls that pass it while it is closed, so that a test can act
// while another thread is inside a kernel.
class Gate {
public:
    void close() { m_closed.store(true); }
    void open() { m_closed.store(false); }
    void pass()
    {
        if (!m_closed.load()) {
            return;
        }
        m_inside.fetch_add(1);
        while (m_closed.load()) {
            std::this_thread::yield();
        }
        m_inside.fetch_sub(1);
    }
    // Waits until a call is held.
    void awaitCaller() const
    {
        while (0 == m_inside.load()) {
            std::this_thread::yield();
        }
    }

private:
    std::atomic<bool> m_closed{false};
    std::atomic<int> m_inside{0};
};

class TestKernel : public hwk::Kernel<double> {
public:
    enum { MAX_RECORDED = 64 };

    TestKernel();
    void process(const double* source, double* destination, unsigned nFrames, unsigned stride, bool& silent) override;
    void reset() override
    {
        s_resetGate.pass();
        m_resets.fetch_add(1);
        m_resetThread.store(std::this_thread::get_id());
    }

    // Every kernel's process and reset pass these.
    static Gate s_processGate;
    static Gate s_resetGate;

    double m_gain;
    bool m_loud;
    std::atomic<double> m_reading;
    std::atomic<int> m_resets;
    std::atomic<std::thread::id> m_resetThread;
    std::atomic<int> m_resetRequests;
    std::atomic<unsigned> m_calls;
    unsigned m_segments[MAX_RECORDED];
};

class TestPlugin : public hwk::Plugin {
public:
    explicit TestPlugin(double sampleRate);
    ~TestPlugin() override;

    static unsigned getMaxChannelCount() { return 6; }
    static double getMinSampleRate() { return 1000.0; }
    static double getMaxSampleRate() { return 768000.0; }
    static unsigned getParameterCount() { return TEST_PARAMETER__count; }
    static unsigned getPropertyCount() { return TEST_PROPERTY__count; }
    static hwk::Version getVersion() { return hwk::Version{1, 4, 3}; }

    bool getCarbonViewInfo(hwk::CarbonViewInfo* info) const override;
    hwk::Category getCategory() const override { return hwk::CATEGORY_EFFECT; }
    bool getCocoaViewInfo(hwk::CocoaViewInfo* info) const override;
    void getParameterInfo(unsigned parameter, hwk::ParameterInfo* info) const override;
    const char* getParameterValueString(unsigned parameter, unsigned index) const override;
    void getProperty(unsigned property, void* data) const override;
    void getPropertyInfo(unsigned property, hwk::PropertyInfo* info) const override;
    void restoreState(const void* data, unsigned nBytes) override;
    unsigned saveState(void** data) override;
    bool setProperty(unsigned property, const void* data, unsigned nBytes) override;
    void updateParameters(const hwk::ParameterList& parameters) override;

    TestKernel* kernel(unsigned channel) const { return static_cast<TestKernel*>(getKernel(channel)); }

    // Set by tests before an instance is opened.
    static bool s_hasViews;
    static bool s_hasPrivateState;
    static bool s_failConstruction;
    static bool s_badIndexedRange;
    static bool s_missingValueText;
    // The most recently made instance, and how many live.
    static TestPlugin* s_last;
    static std::atomic<int> s_live;

    std::atomic<unsigned> m_updates;
    double m_lastParameters[TEST_PARAMETER__count];
    std::vector<std::string> m_restored;

protected:
    hwk::Kernel<double>* createKernel(double sampleRate) const override;
    const char* getModuleName() const override { return "com.quorvane.test.hwk"; }
};

typedef hwk::AuPlugin<TestPlugin> TestAuPlugin;

// The test plug-in's exported entry, as a host finds it.
ComponentRoutine test_plugin_entry();

// An open instance of the test plug-in with a host's buffers around it.
class TestHost : public qorvtest::AuHost {
public:
    TestHost();

    TestAuPlugin* adapter() const { return static_cast<TestAuPlugin*>(GetComponentInstanceStorage(unit())); }
    TestPlugin* plugin() const { return m_plugin; }

    // At the adapter's own default rate unless told otherwise.
    OSStatus setFormat(UInt32 inputChannels, UInt32 outputChannels, double rate = 44100.0)
    {
        return AuHost::setFormat(inputChannels, outputChannels, rate);
    }

private:
    TestPlugin* m_plugin;
};

float test_signal(unsigned c, size_t i);

// Whether the instance keeps render calls out, as it does from the start of
// uninitialising or closing: a render call with a buffer too many is refused
// as uninitialised or closed before its buffers are looked at, and for its
// buffers otherwise. Either way it pulls nothing and touches nothing.
bool keeps_renders_out(AudioUnit unit);

}

#endif
