/*
 * Opens an Audio Unit instance from an entry point and feeds it input through pull_input, which
 * reads the HostInput held in m_input. Rendering writes into per-channel float buffers.
 * prepareOutput must run before render, because outputList views m_listStorage, which holds no
 * list until then. close, or else the destructor, closes the instance once. load_plugin keeps one
 * dlopen handle per path, and find_entry looks up an entry point by name.
 */
#include "support/auhost.h"

#include "au/CAStreamBasicDescription.h"

#include <dlfcn.h>

#include <algorithm>
#include <cstring>
#include <map>
#include <mutex>

namespace qorvtest {

namespace {

// Worked case: a channel of 100 frames, position 96, nFrames 8 copies 4 samples and zeroes 4;
// position becomes 104, so the next pull copies nothing and returns zeros.
OSStatus pull_input(void* refCon, AudioUnitRenderActionFlags* flags, const AudioTimeStamp* timeStamp, UInt32,
                    UInt32 nFrames, AudioBufferList* data)
{
    HostInput* input = static_cast<HostInput*>(refCon);
    // onPull runs before the buffers are filled and before pulls counts this pull.
    if (input->onPull) {
        input->onPull(*timeStamp);
    }
    ++input->pulls;
    for (UInt32 c = 0; c < data->mNumberBuffers; ++c) {
        float* to = static_cast<float*>(data->mBuffers[c].mData);
        size_t available = 0;
        // A channel the input lacks, or one already read to its end, yields only zeros.
        if (c < input->channels.size() && input->position < input->channels[c].size()) {
            available = std::min<size_t>(nFrames, input->channels[c].size() - input->position);
            memcpy(to, input->channels[c].data() + input->position, available * sizeof(float));
        }
        std::fill(to + available, to + nFrames, 0.0f);
    }
    // Position advances by the full request even past the data's end.
    input->position += nFrames;
    // Silence only sets the flag; the buffers are filled as usual.
    if (input->silent) {
        *flags |= kAudioUnitRenderAction_OutputIsSilent;
    }
    return noErr;
}

}

// The static member needs this definition before C++17, because assign binds it to a reference.
constexpr float AuHost::OUTPUT_SENTINEL;

// paramErr stands until an open succeeds, so a null entry reports failure without opening
// anything.
AuHost::AuHost(ComponentRoutine entry, const ComponentDescription& description)
    : m_openStatus(paramErr)
    , m_unit(0)
    , m_open(false)
    , m_sampleTime(0.0)
{
    if (!entry) {
        return;
    }
    m_openStatus = OpenComponentWithEntry(entry, &description, &m_unit);
    if (noErr != m_openStatus) {
        // On failure unit() is null and m_open stays false, so close and the destructor call
        // nothing.
        m_unit = 0;
        return;
    }
    m_open = true;
    // The callback keeps m_input's address, which lasts as long as the host.
    AURenderCallbackStruct callback = {pull_input, &m_input};
    AudioUnitSetProperty(m_unit, kAudioUnitProperty_SetRenderCallback, kAudioUnitScope_Input, 0, &callback,
                         sizeof callback);
}

AuHost::~AuHost()
{
    close();
}

OSStatus AuHost::close()
{
    if (!m_open) {
        return noErr;
    }
    // m_open is cleared before CloseComponent, so later calls return noErr even if this close
    // fails.
    m_open = false;
    return CloseComponent(m_unit);
}

OSStatus AuHost::setFormat(UInt32 inputChannels, UInt32 outputChannels, double rate)
{
    const CAStreamBasicDescription input(rate, inputChannels);
    const CAStreamBasicDescription output(rate, outputChannels);
    // A failure on the input bus returns without setting the output bus.
    const OSStatus result = AudioUnitSetProperty(m_unit, kAudioUnitProperty_StreamFormat, kAudioUnitScope_Input, 0,
                                                 &input, sizeof input);
    if (noErr != result) {
        return result;
    }
    return AudioUnitSetProperty(m_unit, kAudioUnitProperty_StreamFormat, kAudioUnitScope_Output, 0, &output,
                                sizeof output);
}

OSStatus AuHost::setMaxFrames(UInt32 frames)
{
    return AudioUnitSetProperty(m_unit, kAudioUnitProperty_MaximumFramesPerSlice, kAudioUnitScope_Global, 0, &frames,
                                sizeof frames);
}

OSStatus AuHost::initialize()
{
    return AudioUnitInitialize(m_unit);
}

OSStatus AuHost::setParameter(AudioUnitParameterID id, AudioUnitParameterValue value)
{
    return AudioUnitSetParameter(m_unit, id, kAudioUnitScope_Global, 0, value, 0);
}

void AuHost::setInput(std::vector<std::vector<float>> channels)
{
    m_input.channels = std::move(channels);
    // Only the read position restarts; pulls, silent and onPull keep their values.
    m_input.position = 0;
}

void AuHost::setInput(UInt32 nChannels, size_t nFrames, float (*generator)(unsigned, size_t))
{
    // setInput(2, 4, gen) gives two channels of 4 frames, with channels[1][3] = gen(1, 3).
    std::vector<std::vector<float>> channels(nChannels, std::vector<float>(nFrames));
    for (unsigned c = 0; c < nChannels; ++c) {
        for (size_t i = 0; i < nFrames; ++i) {
            channels[c][i] = generator(c, i);
        }
    }
    setInput(std::move(channels));
}

void AuHost::prepareOutput(UInt32 nChannels, UInt32 nFrames)
{
    // Sizes that have been used before take no new memory.
    m_output.resize(nChannels);
    for (std::vector<float>& channel : m_output) {
        channel.assign(nFrames, OUTPUT_SENTINEL);
    }
    m_listStorage.assign(AudioBufferListSize(nChannels), 0);
    AudioBufferList* list = outputList();
    list->mNumberBuffers = nChannels;
    for (UInt32 c = 0; c < nChannels; ++c) {
        list->mBuffers[c].mNumberChannels = 1;
        list->mBuffers[c].mDataByteSize = nFrames * sizeof(float);
        // Reassigning channels can move their data, so each call rebuilds the list's pointers.
        list->mBuffers[c].mData = m_output[c].data();
    }
}

OSStatus AuHost::render(UInt32 nFrames, AudioUnitRenderActionFlags* flags)
{
    // A caller may pass no flags; the render still gets somewhere to write them.
    AudioUnitRenderActionFlags localFlags = 0;
    AudioTimeStamp timeStamp;
    memset(&timeStamp, 0, sizeof timeStamp);
    timeStamp.mSampleTime = m_sampleTime;
    // The stamp advances even when the render fails, so renders of 512 frames get 0, 512 and 1024.
    m_sampleTime += nFrames;
    return AudioUnitRender(m_unit, flags ? flags : &localFlags, &timeStamp, 0, nFrames, outputList());
}

AudioBufferList* AuHost::outputList()
{
    return reinterpret_cast<AudioBufferList*>(m_listStorage.data());
}

void* load_plugin(const char* path, std::string* error)
{
    static std::mutex mutex;
    static std::map<std::string, void*> loaded;
    const std::lock_guard<std::mutex> lock(mutex);
    // A failed load leaves a null entry, so the next call for that path tries dlopen again.
    void*& library = loaded[path];
    if (!library) {
        // RTLD_NOW resolves every symbol here, so a missing one fails the load; RTLD_LOCAL keeps
        // one plug-in's symbols from binding another's.
        library = dlopen(path, RTLD_NOW | RTLD_LOCAL);
        if (!library && error) {
            const char* reason = dlerror();
            *error = reason ? reason : "unknown reason";
        }
    }
    return library;
}

ComponentRoutine find_entry(void* library, const char* name)
{
    return library ? reinterpret_cast<ComponentRoutine>(dlsym(library, name)) : 0;
}

}
