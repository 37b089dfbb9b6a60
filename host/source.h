#ifndef HOST_SOURCE_H
#define HOST_SOURCE_H

// Where the frames come from: a sound file that libsndfile reads, or the
// built-in test signal.

#include "options.h"

#include <cstdint>
#include <memory>
#include <string>

namespace host {

// One block at a time, one buffer per channel.
class Source {
public:
    virtual ~Source() = default;
    virtual double sampleRate() const = 0;
    virtual unsigned channelCount() const = 0;
    virtual uint64_t frameCount() const = 0;
    virtual std::string describe() const = 0;
    // Fills nFrames frames of each channel buffer; fewer at the end.
    virtual unsigned read(float* const* channels, unsigned nFrames) = 0;
};

// The options' file, or the built-in signal when they name none. A file
// that cannot be read, or that has more channels than the plug-in meters,
// is a Failure.
std::unique_ptr<Source> openSource(const Options& options);

}

#endif
