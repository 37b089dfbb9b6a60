#ifndef ZNTL_PEAKMETER_H
#define ZNTL_PEAKMETER_H

#include "dsp/instructionset.h"
#include "dsp/interpolationfilter.h"
#include "util/assert.h"

#include <atomic>
#include <cfloat>
#include <climits>
#include <cmath>
#include <cstddef>
#include <type_traits>

#if QORV_DSP_X86_VECTOR
#include <immintrin.h>
#endif

namespace zntl {

// Peak of the signal upsampled by 1 to 4 (factor 1 is the sample peak), with a
// level that falls 26 dB in 3 s, a hold of 10 s (or for ever) and the highest
// level at or above full scale. The kernel reads and resets the level fields
// from other threads without a lock, so they are relaxed atomics: each is one
// double or counter, and a reset that lands while a chunk is metered wins
// over the values that chunk would store.
//
// A sample that is not a number or infinite is metered as a full-scale over:
// the clip level shows it, and the level and the hold fall from full scale
// as after any such sample, where an infinite level would never fall.
template <typename T>
class PeakMeter {
public:
    static const unsigned CHUNK_FRAMES = 4096;
    // Upsampled samples metered at once against the decay powers.
    static const unsigned BLOCK = 64;

    PeakMeter(double sampleRate, unsigned upsampleRate)
        : m_filter(upsampleRate, 2, 1.0)
        , m_buffer(new T[upsampleRate * CHUNK_FRAMES])
        , m_level(0.0)
        , m_clipLevel(0.0)
        , m_holdLevel(0.0)
        , m_sampleRate(sampleRate)
        , m_holdCounter(0)
        , m_nSamples(upsampleRate * CHUNK_FRAMES)
        , m_upsampleRate(upsampleRate)
        , m_infiniteHold(false)
    {
        // Fall per upsampled sample: 8.666... dB per second at any factor.
        const double rate = m_upsampleRate * m_sampleRate;
        m_fall = 1.0 / pow(10.0, 0.43333333333333335 / rate);
        for (unsigned k = 0; k <= BLOCK; ++k) {
            m_falls[k] = 1.0 / pow(10.0, 0.43333333333333335 * k / rate);
        }
        for (unsigned j = 0; j < BLOCK; ++j) {
            m_fallsToEnd[j] = m_falls[BLOCK - j];
        }
        // The hold drops after ten seconds of upsampled samples; for a whole
        // counter, reaching 10 x rate and reaching its ceiling are the same.
        const double holdSamples = ceil(10.0 * rate);
        m_holdCount = holdSamples < UINT_MAX ? static_cast<unsigned>(holdSamples) : UINT_MAX;
    }
    PeakMeter(const PeakMeter&) = delete;
    PeakMeter& operator=(const PeakMeter&) = delete;

    ~PeakMeter() { delete[] m_buffer; }

