/*
 * Supplies the frames to the render, either as a generated sine or by reading a sound file through
 * libsndfile; openSource picks one depending on whether the options name a file. The sine computes
 * each sample from its absolute frame position. The file source checks the file and its header
 * when it is built, then splits each block of interleaved samples into one buffer per channel. Any
 * error goes through fail.
 */
#include "source.h"

#include "failure.h"

#include <sndfile.h>

#if defined(__SSE2__)
#include <xmmintrin.h>
#endif
#include <sys/stat.h>

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <vector>

namespace host {

namespace {

// The built-in signal: a 997 Hz sine, channel c at -20 - 6c dBFS.
const double SIGNAL_FREQUENCY = 997.0;
// So channel 0 is at -20 dBFS and channel 1 at -26 dBFS.
const double SIGNAL_LEVEL = -20.0;
const double SIGNAL_LEVEL_STEP = -6.0;

class SineSource : public Source {
public:
    // The length is the duration rounded to whole frames: 1.5 s at 48000 Hz gives 72000.
    SineSource(double rate, unsigned channels, double duration)
        : m_rate(rate)
        , m_channels(channels)
        , m_frames(static_cast<uint64_t>(std::llround(duration * rate)))
        , m_position(0)
    {
    }

    double sampleRate() const override { return m_rate; }
    unsigned channelCount() const override { return m_channels; }
    uint64_t frameCount() const override { return m_frames; }
    std::string describe() const override
    {
        char text[160];
        snprintf(text, sizeof text, "built-in %g Hz sine, channel n at %g - %gn dBFS", SIGNAL_FREQUENCY, SIGNAL_LEVEL,
                 -SIGNAL_LEVEL_STEP);
        return text;
    }

    unsigned read(float* const* channels, unsigned nFrames) override
    {
        // m_position never passes m_frames, so left cannot wrap; n is the smaller of left and
        // nFrames, and 0 at the end.
        const uint64_t left = m_frames - m_position;
        const unsigned n = left < nFrames ? static_cast<unsigned>(left) : nFrames;
        for (unsigned c = 0; c < m_channels; ++c) {
            // For channel 1: 10^(-26/20) ≈ 0.0501.
            const double amplitude = std::pow(10.0, (SIGNAL_LEVEL + SIGNAL_LEVEL_STEP * c) / 20.0);
            for (unsigned j = 0; j < n; ++j) {
                // The phase is reduced to whole periods before the sine so
                // that long runs keep their precision.
                const double phase = std::fmod(static_cast<double>(m_position + j) * SIGNAL_FREQUENCY, m_rate) / m_rate;
                channels[c][j] = static_cast<float>(amplitude * std::sin(2.0 * M_PI * phase));
            }
        }
        m_position += n;
        return n;
    }

private:
    double m_rate;
    unsigned m_channels;
    uint64_t m_frames;
    uint64_t m_position;
};

class FileSource : public Source {
public:
    explicit FileSource(const std::string& path)
        : m_path(path)
        , m_file(nullptr)
    {
        struct stat status;
        // stat runs first so that a missing path or a directory gets its own message before
        // libsndfile is tried.
        if (0 != stat(path.c_str(), &status)) {
            fail(1, "%s: cannot read '%s': %s", PROGRAM, path.c_str(), strerror(errno));
        }
        if (!S_ISREG(status.st_mode)) {
            fail(1, "%s: cannot read '%s': not a regular file", PROGRAM, path.c_str());
        }
        // In read mode libsndfile expects a zeroed SF_INFO and fills it with the header it finds.
        memset(&m_info, 0, sizeof m_info);
        m_file = sf_open(path.c_str(), SFM_READ, &m_info);
        if (!m_file) {
            // With a null handle, sf_error reports why the last open failed.
            const int error = sf_error(nullptr);
            if (SF_ERR_UNRECOGNISED_FORMAT == error) {
                fail(1, "%s: '%s' is not an audio file in a format libsndfile reads", PROGRAM, path.c_str());
            }
            if (SF_ERR_UNSUPPORTED_ENCODING == error) {
                fail(1, "%s: '%s' uses an unsupported encoding", PROGRAM, path.c_str());
            }
            fail(1, "%s: cannot read '%s': %s", PROGRAM, path.c_str(), sf_strerror(nullptr));
        }
        if (m_info.channels < 1 || m_info.samplerate < 1 || m_info.frames < 0) {
            // The file is closed here because a constructor that fails does not run the
            // destructor.
            sf_close(m_file);
            fail(1, "%s: '%s' has an unusable header (%d channels, %d Hz)", PROGRAM, path.c_str(), m_info.channels,
                 m_info.samplerate);
        }
        if (static_cast<unsigned>(m_info.channels) > MAX_CHANNELS) {
            sf_close(m_file);
            fail(1, "%s: '%s' has %d channels; the plug-in meters at most %u", PROGRAM, path.c_str(), m_info.channels,
                 MAX_CHANNELS);
        }
    }
    FileSource(const FileSource&) = delete;
    FileSource& operator=(const FileSource&) = delete;
    // m_file is never null here, since a failed open never finishes the constructor.
    ~FileSource() override { sf_close(m_file); }

