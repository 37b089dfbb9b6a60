#ifndef ZNTL_PEAKMETER_H
#define ZNTL_PEAKMETER_H

#include "dsp/interpolationfilter.h"
#include "util/assert.h"

#include <atomic>
#include <climits>
#include <cmath>
#include <cstddef>

namespace zntl {

// Peak of the signal upsampled by 1 to 4 (factor 1 is the sample peak), with a
// level that falls 26 dB in 3 s, a hold of 10 s (or for ever) and the highest
// level at or above full scale. The kernel reads and resets the level fields
// from other threads without a lock, so they are relaxed atomics: each is one
// double or counter, and a reset that lands while a chunk is metered wins
// over the values that chunk would store.
template <typename T>
class PeakMeter {
public:
    static const unsigned CHUNK_FRAMES = 4096;

    PeakMeter(double sampleRate, unsigned upsampleRate)
        : m_filter(upsampleRate, 2, 1.0)
        , m_buffer(new T[upsampleRate * CHUNK_FRAMES]())
        , m_level(0.0)
        , m_clipLevel(0.0)
        , m_holdLevel(0.0)
        , m_sampleRate(sampleRate)
        , m_holdCounter(0)
        , m_nSamples(upsampleRate * CHUNK_FRAMES)
        , m_upsampleRate(upsampleRate)
        , m_infiniteHold(false)
    {
    }
    PeakMeter(const PeakMeter&) = delete;
    PeakMeter& operator=(const PeakMeter&) = delete;

    ~PeakMeter() { delete[] m_buffer; }

    void process(const T* source, unsigned nFrames, unsigned stride)
    {
        UTIL_ASSERT(0 == (m_nSamples % m_upsampleRate));
        const unsigned chunkFrames = m_nSamples / m_upsampleRate;
        const double rate = m_upsampleRate * m_sampleRate;
        const double fall = 1.0 / pow(10.0, 0.43333333333333335 / rate);
        // The hold drops after ten seconds of upsampled samples; for a whole
        // counter, reaching 10 x rate and reaching its ceiling are the same.
        const double holdSamples = ceil(10.0 * rate);
        const unsigned holdCount = holdSamples < UINT_MAX ? static_cast<unsigned>(holdSamples) : UINT_MAX;

        while (nFrames > 0) {
            const unsigned n = nFrames < chunkFrames ? nFrames : chunkFrames;
            if (1 == m_upsampleRate) {
                // Upsampling by 1 leaves the samples as they are: meter them
                // where they lie instead of copying them twice.
                meterChunk(source, n, stride, fall, holdCount);
            } else {
                for (unsigned i = 0; i < n; ++i) {
                    m_buffer[i] = source[static_cast<size_t>(i) * stride];
                }
                m_filter.upsample(m_buffer, m_buffer, n, 1, true);
                meterChunk(m_buffer, n * m_upsampleRate, 1, fall, holdCount);
            }
            source += static_cast<size_t>(n) * stride;
            nFrames -= n;
        }
    }

    void reset()
    {
        m_filter.reset();
        m_level.store(0.0, std::memory_order_relaxed);
        m_clipLevel.store(0.0, std::memory_order_relaxed);
        m_holdLevel.store(0.0, std::memory_order_relaxed);
        m_holdCounter.store(0, std::memory_order_relaxed);
    }

private:
    void meterChunk(const T* samples, unsigned nSamples, size_t stride, double fall, unsigned holdCount)
    {
        // Locals keep the loop in registers; the fields are stored once
        // per chunk. A reset from another thread during the chunk changes
        // a field under us: then the reset stands and the chunk's value
        // for that field is dropped.
        const double clip0 = m_clipLevel.load(std::memory_order_relaxed);
        const double hold0 = m_holdLevel.load(std::memory_order_relaxed);
        const unsigned counter0 = m_holdCounter.load(std::memory_order_relaxed);
        double level = m_level.load(std::memory_order_relaxed);
        double clip = clip0;
        double hold = hold0;
        unsigned counter = counter0;
        const bool infinite = m_infiniteHold;
        for (unsigned i = 0; i < nSamples; ++i) {
            const double a = std::fabs(static_cast<double>(samples[i * stride]));
            // A select, not a branch: it becomes one max instruction, which
            // keeps the chain from sample to sample short.
            level = a > level ? a : level;
            if (a >= (clip > 1.0 ? clip : 1.0)) {
                clip = a;
            }
            if (level >= hold || (!infinite && counter >= holdCount)) {
                hold = level;
                counter = 0;
            }
            if (!infinite) {
                ++counter;
            }
            level *= fall;
        }
        m_level.store(level, std::memory_order_relaxed);
        double expected = clip0;
        m_clipLevel.compare_exchange_strong(expected, clip, std::memory_order_relaxed);
        expected = hold0;
        if (m_holdCounter.load(std::memory_order_relaxed) == counter0
            && m_holdLevel.compare_exchange_strong(expected, hold, std::memory_order_relaxed)) {
            m_holdCounter.store(counter, std::memory_order_relaxed);
        }
    }

public:
    dsp::InterpolationFilter<T> m_filter;
    T* m_buffer;
    std::atomic<double> m_level;
    std::atomic<double> m_clipLevel;
    std::atomic<double> m_holdLevel;
    double m_sampleRate;
    std::atomic<unsigned> m_holdCounter;
    unsigned m_nSamples;
    unsigned m_upsampleRate;
    bool m_infiniteHold;
};

}

#endif
