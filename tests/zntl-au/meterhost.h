#ifndef TESTS_ZNTL_METERHOST_H
#define TESTS_ZNTL_METERHOST_H

// A host of the built meter plug-in: loads the library from its bundle,
// opens an instance through the exported entry point and renders host
// buffers (one per channel) through it.

#include "au/AudioUnit.h"
#include "au/CAStreamBasicDescription.h"

#include <vector>

namespace zntltest {

// Path of the built plug-in's executable inside its bundle.
const char* plugin_path();

// The loaded library's entry points (the library stays loaded for the
// process's life, as a host keeps its plug-ins).
ComponentRoutine meter_entry();
ComponentRoutine carbon_view_entry();

struct Input {
    std::vector<std::vector<float>> channels;
    size_t position = 0;
    bool silent = false;
};

class MeterHost {
public:
    MeterHost();
    ~MeterHost();
    MeterHost(const MeterHost&) = delete;
    MeterHost& operator=(const MeterHost&) = delete;

    AudioUnit unit() const { return m_unit; }
    OSStatus setFormat(UInt32 channels, double rate);
    OSStatus initialize() { return AudioUnitInitialize(m_unit); }
    void setInput(std::vector<std::vector<float>> channels);
    // Renders nFrames of the input into m_output; flags come back in *flags.
    OSStatus render(UInt32 nFrames, AudioUnitRenderActionFlags* flags = 0);
    double reading(UInt32 index) const;
    OSStatus writeChannel(UInt32 index, unsigned channel);
    OSStatus setParameter(AudioUnitParameterID id, float value);

    Input m_input;
    std::vector<std::vector<float>> m_output;

private:
    AudioUnit m_unit;
    std::vector<unsigned char> m_list;
};

}

#endif
