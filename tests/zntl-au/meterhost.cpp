/*
 * Loads the built plug-in library, looks up its entry points by name, and opens one instance of
 * the meter effect in the shared test host. entry() reports a failed load as a non-fatal test
 * failure rather than stopping the test. MeterHost raises the host's frame limit only after the
 * unit opened. render sizes the output buffers for each call. reading and writeChannel reach
 * global plug-in properties numbered from hwk::AU_PROPERTY_BASE.
 */
#include "meterhost.h"

#include "hwk/auconstants.h"
#include "zntl/zintelconstants.h"

#include <gtest/gtest.h>

#include <string>

namespace zntltest {

namespace {

ComponentRoutine entry(const char* name)
{
    std::string error;
    void* library = qorvtest::load_plugin(plugin_path(), &error);
    if (!library) {
        ADD_FAILURE() << "cannot load " << plugin_path() << ": " << error;
    }
    return qorvtest::find_entry(library, name);
}

}

const char* plugin_path()
{
    return QORV_BINARY_DIR "/plugin/ZintelDemo.component/Contents/MacOS/ZintelDemo";
}

ComponentRoutine meter_entry()
{
    return entry(zntl::ZINTEL_ENTRY_NAME);
}

ComponentRoutine carbon_view_entry()
{
    return entry("ZintelDemoAuCarbonViewEntryShim");
}

MeterHost::MeterHost()
    : AuHost(meter_entry(),
             ComponentDescription{kAudioUnitType_Effect, zntl::ZINTEL_UNIQUE_ID, zntl::ZINTEL_MANUFACTURER, 0, 0})
{
    if (noErr != openStatus()) {
        ADD_FAILURE() << "cannot open the meter: status " << openStatus();
        return;
    }
    // Long host buffers: the meter cuts them into its own segments.
    setMaxFrames(131072);
}

OSStatus MeterHost::render(UInt32 nFrames, AudioUnitRenderActionFlags* flags)
{
    // Output buffers are remade on each call to match the input's channel count and this frame
    // count, so the base render has room for nFrames.
    prepareOutput(static_cast<UInt32>(m_input.channels.size()), nFrames);
    return AuHost::render(nFrames, flags);
}

double MeterHost::reading(UInt32 index) const
{
    double value = 0.0;
    UInt32 size = sizeof value;
    // A size other than sizeof(double) fails the test, but the value read is still returned.
    EXPECT_EQ(noErr,
              AudioUnitGetProperty(unit(), hwk::AU_PROPERTY_BASE + index, kAudioUnitScope_Global, 0, &value, &size));
    EXPECT_EQ(sizeof value, size);
    return value;
}

OSStatus MeterHost::writeChannel(UInt32 index, unsigned channel)
{
    return AudioUnitSetProperty(unit(), hwk::AU_PROPERTY_BASE + index, kAudioUnitScope_Global, 0, &channel,
                                sizeof channel);
}

}
