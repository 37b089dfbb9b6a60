#ifndef HOST_PLUGIN_H
#define HOST_PLUGIN_H

// The plug-in as the host holds it: its library, one open instance, the
// set-up before playing, and the readings it publishes.

#include "au/AudioUnit.h"
#include "options.h"
#include "source.h"

#include <string>
#include <vector>

namespace host {

// The plug-in library. It stays loaded until the process ends, as in most
// hosts: what the library made when it was loaded (its bundle registration)
// belongs to it, and unloading it would leave that behind unreachable.
class Library {
public:
    // Loads the library, which must be a regular file.
    explicit Library(const std::string& path);
    Library(const Library&) = delete;
    Library& operator=(const Library&) = delete;

    ComponentRoutine entry() const;

private:
    void* m_handle;
};

// One open instance, closed (and uninitialised) when done.
class Instance {
public:
    explicit Instance(ComponentRoutine entry);
    Instance(const Instance&) = delete;
    Instance& operator=(const Instance&) = delete;
    ~Instance();

    AudioUnit unit() const { return m_unit; }

    OSStatus initialize();

    // A Failure "cannot <what>" unless the status is noErr.
    static void check(OSStatus status, const char* what);

private:
    AudioUnit m_unit;
    bool m_initialized;
};

// What a host does before playing: stream format on both buses, block size,
// the input connection and the parameters, then initialisation.
void setUp(Instance& instance, const Source& source, const Options& options, const AURenderCallbackStruct& input);

// What the plug-in publishes of one channel, in dB.
struct ChannelReading {
    double peak;
    double hold;
    double clip;
    double loudness;
};

// The readings of channels 0 and 1 (those the stream has) at a time of the
// audio.
struct Reading {
    double time;
    std::vector<ChannelReading> channels;
};

Reading readReadings(AudioUnit unit, unsigned nChannels, double time);

}

#endif
