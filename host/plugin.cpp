/*
 * Loads the plug-in library, opens and sets up an Audio Unit instance through its entry function,
 * and reads back its published readings. Library holds the dlopen handle in which entry() looks up
 * the entry function. Instance owns the unit: it always closes it, and uninitialises it only after
 * a successful initialize. setUp sets the stream format on both scopes, the block size, the render
 * callback and two parameters, then initialises. A call that fails in the constructor, setUp or a
 * read ends in a Failure of status 1 that names the step.
 */
#include "plugin.h"

#include "au/AudioUnitUtilities.h"
#include "au/CAStreamBasicDescription.h"
#include "failure.h"
#include "hwk/auconstants.h"
#include "zntl/zintelconstants.h"

#include <dlfcn.h>
#include <sys/stat.h>

#include <cerrno>
#include <cstring>

namespace host {

namespace {

// What the plug-in publishes (Audio Unit property hwk::AU_PROPERTY_BASE +
// index, global scope): one double in dB per reading, for channels 0 and 1
// only.
const unsigned PROPERTY_LOUDNESS[2] = {zntl::ZINTEL_PROPERTY_LOUDNESS_LEFT, zntl::ZINTEL_PROPERTY_LOUDNESS_RIGHT};
const unsigned PROPERTY_PEAK_CLIP[2] = {zntl::ZINTEL_PROPERTY_PEAK_CLIP_LEFT, zntl::ZINTEL_PROPERTY_PEAK_CLIP_RIGHT};
const unsigned PROPERTY_PEAK_HOLD[2] = {zntl::ZINTEL_PROPERTY_PEAK_HOLD_LEFT, zntl::ZINTEL_PROPERTY_PEAK_HOLD_RIGHT};
const unsigned PROPERTY_PEAK[2] = {zntl::ZINTEL_PROPERTY_PEAK_LEFT, zntl::ZINTEL_PROPERTY_PEAK_RIGHT};
// Matches the length of the PROPERTY_ arrays, which readReadings indexes by channel.
const unsigned PUBLISHED_CHANNELS = 2;

double readProperty(AudioUnit unit, unsigned index)
{
    double value = 0.0;
    UInt32 size = sizeof value;
    // The property ID is hwk::AU_PROPERTY_BASE plus the index. size goes in as the buffer's size
    // and comes back as the number of bytes written.
    Instance::check(AudioUnitGetProperty(unit, hwk::AU_PROPERTY_BASE + index, kAudioUnitScope_Global, 0, &value, &size),
                    "read a reading of the plug-in");
    // An answer of any other size would leave value partly unset or misread, so anything but
    // sizeof(double) fails.
    if (size != sizeof value) {
        fail(1, "%s: the plug-in published a reading of %u bytes, not %zu", PROGRAM, static_cast<unsigned>(size),
             sizeof value);
    }
    return value;
}

// dlopen of a FIFO waits for a writer, and of a device reads from it: only a
// regular file is loaded.
void* load(const std::string& path)
{
    struct stat status;
    // stat follows symbolic links, so a link to a regular file loads.
    if (0 != stat(path.c_str(), &status)) {
        fail(1, "%s: cannot load the plug-in '%s': %s", PROGRAM, path.c_str(), strerror(errno));
    }
    if (!S_ISREG(status.st_mode)) {
        fail(1, "%s: cannot load the plug-in '%s': not a regular file", PROGRAM, path.c_str());
    }
    // RTLD_NOW resolves all symbols at load, so unresolved symbols fail here. RTLD_LOCAL keeps the
    // library's symbols out of the resolution of libraries loaded later.
    return dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
}

}

Library::Library(const std::string& path)
    : m_handle(load(path))
{
    // A null handle means dlopen failed, or load returned one. dlerror gives the reason, and the
    // path stands in for it when there is none.
    if (!m_handle) {
        const char* error = dlerror();
        fail(1, "%s: cannot load the plug-in: %s", PROGRAM, error ? error : path.c_str());
    }
}

ComponentRoutine Library::entry() const
{
    // Clears any error pending from earlier dl calls.
    dlerror();
    void* symbol = dlsym(m_handle, zntl::ZINTEL_ENTRY_NAME);
    if (!symbol) {
        fail(1, "%s: the plug-in library has no entry function %s", PROGRAM, zntl::ZINTEL_ENTRY_NAME);
    }
    return reinterpret_cast<ComponentRoutine>(symbol);
}

Instance::Instance(ComponentRoutine entry)
    : m_unit(nullptr)
    , m_initialized(false)
{
    const ComponentDescription description = {kAudioUnitType_Effect, zntl::ZINTEL_UNIQUE_ID,
                                              zntl::ZINTEL_MANUFACTURER, 0, 0};
    // A failed open throws from the constructor, so the destructor never runs for a unit that was
    // not opened.
    check(OpenComponentWithEntry(entry, &description, &m_unit), "open the plug-in");
}

Instance::~Instance()
{
    if (m_initialized) {
        AudioUnitUninitialize(m_unit);
    }
    CloseComponent(m_unit);
}

OSStatus Instance::initialize()
{
    const OSStatus status = AudioUnitInitialize(m_unit);
    // Only a successful initialize sets m_initialized, so the destructor uninitialises only what
    // did initialise.
    m_initialized = noErr == status;
    return status;
}

void Instance::check(OSStatus status, const char* what)
{
    if (status != noErr) {
        fail(1, "%s: cannot %s (status %d)", PROGRAM, what, static_cast<int>(status));
    }
}

void setUp(Instance& instance, const Source& source, const Options& options, const AURenderCallbackStruct& input)
{
    const AudioUnit unit = instance.unit();
    const unsigned nChannels = source.channelCount();
    const double rate = source.sampleRate();
    const CAStreamBasicDescription format(rate, nChannels);
    // Input and output get the same rate and channel count. A refusal on either scope fails with
    // the count and rate asked for.
    for (AudioUnitScope scope : {kAudioUnitScope_Input, kAudioUnitScope_Output}) {
        const OSStatus status = AudioUnitSetProperty(unit, kAudioUnitProperty_StreamFormat, scope, 0, &format,
                                                     sizeof(AudioStreamBasicDescription));
        if (status != noErr) {
            fail(1, "%s: the plug-in refuses %u channels at %g Hz (status %d)", PROGRAM, nChannels, rate,
                 static_cast<int>(status));
        }
    }
    const UInt32 maxFrames = options.block;
    Instance::check(AudioUnitSetProperty(unit, kAudioUnitProperty_MaximumFramesPerSlice, kAudioUnitScope_Global, 0,
                                         &maxFrames, sizeof maxFrames),
                    "set the block size");
    Instance::check(AudioUnitSetProperty(unit, kAudioUnitProperty_SetRenderCallback, kAudioUnitScope_Input, 0, &input,
                                         sizeof input),
                    "connect the input");
    // Through the parameter listeners, as a host's own controls do, so that
    // an open view hears of the change.
    const AudioUnitParameter upsample = {unit, zntl::ZINTEL_PARAMETER_UPSAMPLE_RATE, kAudioUnitScope_Global, 0};
    // The parameter counts from 0 while --upsample counts from 1, so a factor of 4 sets 3.
    Instance::check(AUParameterSet(0, 0, &upsample, static_cast<AudioUnitParameterValue>(options.upsample - 1), 0),
                    "set the upsample rate");
    const AudioUnitParameter peakHold = {unit, zntl::ZINTEL_PARAMETER_PEAK_HOLD, kAudioUnitScope_Global, 0};
    Instance::check(AUParameterSet(0, 0, &peakHold, options.peakHold ? 1.0f : 0.0f, 0), "set the peak hold");
    // Initialising comes last, after the format, block size, callback and parameters are set.
    const OSStatus status = instance.initialize();
    if (status != noErr) {
        fail(1, "%s: the plug-in cannot initialise for %u channels at %g Hz (status %d)", PROGRAM, nChannels, rate,
             static_cast<int>(status));
    }
}

Reading readReadings(AudioUnit unit, unsigned nChannels, double time)
{
    Reading reading;
    reading.time = time;
    // Only channels 0 and 1 are published: a mono source gives one reading, and six channels give
    // two.
    const unsigned published = nChannels < PUBLISHED_CHANNELS ? nChannels : PUBLISHED_CHANNELS;
    for (unsigned c = 0; c < published; ++c) {
        // Each channel's entry is brace-initialised in the order peak, peak hold, peak clip,
        // loudness, so the values fill the Reading entry's fields in that order.
        reading.channels.push_back({readProperty(unit, PROPERTY_PEAK[c]), readProperty(unit, PROPERTY_PEAK_HOLD[c]),
                                    readProperty(unit, PROPERTY_PEAK_CLIP[c]),
                                    readProperty(unit, PROPERTY_LOUDNESS[c])});
    }
    return reading;
}

}
