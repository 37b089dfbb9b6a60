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

    // Allocates nothing. Answers whether every sample metered was finite.
    bool process(const T* source, unsigned nFrames, unsigned stride)
    {
        UTIL_ASSERT(0 == (m_nSamples % m_upsampleRate));
        const unsigned chunkFrames = m_nSamples / m_upsampleRate;
        bool finite = true;
        while (nFrames > 0) {
            const unsigned n = nFrames < chunkFrames ? nFrames : chunkFrames;
            if (1 == m_upsampleRate) {
                // Upsampling by 1 leaves the samples as they are: meter them
                // where they lie.
                finite &= meterChunk(source, n, stride);
            } else {
                m_filter.upsampleInto(source, n, stride, m_buffer);
                finite &= meterChunk(m_buffer, n * m_upsampleRate, 1);
            }
            source += static_cast<size_t>(n) * stride;
            nFrames -= n;
        }
        return finite;
    }

    // Meters channel c of an interleaved block (source + c, frames stride
    // apart) with meters[c], for c below nMeters: the same as each meter
    // processing its channel alone. Neighbouring meters at factor 1 of one
    // rate take their samples two or four channels at a time on the vector
    // path. Allocates nothing. Answers whether every sample was finite.
    static bool processChannels(PeakMeter* const meters[], unsigned nMeters, const T* source, unsigned stride,
                                unsigned nFrames)
    {
        bool finite = true;
        for (unsigned c = 0; c < nMeters;) {
            const unsigned width = togetherWidth(meters + c, nMeters - c);
            if (1 == width) {
                finite &= meters[c]->process(source + c, nFrames, stride);
            } else {
                finite &= processTogether(meters + c, width, source + c, stride, nFrames);
            }
            c += width;
        }
        return finite;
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
    // What the metering of a chunk carries from sample to sample, and the
    // fields as the chunk found them.
    struct _Levels {
        double level;
        double clip;
        double hold;
        unsigned counter;
        bool infinite;
        double clip0;
        double hold0;
        unsigned counter0;
    };

    // Of n samples x_j: the largest |x_j|, the largest |x_j| x falls[j], and
    // whether each is finite.
    struct _Summary {
        double max;
        double fallen;
        bool finite;
    };

    static double magnitude(T x) { return std::fabs(static_cast<double>(x)); }

    // Locals keep the metering in registers; the fields are stored once per
    // chunk. A reset from another thread during the chunk changes a field
    // under us: then the reset stands and the chunk's value for that field
    // is dropped.
    _Levels loadLevels() const
    {
        _Levels v;
        v.clip0 = m_clipLevel.load(std::memory_order_relaxed);
        v.hold0 = m_holdLevel.load(std::memory_order_relaxed);
        v.counter0 = m_holdCounter.load(std::memory_order_relaxed);
        v.level = m_level.load(std::memory_order_relaxed);
        v.clip = v.clip0;
        v.hold = v.hold0;
        v.counter = v.counter0;
        v.infinite = m_infiniteHold;
        return v;
    }

    void storeLevels(const _Levels& v)
    {
        m_level.store(v.level, std::memory_order_relaxed);
        // Unchanged values need no exchange, only the check that no reset
        // came.
        if (v.clip != v.clip0) {
            double expected = v.clip0;
            m_clipLevel.compare_exchange_strong(expected, v.clip, std::memory_order_relaxed);
        }
        if (m_holdCounter.load(std::memory_order_relaxed) == v.counter0) {
            double expected = v.hold0;
            if (v.hold != v.hold0 ? m_holdLevel.compare_exchange_strong(expected, v.hold, std::memory_order_relaxed)
                                  : m_holdLevel.load(std::memory_order_relaxed) == v.hold0) {
                m_holdCounter.store(v.counter, std::memory_order_relaxed);
            }
        }
    }

    bool meterChunk(const T* samples, unsigned nSamples, size_t stride)
    {
        _Levels v = loadLevels();
        bool finite = true;
        for (unsigned b = 0; b < nSamples; b += BLOCK) {
            const unsigned n = nSamples - b < BLOCK ? nSamples - b : BLOCK;
            const T* x = samples + b * stride;
            _Summary s = {0.0, 0.0, true};
            if (!needsEachSample(v, n)) {
                s = summarise(x, n, stride, fallsFor(n));
            }
            finite &= meterBlock(x, n, stride, v, s);
        }
        storeLevels(v);
        return finite;
    }

    // Samples j of a block of n are weighed with falls[n - j], which
    // fallsToEnd holds for a full block.
    const double* fallsFor(unsigned n) const { return m_fallsToEnd + (BLOCK - n); }

    // Up to BLOCK samples at once. The level falls by the same factor every
    // sample, so after the block it is the largest of the starting level and
    // each sample's magnitude, each fallen by the samples that follow it:
    // one maximum of products with precomputed powers of the fall, instead
    // of a chain of maxima and products. Clip and hold change only where a
    // sample reaches them, which the block's maximum shows, and then take
    // that sample's own value. A block in which the hold's ten seconds run
    // out (its value then is the falling level at that sample), or that
    // starts with the level at the hold (after a hold reset), or that holds
    // a sample that is not finite, is metered sample by sample.
    bool needsEachSample(const _Levels& v, unsigned n) const
    {
        const bool timeout = !v.infinite && static_cast<unsigned long long>(v.counter) + n > m_holdCount;
        const bool levelAtHold = v.level >= v.hold && !(0.0 == v.level && 0.0 == v.hold);
        return timeout || levelAtHold;
    }

    // Meters a block with its summary, made unless needsEachSample. Answers
    // whether every sample was finite.
    bool meterBlock(const T* x, unsigned n, size_t stride, _Levels& v, const _Summary& s) const
    {
        if (needsEachSample(v, n) || !s.finite) {
            return meterExactly(x, n, stride, v);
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
        return true;
    }

    // The level, clip and hold rules applied to each sample in turn.
    bool meterExactly(const T* x, unsigned n, size_t stride, _Levels& v) const
    {
        bool finite = true;
        for (unsigned j = 0; j < n; ++j) {
            double a = magnitude(x[j * stride]);
            if (!(a <= DBL_MAX)) {
                a = 1.0;
                finite = false;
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
        return finite;
    }

    // How many meters from the first take their samples together: two or
    // four at factor 1 of one rate, on the vector path; else one.
    static unsigned togetherWidth(PeakMeter* const meters[], unsigned nMeters)
    {
#if QORV_DSP_X86_VECTOR
        if (std::is_same<T, double>::value && dsp::INSTRUCTION_SET_AVX2 == dsp::instruction_set()) {
            unsigned n = 0;
            while (n < 4 && n < nMeters && 1 == meters[n]->m_upsampleRate
                   && meters[n]->m_sampleRate == meters[0]->m_sampleRate) {
                ++n;
            }
            return n >= 4 ? 4 : n >= 2 ? 2 : 1;
        }
#endif
        (void)meters;
        (void)nMeters;
        return 1;
    }

    // Meters that share their rate and factor 1 over the same frames, each
    // as process would.
    static bool processTogether(PeakMeter* const meters[], unsigned width, const T* source, size_t stride,
                                unsigned nFrames)
    {
        bool finite = true;
        for (unsigned done = 0; done < nFrames; done += CHUNK_FRAMES) {
            const unsigned chunk = nFrames - done < CHUNK_FRAMES ? nFrames - done : CHUNK_FRAMES;
            _Levels v[4];
            for (unsigned c = 0; c < width; ++c) {
                v[c] = meters[c]->loadLevels();
            }
            for (unsigned b = 0; b < chunk; b += BLOCK) {
                const unsigned n = chunk - b < BLOCK ? chunk - b : BLOCK;
                const T* x = source + (done + b) * stride;
                _Summary s[4] = {{0.0, 0.0, true}, {0.0, 0.0, true}, {0.0, 0.0, true}, {0.0, 0.0, true}};
#if QORV_DSP_X86_VECTOR
                if constexpr (std::is_same<T, double>::value) {
                    summariseChannelsAvx2(x, width, n, stride, meters[0]->fallsFor(n), s);
                }
#endif
                for (unsigned c = 0; c < width; ++c) {
                    finite &= meters[c]->meterBlock(x + c, n, stride, v[c], s[c]);
                }
            }
            for (unsigned c = 0; c < width; ++c) {
                meters[c]->storeLevels(v[c]);
            }
        }
        return finite;
    }

    static _Summary summarise(const T* x, unsigned n, size_t stride, const double* falls)
    {
#if QORV_DSP_X86_VECTOR
        if constexpr (std::is_same<T, double>::value) {
            if (dsp::INSTRUCTION_SET_AVX2 == dsp::instruction_set()) {
                return summariseAvx2(x, n, stride, falls);
            }
        }
#endif
        _Summary s = {0.0, 0.0, true};
        for (unsigned j = 0; j < n; ++j) {
            add(s, magnitude(x[j * stride]), falls[j]);
        }
        return s;
    }

    // The summary takes sample magnitude a with its fall; the maximum and
    // the products are exact, whatever order the samples come in.
    static void add(_Summary& s, double a, double fall)
    {
        s.max = a > s.max ? a : s.max;
        const double f = a * fall;
        s.fallen = f > s.fallen ? f : s.fallen;
        s.finite = s.finite && a <= DBL_MAX;
    }

#if QORV_DSP_X86_VECTOR
    // A maximum instruction answers its second operand when the first is
    // not a number, as the portable a > m ? a : m does.
    QORV_DSP_AVX2 static _Summary summariseAvx2(const double* x, unsigned n, size_t stride, const double* falls)
    {
        const __m256d signBit = _mm256_set1_pd(-0.0);
        __m256d max = _mm256_setzero_pd();
        __m256d fallen = _mm256_setzero_pd();
        __m256d bad = _mm256_setzero_pd();
        unsigned j = 0;
        for (; j + 4 <= n; j += 4) {
            __m256d samples;
            if (1 == stride) {
                samples = _mm256_loadu_pd(x + j);
            } else {
                const double* p = x + j * stride;
                samples = _mm256_set_pd(p[3 * stride], p[2 * stride], p[stride], p[0]);
            }
            accumulate(_mm256_andnot_pd(signBit, samples), _mm256_loadu_pd(falls + j), max, fallen, bad);
        }
        _Summary s = reduce(max, fallen, bad, 0xF);
        for (; j < n; ++j) {
            add(s, std::fabs(x[j * stride]), falls[j]);
        }
        return s;
    }

    // Magnitudes a with their falls f into the lanes' maxima, fallen maxima
    // and marks of samples that are not finite.
    QORV_DSP_AVX2 static void accumulate(__m256d a, __m256d f, __m256d& max, __m256d& fallen, __m256d& bad)
    {
        max = _mm256_max_pd(a, max);
        fallen = _mm256_max_pd(_mm256_mul_pd(a, f), fallen);
        bad = _mm256_or_pd(bad, _mm256_cmp_pd(a, _mm256_set1_pd(DBL_MAX), _CMP_NLE_UQ));
    }

    // The lanes given by mask, combined.
    QORV_DSP_AVX2 static _Summary reduce(__m256d max, __m256d fallen, __m256d bad, int mask)
    {
        double m[4], f[4];
        _mm256_storeu_pd(m, max);
        _mm256_storeu_pd(f, fallen);
        _Summary s = {0.0, 0.0, 0 == (_mm256_movemask_pd(bad) & mask)};
        for (unsigned k = 0; k < 4; ++k) {
            if (mask & (1 << k)) {
                s.max = m[k] > s.max ? m[k] : s.max;
                s.fallen = f[k] > s.fallen ? f[k] : s.fallen;
            }
        }
        return s;
    }

    // Frames j and j + 1 of two neighbouring channels, and each frame's
    // fall for both of its channels.
    QORV_DSP_AVX2 static __m256d framePair(const double* x, size_t stride, unsigned j)
    {
        return 2 == stride ? _mm256_loadu_pd(x + 2 * j)
                           : _mm256_insertf128_pd(_mm256_castpd128_pd256(_mm_loadu_pd(x + j * stride)),
                                                  _mm_loadu_pd(x + (j + 1) * stride), 1);
    }

    QORV_DSP_AVX2 static __m256d fallPair(const double* falls, unsigned j)
    {
        return _mm256_insertf128_pd(_mm256_castpd128_pd256(_mm_loaddup_pd(falls + j)), _mm_loaddup_pd(falls + j + 1),
                                    1);
    }

    // The summaries of `width` (2 or 4) neighbouring channels: four
    // channels a frame to a vector, two channels two frames to a vector.
    QORV_DSP_AVX2 static void summariseChannelsAvx2(const double* x, unsigned width, unsigned n, size_t stride,
                                                    const double* falls, _Summary* summaries)
    {
        const __m256d signBit = _mm256_set1_pd(-0.0);
        // Two sets of maxima, taking every other step, so that each waits
        // for half as many maxima before it; being maxima, they combine
        // exactly, whatever the order.
        __m256d max = _mm256_setzero_pd(), max2 = max;
        __m256d fallen = _mm256_setzero_pd(), fallen2 = fallen;
        __m256d bad = _mm256_setzero_pd(), bad2 = bad;
        unsigned j = 0;
        if (4 == width) {
            for (; j + 2 <= n; j += 2) {
                accumulate(_mm256_andnot_pd(signBit, _mm256_loadu_pd(x + j * stride)), _mm256_broadcast_sd(falls + j),
                           max, fallen, bad);
                accumulate(_mm256_andnot_pd(signBit, _mm256_loadu_pd(x + (j + 1) * stride)),
                           _mm256_broadcast_sd(falls + j + 1), max2, fallen2, bad2);
            }
            if (j < n) {
                accumulate(_mm256_andnot_pd(signBit, _mm256_loadu_pd(x + j * stride)), _mm256_broadcast_sd(falls + j),
                           max, fallen, bad);
            }
            max = _mm256_max_pd(max, max2);
            fallen = _mm256_max_pd(fallen, fallen2);
            bad = _mm256_or_pd(bad, bad2);
            for (unsigned c = 0; c < 4; ++c) {
                summaries[c] = reduce(max, fallen, bad, 1 << c);
            }
            return;
        }
        for (; j + 4 <= n; j += 4) {
            accumulate(_mm256_andnot_pd(signBit, framePair(x, stride, j)), fallPair(falls, j), max, fallen, bad);
            accumulate(_mm256_andnot_pd(signBit, framePair(x, stride, j + 2)), fallPair(falls, j + 2), max2, fallen2,
                       bad2);
        }
        if (j + 2 <= n) {
            accumulate(_mm256_andnot_pd(signBit, framePair(x, stride, j)), fallPair(falls, j), max, fallen, bad);
            j += 2;
        }
        max = _mm256_max_pd(max, max2);
        fallen = _mm256_max_pd(fallen, fallen2);
        bad = _mm256_or_pd(bad, bad2);
        // Lanes 0 and 2 hold the first channel, 1 and 3 the second: folded
        // onto lanes 0 and 1.
        const __m128d m = _mm_max_pd(_mm256_castpd256_pd128(max), _mm256_extractf128_pd(max, 1));
        const __m128d f = _mm_max_pd(_mm256_castpd256_pd128(fallen), _mm256_extractf128_pd(fallen, 1));
        const int b = _mm256_movemask_pd(bad);
        summaries[0] = {_mm_cvtsd_f64(m), _mm_cvtsd_f64(f), 0 == (b & 0x5)};
        summaries[1] = {_mm_cvtsd_f64(_mm_unpackhi_pd(m, m)), _mm_cvtsd_f64(_mm_unpackhi_pd(f, f)), 0 == (b & 0xA)};
        for (; j < n; ++j) {
            add(summaries[0], std::fabs(x[j * stride]), falls[j]);
            add(summaries[1], std::fabs(x[j * stride + 1]), falls[j]);
        }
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
