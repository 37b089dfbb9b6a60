#ifndef TESTS_SUPPORT_AUHOST_H
#define TESTS_SUPPORT_AUHOST_H

// A host for an Audio Unit: opens an instance through its entry point and
// renders host buffers, one per channel, through it. It reports by status
// codes, never through the test framework, so that the benchmarks host the
// plug-in with it too.

#include "au/AudioUnit.h"

#include <functional>
#include <string>
#include <vector>

namespace qorvtest {

// What the host feeds an instance: one buffer per channel, read from
// `position` on; a channel or a frame beyond the buffers reads as 0.
// `silent` marks the pulled input silent; `pulls` counts the pulls.
// `onPull`, when set, runs first at each pull, on the render's thread, with
// the render's time stamp: what a host's input callback may do besides
// filling the buffers (read its unit's properties, call the unit).
struct HostInput {
    std::vector<std::vector<float>> channels;
    size_t position = 0;
    bool silent = false;
    int pulls = 0;
    std::function<void(const AudioTimeStamp&)> onPull;
};

// An open instance with a host's buffers around it: the render callback
// pulls from m_input, and render writes into m_output. Once the output is
// prepared, rendering allocates nothing on the host's side.
class AuHost {
public:
    // Output samples are set to this before each render that prepares them,
    // so that a sample the plug-in did not write shows.
    static constexpr float OUTPUT_SENTINEL = 12345.0f;

    AuHost(ComponentRoutine entry, const ComponentDescription& description);
    ~AuHost();
    AuHost(const AuHost&) = delete;
    AuHost& operator=(const AuHost&) = delete;

    // noErr when the instance is open; otherwise unit() is null.
    OSStatus openStatus() const { return m_openStatus; }
    AudioUnit unit() const { return m_unit; }
    // Closes the instance before the host goes (once; later calls give
    // noErr). unit() keeps the closed instance's handle.
    OSStatus close();

    // Non-interleaved float at the rate, on the input and the output bus.
    OSStatus setFormat(UInt32 inputChannels, UInt32 outputChannels, double rate);
    OSStatus setMaxFrames(UInt32 frames);
    OSStatus initialize();
    OSStatus setParameter(AudioUnitParameterID id, AudioUnitParameterValue value);

    // New input, read from its first frame on.
    void setInput(std::vector<std::vector<float>> channels);
    // Input of nFrames per channel; sample i of channel c is generator(c, i).
    void setInput(UInt32 nChannels, size_t nFrames, float (*generator)(unsigned c, size_t i));

    // Output buffers of nFrames for nChannels, set to OUTPUT_SENTINEL, and
    // the buffer list that points at them.
    void prepareOutput(UInt32 nChannels, UInt32 nFrames);
    // Renders nFrames into the buffer list as it stands (a test may spoil
    // it through outputList()); flags come back in *flags. The time stamp
    // counts the frames rendered so far, as a host's does.
    OSStatus render(UInt32 nFrames, AudioUnitRenderActionFlags* flags = 0);
    AudioBufferList* outputList();

    HostInput m_input;
    std::vector<std::vector<float>> m_output;

private:
    OSStatus m_openStatus;
    AudioUnit m_unit;
    bool m_open;
    std::vector<unsigned char> m_listStorage;
    Float64 m_sampleTime;
};

// Loads a plug-in library, once per path, and keeps it loaded for the
// process's life, as a host keeps its plug-ins. Null when it cannot be
// loaded, with the loader's reason in *error.
void* load_plugin(const char* path, std::string* error);

// An entry point of a loaded library, as a host finds it by name; null
// when the library has no such symbol.
ComponentRoutine find_entry(void* library, const char* name);

}

#endif