    // Allocates nothing.
    void process(const T* source, unsigned nFrames, unsigned stride)
    {
        UTIL_ASSERT(0 == (m_nSamples % m_upsampleRate));
        const unsigned chunkFrames = m_nSamples / m_upsampleRate;
        while (nFrames > 0) {
            const unsigned n = nFrames < chunkFrames ? nFrames : chunkFrames;
            if (1 == m_upsampleRate) {
                // Upsampling by 1 leaves the samples as they are: meter them
                // where they lie.
                meterChunk(source, n, stride);
            } else {
                m_filter.upsampleInto(source, n, stride, m_buffer);
                meterChunk(m_buffer, n * m_upsampleRate, 1);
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
    // What the metering of a chunk carries from sample to sample.
    struct _Levels {
        double level;
        double clip;
        double hold;
        unsigned counter;
        bool infinite;
    };

    // Of n samples x_j: the largest |x_j|, the largest |x_j| x falls[j], and
    // the sum of the |x_j|, which is finite only when every sample is.
    struct _Summary {
        double max;
        double fallen;
        double sum;
    };

    static double magnitude(T x) { return std::fabs(static_cast<double>(x)); }

    void meterChunk(const T* samples, unsigned nSamples, size_t stride)
    {
        // Locals keep the loop in registers; the fields are stored once
        // per chunk. A reset from another thread during the chunk changes
        // a field under us: then the reset stands and the chunk's value
        // for that field is dropped.
        _Levels v;
        const double clip0 = m_clipLevel.load(std::memory_order_relaxed);
        const double hold0 = m_holdLevel.load(std::memory_order_relaxed);
        const unsigned counter0 = m_holdCounter.load(std::memory_order_relaxed);
        v.level = m_level.load(std::memory_order_relaxed);
        v.clip = clip0;
        v.hold = hold0;
        v.counter = counter0;
        v.infinite = m_infiniteHold;
        for (unsigned b = 0; b < nSamples; b += BLOCK) {
            const unsigned n = nSamples - b < BLOCK ? nSamples - b : BLOCK;
            meterBlock(samples + b * stride, n, stride, v);
        }
        m_level.store(v.level, std::memory_order_relaxed);
        // Unchanged values need no exchange, only the check that no reset
        // came.
        if (v.clip != clip0) {
            double expected = clip0;
            m_clipLevel.compare_exchange_strong(expected, v.clip, std::memory_order_relaxed);
        }
        if (m_holdCounter.load(std::memory_order_relaxed) == counter0) {
            double expected = hold0;
            if (v.hold != hold0 ? m_holdLevel.compare_exchange_strong(expected, v.hold, std::memory_order_relaxed)
                                : m_holdLevel.load(std::memory_order_relaxed) == hold0) {
                m_holdCounter.store(v.counter, std::memory_order_relaxed);
            }
        }
    }

    // Up to BLOCK samples at once. The level falls by the same factor every
    // sample, so after the block it is the largest of the starting level and
    // each sample's magnitude, each fallen by the samples that follow it:
    // one maximum of products with precomputed powers of the fall, instead
    // of a chain of maxima and products. Clip and hold change only where a
    // sample reaches them, which the block's maximum shows, and then take
    // that sample's own value. A block that holds a sample that is not
    // finite, or in which the hold's ten seconds run out (its value then is
    // the falling level at that sample), or that starts with the level at
    // the hold (after a hold reset) is metered sample by sample.
    void meterBlock(const T* x, unsigned n, size_t stride, _Levels& v) const
    {
        const bool timeout = !v.infinite && static_cast<unsigned long long>(v.counter) + n > m_holdCount;
        const bool levelAtHold = v.level >= v.hold && !(0.0 == v.level && 0.0 == v.hold);
        if (timeout || levelAtHold) {
            meterExactly(x, n, stride, v);
            return;
        }
        // Sample j is weighed with falls[n - j], which fallsToEnd holds for
        // a full block.
        const double* falls = m_fallsToEnd + (BLOCK - n);
        _Summary s;
#if QORV_DSP_X86_VECTOR
        if (std::is_same<T, double>::value && dsp::INSTRUCTION_SET_AVX2 == dsp::instruction_set()) {
            s = summariseAvx2(reinterpret_cast<const double*>(x), n, stride, falls);
        } else
#endif
        {
            s = summarisePortable(x, n, stride, falls);
        }
        if (!(s.sum <= DBL_MAX)) {
            meterExactly(x, n, stride, v);
            return;
        }
        if (s.max >= (v.clip > 1.0 ? v.clip : 1.0)) {
            v.clip = s.max;
        }
        if (s.max >= v.hold) {
            // Each sample at or above the hold so far sets it to itself and
            // restarts the count; the last of them is the last sample that
            // equals the block's maximum.
            unsigned last = n - 1;
            while (magnitude(x[last * stride]) != s.max) {
                --last;
            }
            v.hold = s.max;
            v.counter = v.infinite ? 0 : n - last;
        } else if (!v.infinite) {
            v.counter += n;
        }
        const double level = v.level * m_falls[n];
        v.level = s.fallen > level ? s.fallen : level;
    }

    // The level, clip and hold rules applied to each sample in turn.
    void meterExactly(const T* x, unsigned n, size_t stride, _Levels& v) const
    {
        for (unsigned j = 0; j < n; ++j) {
            double a = magnitude(x[j * stride]);
            if (!(a <= DBL_MAX)) {
                a = 1.0;
            }
            v.level = a > v.level ? a : v.level;
            if (a >= (v.clip > 1.0 ? v.clip : 1.0)) {
                v.clip = a;
            }
            if (v.level >= v.hold || (!v.infinite && v.counter >= m_holdCount)) {
                v.hold = v.level;
                v.counter = 0;
            }
            if (!v.infinite) {
                ++v.counter;
            }
            v.level *= m_fall;
        }
    }

    // Four lanes, sample j in lane j % 4, combined in a fixed order: the
    // vector path computes exactly these values.
    static _Summary summarisePortable(const T* x, unsigned n, size_t stride, const double* falls)
    {
        double max[4] = {0, 0, 0, 0};
        double fallen[4] = {0, 0, 0, 0};
        double sum[4] = {0, 0, 0, 0};
        for (unsigned j = 0; j < n; ++j) {
            const unsigned k = j % 4;
            const double a = magnitude(x[j * stride]);
            max[k] = a > max[k] ? a : max[k];
            const double f = a * falls[j];
            fallen[k] = f > fallen[k] ? f : fallen[k];
            sum[k] += a;
        }
        return combine(max, fallen, sum);
    }

    static _Summary combine(const double* max, const double* fallen, const double* sum)
    {
        _Summary s;
        const double m01 = max[1] > max[0] ? max[1] : max[0];
        const double m23 = max[3] > max[2] ? max[3] : max[2];
        s.max = m23 > m01 ? m23 : m01;
        const double f01 = fallen[1] > fallen[0] ? fallen[1] : fallen[0];
        const double f23 = fallen[3] > fallen[2] ? fallen[3] : fallen[2];
        s.fallen = f23 > f01 ? f23 : f01;
        s.sum = (sum[0] + sum[1]) + (sum[2] + sum[3]);
        return s;
    }

#if QORV_DSP_X86_VECTOR
    // A maximum instruction answers its second operand when the first is
    // not a number, as the portable a > m ? a : m does.
    QORV_DSP_AVX2 static _Summary summariseAvx2(const double* x, unsigned n, size_t stride, const double* falls)
    {
        const __m256d signBit = _mm256_set1_pd(-0.0);
        __m256d max = _mm256_setzero_pd();
        __m256d fallen = _mm256_setzero_pd();
        __m256d sum = _mm256_setzero_pd();
        unsigned j = 0;
        for (; j + 4 <= n; j += 4) {
            __m256d samples;
            if (1 == stride) {
                samples = _mm256_loadu_pd(x + j);
            } else {
                const double* p = x + j * stride;
                samples = _mm256_set_pd(p[3 * stride], p[2 * stride], p[stride], p[0]);
            }
            const __m256d a = _mm256_andnot_pd(signBit, samples);
            max = _mm256_max_pd(a, max);
            fallen = _mm256_max_pd(_mm256_mul_pd(a, _mm256_loadu_pd(falls + j)), fallen);
            sum = _mm256_add_pd(sum, a);
        }
        double lanes[3][4];
        _mm256_storeu_pd(lanes[0], max);
        _mm256_storeu_pd(lanes[1], fallen);
        _mm256_storeu_pd(lanes[2], sum);
        for (unsigned k = 0; j < n; ++j, ++k) {
            const double a = std::fabs(x[j * stride]);
            lanes[0][k] = a > lanes[0][k] ? a : lanes[0][k];
            const double f = a * falls[j];
            lanes[1][k] = f > lanes[1][k] ? f : lanes[1][k];
            lanes[2][k] += a;
        }
        return combine(lanes[0], lanes[1], lanes[2]);
    }
#endif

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

private:
    // Computed once for the rate: the fall per upsampled sample, the fall
    // over k samples for k up to BLOCK, the fall from sample j to the end
    // of a full block, and the hold time in upsampled samples.
    double m_fall;
    double m_falls[BLOCK + 1];
    double m_fallsToEnd[BLOCK];
    unsigned m_holdCount;
};

}

#endif
