/*
 * Implements a test plug-in and the host-side helpers around it. The host opens it through
 * test_plugin_entry, which dispatches to the AuPlugin adapter; the adapter constructs TestPlugin,
 * which records itself in s_last, and TestHost picks that pointer up once the open succeeds.
 * updateParameters copies loud and gain into every kernel. Each kernel scales its samples and
 * records segment lengths. It also publishes its last output sample, which getProperty reads back
 * per channel. The static switches must be set before an instance is opened, because they change
 * what it reports.
 */
#include "testplugin.h"

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <new>

namespace hwktest {

const char* const LONG_PARAMETER_NAME =
    "Long parameter name with an accent at the edge:   \xc3\xa9 and more text after it";

// Static switches, so each setting stays in force for every later instance until a test clears it.
bool TestPlugin::s_hasViews = false;
bool TestPlugin::s_hasPrivateState = false;
bool TestPlugin::s_failConstruction = false;
bool TestPlugin::s_badIndexedRange = false;
bool TestPlugin::s_missingValueText = false;
TestPlugin* TestPlugin::s_last = 0;
// Gates start open, so process and reset run straight through unless a test closes them.
Gate TestKernel::s_processGate;
Gate TestKernel::s_resetGate;
std::atomic<int> TestPlugin::s_live(0);

TestKernel::TestKernel()
    : m_gain(1.0)
    , m_loud(false)
    , m_reading(0.0)
    , m_resets(0)
    , m_resetRequests(0)
    , m_calls(0)
{
    memset(m_segments, 0, sizeof m_segments);
}

void TestKernel::process(const double* source, double* destination, unsigned nFrames, unsigned stride, bool& silent)
{
    // Passing the gate first means a held call has not yet counted, recorded or written anything.
    s_processGate.pass();
    // The count keeps rising past MAX_RECORDED, but only the first 64 lengths are kept: call 64 is
    // counted and not recorded.
    unsigned call = m_calls.load(std::memory_order_relaxed);
    if (call < MAX_RECORDED) {
        m_segments[call] = nFrames;
    }
    m_calls.store(call + 1, std::memory_order_relaxed);
    // Sample j sits at j * stride, so a stride of 2 walks one channel of an interleaved buffer.
    for (unsigned j = 0; j < nFrames; ++j) {
        destination[j * stride] = m_gain * source[j * stride];
    }
    // An empty block keeps the previous reading, and the guard stops (0 - 1) * stride from
    // wrapping to a huge unsigned index.
    if (nFrames > 0) {
        m_reading.store(destination[(nFrames - 1) * stride], std::memory_order_relaxed);
    }
    // Only loud kernels clear silent; otherwise the flag stays as the caller passed it.
    if (m_loud) {
        silent = false;
    }
}

TestPlugin::TestPlugin(double sampleRate)
    : hwk::Plugin(sampleRate, 4096)
    , m_updates(0)
{
    // Throwing before s_last and s_live change means a failed construction is neither recorded nor
    // counted as live.
    if (s_failConstruction) {
        throw std::bad_alloc();
    }
    // -100 lies outside every parameter's range (the lowest minimum is -2), so a slot that was
    // never updated shows.
    for (double& value : m_lastParameters) {
        value = -100.0;
    }
    s_last = this;
    s_live.fetch_add(1);
}

TestPlugin::~TestPlugin()
{
    s_live.fetch_sub(1);
}

bool TestPlugin::getCarbonViewInfo(hwk::CarbonViewInfo* info) const
{
    if (!s_hasViews) {
        return false;
    }
    if (info) {
        info->subtype = TEST_VIEW_SUBTYPE;
        info->manufacturer = TEST_MANUFACTURER;
    }
    return true;
}

bool TestPlugin::getCocoaViewInfo(hwk::CocoaViewInfo* info) const
{
    if (!s_hasViews) {
        return false;
    }
    if (info) {
        info->bundleIdentifier = CFSTR("com.quorvane.test.hwk.view");
        info->factoryClassName = CFSTR("TestViewFactory");
    }
    return true;
}

void TestPlugin::getParameterInfo(unsigned parameter, hwk::ParameterInfo* info) const
{
    switch (parameter) {
    case TEST_PARAMETER_LOUD:
        info->setName("Loud");
        info->type = hwk::PARAMETER_TYPE_BOOLEAN;
        info->defaultValue = 0.0;
        info->minValue = 0.0;
        info->maxValue = 1.0;
        break;
    case TEST_PARAMETER_GAIN:
        info->setName("Gain");
        info->type = hwk::PARAMETER_TYPE_GENERIC;
        info->defaultValue = 1.0;
        info->minValue = -2.0;
        info->maxValue = 2.0;
        break;
    case TEST_PARAMETER_MODE:
        info->setName("Mode");
        info->type = hwk::PARAMETER_TYPE_INDEXED;
        info->defaultValue = 0.0;
        // With the switch set, Mode's default of 0 lies below its minimum of 1.
        info->minValue = s_badIndexedRange ? 1.0 : 0.0;
        info->maxValue = 3.0;
        break;
    default:
        info->setName(LONG_PARAMETER_NAME);
        info->type = hwk::PARAMETER_TYPE_GENERIC;
        info->defaultValue = 0.1;
        info->minValue = 0.0;
        info->maxValue = 10.0;
        break;
    }
}

const char* TestPlugin::getParameterValueString(unsigned parameter, unsigned index) const
{
    static const char* const texts[] = {"A", "B", "C", "D"};
    // The switch drops only the text for index 3; otherwise only Mode indices 0 to 3 have text.
    if (s_missingValueText && 3 == index) {
        return 0;
    }
    return TEST_PARAMETER_MODE == parameter && index < 4 ? texts[index] : 0;
}

void TestPlugin::getPropertyInfo(unsigned property, hwk::PropertyInfo* info) const
{
    // Properties 0 and 1 carry a double; every other number, including ones past the count,
    // reports unsigned size.
    info->nBytes = property <= TEST_PROPERTY_RIGHT ? sizeof(double) : sizeof(unsigned);
}

void TestPlugin::getProperty(unsigned property, void* data) const
{
    if (property <= TEST_PROPERTY_RIGHT) {
        // A channel without a kernel has no reading: nothing is written.
        if (property < getChannelCount()) {
            // The property number doubles as the channel index, since LEFT is 0 and RIGHT is 1.
            double reading = kernel(property)->m_reading.load(std::memory_order_relaxed);
            memcpy(data, &reading, sizeof reading);
        }
        return;
    }
    unsigned zero = 0;
    memcpy(data, &zero, sizeof zero);
}

bool TestPlugin::setProperty(unsigned property, const void* data, unsigned nBytes)
{
    // A wrong size is accepted and has no effect.
    if (nBytes != sizeof(unsigned)) {
        return true;
    }
    unsigned value;
    memcpy(&value, data, sizeof value);
    // A reset is only counted in the kernel, and only for a channel that exists.
    if (TEST_PROPERTY_RESET == property && value < getChannelCount()) {
        kernel(value)->m_resetRequests.fetch_add(1);
    }
    // Only REFUSED with the value 0 is refused; every other property or value is accepted.
    return !(TEST_PROPERTY_REFUSED == property && 0 == value);
}

void TestPlugin::restoreState(const void* data, unsigned nBytes)
{
    // Each block is kept as its own string of nBytes, so embedded zero bytes stay and every
    // restore is kept in order.
    m_restored.push_back(std::string(static_cast<const char*>(data), nBytes));
}

unsigned TestPlugin::saveState(void** data)
{
    if (!s_hasPrivateState) {
        return hwk::Plugin::saveState(data);
    }
    // sizeof counts the embedded zero and the terminator, so the saved block is 14 bytes.
    static const char block[] = "private\0state";
    *data = malloc(sizeof block);
    memcpy(*data, block, sizeof block);
    return sizeof block;
}

void TestPlugin::updateParameters(const hwk::ParameterList& parameters)
{
    // At most four values are copied, fewer if the list is shorter.
    for (unsigned id = 0; id < TEST_PARAMETER__count && id < parameters.getParameterCount(); ++id) {
        m_lastParameters[id] = parameters.getParameterValueAsDouble(id);
    }
    const bool loud = parameters.getParameterValueAsBoolean(TEST_PARAMETER_LOUD);
    const double gain = parameters.getParameterValueAsDouble(TEST_PARAMETER_GAIN);
    for (unsigned c = 0; c < getChannelCount(); ++c) {
        kernel(c)->m_loud = loud;
        kernel(c)->m_gain = gain;
    }
    m_updates.fetch_add(1, std::memory_order_relaxed);
}

// The sample rate is ignored: each channel gets a fresh kernel with gain 1.
hwk::Kernel<double>* TestPlugin::createKernel(double) const
{
    return new TestKernel();
}

extern "C" OSStatus TestPluginEntry(ComponentParameters* parameters, TestAuPlugin* unit)
{
    return ComponentDispatcher<TestAuPlugin>::Dispatch(parameters, unit);
}

ComponentRoutine test_plugin_entry()
{
    // As a host has it from the library's symbol table.
    return reinterpret_cast<ComponentRoutine>(reinterpret_cast<void*>(&TestPluginEntry));
}

bool keeps_renders_out(AudioUnit unit)
{
    // Three one-channel buffers of zero bytes with no data pointer.
    std::vector<unsigned char> storage(AudioBufferListSize(3));
    AudioBufferList* list = reinterpret_cast<AudioBufferList*>(storage.data());
    list->mNumberBuffers = 3;
    for (unsigned c = 0; c < 3; ++c) {
        list->mBuffers[c] = AudioBuffer{1, 0, nullptr};
    }
    AudioUnitRenderActionFlags flags = 0;
    AudioTimeStamp timeStamp = {};
    const OSStatus result = AudioUnitRender(unit, &flags, &timeStamp, 0, 1, list);
    return kAudioUnitErr_Uninitialized == result || badComponentInstance == result;
}

float test_signal(unsigned c, size_t i)
{
    // Values a float keeps exactly apart from the rounding it was made with,
    // with a sign change, a denormal and a large value among them.
    switch (i % 7) {
    // Every seventh sample from index 0 is -0.0f, so i = 7 gives the signed zero again.
    case 0:
        return -0.0f;
    case 3:
        return 1.0e-40f;
    case 5:
        return 3.0e38f;
    default:
        // Other indices give a sine scaled by 0.9, always below 1 in magnitude; c shifts the phase
        // by one radian per channel.
        return static_cast<float>(std::sin(0.01 * static_cast<double>(i) + c)) * 0.9f;
    }
}

TestHost::TestHost()
    : AuHost(test_plugin_entry(),
             ComponentDescription{kAudioUnitType_Effect, TEST_UNIQUE_ID, TEST_MANUFACTURER, 0, 0})
    , m_plugin(noErr == openStatus() ? TestPlugin::s_last : 0)
{
}

}