    double sampleRate() const override { return m_info.samplerate; }
    unsigned channelCount() const override { return static_cast<unsigned>(m_info.channels); }
    uint64_t frameCount() const override { return static_cast<uint64_t>(m_info.frames); }
    std::string describe() const override { return m_path; }

    unsigned read(float* const* channels, unsigned nFrames) override
    {
        const unsigned nChannels = channelCount();
        // The scratch buffer grows to one block of interleaved samples (1024 floats for 512 stereo
        // frames) and is reused after that.
        m_interleaved.resize(static_cast<size_t>(nFrames) * nChannels);
        const sf_count_t got = sf_readf_float(m_file, m_interleaved.data(), nFrames);
        if (sf_error(m_file) != SF_ERR_NO_ERROR) {
            fail(1, "%s: cannot read '%s': %s", PROGRAM, m_path.c_str(), sf_strerror(m_file));
        }
        // got is at most nFrames; it is 0 once the file is exhausted.
        const unsigned n = got > 0 ? static_cast<unsigned>(got) : 0;
        // Straight into the staged channel buffers; stereo, the usual case,
        // in one pass.
        const float* from = m_interleaved.data();
        if (2 == nChannels) {
            float* left = channels[0];
            float* right = channels[1];
            unsigned j = 0;
#if defined(__SSE2__)
            // Each pass takes four frames from two unaligned loads: the even lanes give l0 l1 l2
            // l3 and the odd lanes r0 r1 r2 r3.
            for (; j + 4 <= n; j += 4) {
                const __m128 first = _mm_loadu_ps(from + 2 * j);      // l0 r0 l1 r1
                const __m128 second = _mm_loadu_ps(from + 2 * j + 4); // l2 r2 l3 r3
                _mm_storeu_ps(left + j, _mm_shuffle_ps(first, second, _MM_SHUFFLE(2, 0, 2, 0)));
                _mm_storeu_ps(right + j, _mm_shuffle_ps(first, second, _MM_SHUFFLE(3, 1, 3, 1)));
            }
#endif
            // This handles the last frames (up to three) left over from the vector loop, or every
            // frame without SSE2.
            for (; j < n; ++j) {
                left[j] = from[2 * j];
                right[j] = from[2 * j + 1];
            }
            return n;
        }
        for (unsigned c = 0; c < nChannels; ++c) {
            float* to = channels[c];
            for (unsigned j = 0; j < n; ++j) {
                // Channel c of frame j sits at j·nChannels + c: with 6 channels, frame 2, channel
                // 1 is at index 13.
                to[j] = from[static_cast<size_t>(j) * nChannels + c];
            }
        }
        return n;
    }

private:
    std::string m_path;
    SNDFILE* m_file;
    SF_INFO m_info;
    std::vector<float> m_interleaved;
};

}

std::unique_ptr<Source> openSource(const Options& options)
{
    // With no file named, the sine takes its rate, channel count and duration from the options.
    if (options.file.empty()) {
        return std::unique_ptr<Source>(new SineSource(options.rate, options.channels, options.duration));
    }
    return std::unique_ptr<Source>(new FileSource(options.file));
}

}
