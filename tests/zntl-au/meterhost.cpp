#include "meterhost.h"

#include "hwk/auconstants.h"
#include "zntl/zintelconstants.h"

#include <gtest/gtest.h>

#include <dlfcn.h>

#include <algorithm>
#include <cstring>

namespace zntltest {

namespace {

void* library()
{
    static void* handle = dlopen(plugin_path(), RTLD_NOW | RTLD_LOCAL);
    if (!handle) {
        ADD_FAILURE() << "cannot load " << plugin_path() << ": " << dlerror();
    }
    return handle;
}

ComponentRoutine entry(const char* name)
{
    void* handle = library();
    return handle ? reinterpret_cast<ComponentRoutine>(dlsym(handle, name)) : 0;
}

OSStatus pull_input(void* refCon, AudioUnitRenderActionFlags* flags, const AudioTimeStamp*, UInt32, UInt32 nFrames,
                    AudioBufferList* data)
{
    Input* input = static_cast<Input*>(refCon);
    for (UInt32 c = 0; c < data->mNumberBuffers; ++c) {
        float* samples = static_cast<float*>(data->mBuffers[c].mData);
        for (UInt32 i = 0; i < nFrames; ++i) {
            const size_t at = input->position + i;
            samples[i] = c < input->channels.size() && at < input->channels[c].size() ? input->channels[c][at] : 0.0f;
        }
    }
    input->position += nFrames;
    if (input->silent) {
        *flags |= kAudioUnitRenderAction_OutputIsSilent;
    }
    return noErr;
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
    : m_unit(0)
{
    ComponentRoutine routine = meter_entry();
    ComponentDescription description = {kAudioUnitType_Effect, zntl::ZINTEL_UNIQUE_ID, zntl::ZINTEL_MANUFACTURER, 0, 0};
    if (!routine || noErr != OpenComponentWithEntry(routine, &description, &m_unit)) {
        ADD_FAILURE() << "cannot open the meter";
        return;
    }
    // Long host buffers: the meter cuts them into its own segments.
    UInt32 maxFrames = 131072;
    AudioUnitSetProperty(m_unit, kAudioUnitProperty_MaximumFramesPerSlice, kAudioUnitScope_Global, 0, &maxFrames,
                         sizeof maxFrames);
    AURenderCallbackStruct callback = {pull_input, &m_input};
    AudioUnitSetProperty(m_unit, kAudioUnitProperty_SetRenderCallback, kAudioUnitScope_Input, 0, &callback,
                         sizeof callback);
}

MeterHost::~MeterHost()
{
    if (m_unit) {
        CloseComponent(m_unit);
    }
}

OSStatus MeterHost::setFormat(UInt32 channels, double rate)
{
    CAStreamBasicDescription format(rate, channels);
    OSStatus result = AudioUnitSetProperty(m_unit, kAudioUnitProperty_StreamFormat, kAudioUnitScope_Input, 0,
                                           &format, sizeof format);
    if (noErr != result) {
        return result;
    }
    return AudioUnitSetProperty(m_unit, kAudioUnitProperty_StreamFormat, kAudioUnitScope_Output, 0, &format,
                                sizeof format);
}

void MeterHost::setInput(std::vector<std::vector<float>> channels)
{
    m_input.channels = std::move(channels);
    m_input.position = 0;
}

OSStatus MeterHost::render(UInt32 nFrames, AudioUnitRenderActionFlags* flags)
{
    const UInt32 nChannels = static_cast<UInt32>(m_input.channels.size());
    // Buffers are reused, so that rendering the same length again
    // allocates nothing on the host's side either.
    m_output.resize(nChannels);
    for (std::vector<float>& channel : m_output) {
        channel.resize(nFrames);
        std::fill(channel.begin(), channel.end(), 12345.0f);
    }
    m_list.assign(AudioBufferListSize(nChannels), 0);
    AudioBufferList* list = reinterpret_cast<AudioBufferList*>(m_list.data());
    list->mNumberBuffers = nChannels;
    for (UInt32 c = 0; c < nChannels; ++c) {
        list->mBuffers[c].mNumberChannels = 1;
        list->mBuffers[c].mDataByteSize = nFrames * sizeof(float);
        list->mBuffers[c].mData = m_output[c].data();
    }
    AudioUnitRenderActionFlags localFlags = 0;
    AudioTimeStamp timeStamp = {0.0, 0, 0};
    return AudioUnitRender(m_unit, flags ? flags : &localFlags, &timeStamp, 0, nFrames, list);
}

double MeterHost::reading(UInt32 index) const
{
    double value = 0.0;
    UInt32 size = sizeof value;
    EXPECT_EQ(noErr,
              AudioUnitGetProperty(m_unit, hwk::AU_PROPERTY_BASE + index, kAudioUnitScope_Global, 0, &value, &size));
    EXPECT_EQ(sizeof value, size);
    return value;
}

OSStatus MeterHost::writeChannel(UInt32 index, unsigned channel)
{
    return AudioUnitSetProperty(m_unit, hwk::AU_PROPERTY_BASE + index, kAudioUnitScope_Global, 0, &channel,
                                sizeof channel);
}

OSStatus MeterHost::setParameter(AudioUnitParameterID id, float value)
{
    return AudioUnitSetParameter(m_unit, id, kAudioUnitScope_Global, 0, value, 0);
}

}
