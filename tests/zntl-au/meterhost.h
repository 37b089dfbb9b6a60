#ifndef TESTS_ZNTL_AU_METERHOST_H
#define TESTS_ZNTL_AU_METERHOST_H

// The built meter plug-in, loaded from its bundle, in the shared test host.

#include "support/auhost.h"

namespace zntltest {

// Path of the built plug-in's executable inside its bundle.
const char* plugin_path();

// The loaded library's entry points (the library stays loaded for the
// process's life, as a host keeps its plug-ins).
ComponentRoutine meter_entry();
ComponentRoutine carbon_view_entry();

// An instance of the meter that takes long host buffers.
class MeterHost : public qorvtest::AuHost {
public:
    MeterHost();

    // The same channel count on both buses.
    OSStatus setFormat(UInt32 channels, double rate) { return AuHost::setFormat(channels, channels, rate); }
    // Renders nFrames of the input into output buffers made for them.
    OSStatus render(UInt32 nFrames, AudioUnitRenderActionFlags* flags = 0);
    // A reading: plug-in property `index`, a double.
    double reading(UInt32 index) const;
    OSStatus writeChannel(UInt32 index, unsigned channel);
};

}

#endif
