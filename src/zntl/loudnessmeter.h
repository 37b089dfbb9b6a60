#ifndef ZNTL_LOUDNESSMETER_H
#define ZNTL_LOUDNESSMETER_H

#include "dsp/chebyshevfilter.h"
#include "dsp/instructionset.h"
#include "dsp/iirfilter.h"
#include "dsp/kweightingfilter.h"

#include <atomic>
#include <cfloat>
#include <cmath>
#include <cstddef>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <memory>
#include <new>
#include <type_traits>

#if QORV_DSP_X86_VECTOR
#include <immintrin.h>
#endif

namespace zntl {

// Interface of the loudness meters. RmsMeter reads in dB, LkfsMeter in mean
// square (a linear power).
template <typename T>
class LoudnessMeter {
public:
    virtual ~LoudnessMeter() {}
    virtual double getCalibrationGain(double targetLevel, const T* source, unsigned nFrames, unsigned stride) = 0;
    virtual double getLoudness() const = 0;
    virtual bool hasFallen() const = 0;
    virtual void process(const T* source, unsigned nFrames, unsigned stride) = 0;
    virtual void reset() = 0;
};

// The sum of the squares of n samples, in eight independent partial sums:
// a single running sum is one long chain of dependent additions. Sample i
// goes to partial sum i % 8; the vector path keeps the same eight sums in
// two vectors, so both paths give the same result.
template <typename T>
double sum_of_squares_portable(const T* x, unsigned n)
{
    double p0 = 0, p1 = 0, p2 = 0, p3 = 0, p4 = 0, p5 = 0, p6 = 0, p7 = 0;
    unsigned i = 0;
    for (; i + 8 <= n; i += 8) {
        p0 += static_cast<double>(x[i]) * x[i];
        p1 += static_cast<double>(x[i + 1]) * x[i + 1];
        p2 += static_cast<double>(x[i + 2]) * x[i + 2];
        p3 += static_cast<double>(x[i + 3]) * x[i + 3];
        p4 += static_cast<double>(x[i + 4]) * x[i + 4];
        p5 += static_cast<double>(x[i + 5]) * x[i + 5];
        p6 += static_cast<double>(x[i + 6]) * x[i + 6];
        p7 += static_cast<double>(x[i + 7]) * x[i + 7];
    }
    double partial[8] = {p0, p1, p2, p3, p4, p5, p6, p7};
    for (unsigned k = 0; i < n; ++i, ++k) {
        partial[k] += static_cast<double>(x[i]) * x[i];
    }
    return ((partial[0] + partial[1]) + (partial[2] + partial[3])) + ((partial[4] + partial[5]) + (partial[6] + partial[7]));
}

#if QORV_DSP_X86_VECTOR
// Products and sums rounded apart, as on the portable path.
QORV_DSP_AVX2 inline double sum_of_squares_avx2(const double* x, unsigned n)
{
    __m256d low = _mm256_setzero_pd();
    __m256d high = _mm256_setzero_pd();
    unsigned i = 0;
    for (; i + 8 <= n; i += 8) {
        const __m256d a = _mm256_loadu_pd(x + i);
        const __m256d b = _mm256_loadu_pd(x + i + 4);
        low = _mm256_add_pd(low, _mm256_mul_pd(a, a));
        high = _mm256_add_pd(high, _mm256_mul_pd(b, b));
    }
    if (i == n) {
        // ((p0 + p1) + (p2 + p3)) + ((p4 + p5) + (p6 + p7)) in registers.
        const __m256d pairs = _mm256_hadd_pd(low, high);
        const __m128d halves = _mm_add_pd(_mm256_castpd256_pd128(pairs), _mm256_extractf128_pd(pairs, 1));
        return _mm_cvtsd_f64(_mm_add_sd(halves, _mm_unpackhi_pd(halves, halves)));
    }
    double partial[8];
    _mm256_storeu_pd(partial, low);
    _mm256_storeu_pd(partial + 4, high);
    for (unsigned k = 0; i < n; ++i, ++k) {
        partial[k] += x[i] * x[i];
    }
    return ((partial[0] + partial[1]) + (partial[2] + partial[3])) + ((partial[4] + partial[5]) + (partial[6] + partial[7]));
}
#endif

template <typename T>
double sum_of_squares(const T* x, unsigned n)
{
#if QORV_DSP_X86_VECTOR
    if constexpr (std::is_same<T, double>::value) {
        if (dsp::INSTRUCTION_SET_AVX2 == dsp::instruction_set()) {
            return sum_of_squares_avx2(x, n);
        }
    }
#endif
    return sum_of_squares_portable(x, n);
}

// Copies n samples (stride apart in the source) into a contiguous window. A
// sample that is not a number or infinite is metered as silence: one would
// otherwise stay in the filters' states for good and freeze the reading.
template <typename T>
void copy_finite(const T* source, size_t stride, T* destination, unsigned n)
{
    for (unsigned i = 0; i < n; ++i) {
        const T x = source[i * stride];
        destination[i] = std::fabs(x) <= std::numeric_limits<T>::max() ? x : T(0);
    }
}

// Whether channels 0 to nChannels - 1 of an interleaved block hold only
// finite samples. A product with 0 is 0 for those and not a number for the
// others, and stays so in a sum.
template <typename T>
bool all_finite(const T* source, unsigned nChannels, size_t stride, unsigned nFrames)
{
    double p0 = 0, p1 = 0, p2 = 0, p3 = 0;
    if (nChannels == stride) {
        const size_t n = static_cast<size_t>(nFrames) * stride;
        size_t i = 0;
        for (; i + 4 <= n; i += 4) {
            p0 += static_cast<double>(source[i]) * 0.0;
            p1 += static_cast<double>(source[i + 1]) * 0.0;
            p2 += static_cast<double>(source[i + 2]) * 0.0;
            p3 += static_cast<double>(source[i + 3]) * 0.0;
        }
        for (; i < n; ++i) {
            p0 += static_cast<double>(source[i]) * 0.0;
        }
    } else {
        for (size_t j = 0; j < nFrames; ++j) {
            for (unsigned c = 0; c < nChannels; ++c) {
                p0 += static_cast<double>(source[j * stride + c]) * 0.0;
            }
        }
    }
    return 0.0 == (p0 + p1) + (p2 + p3);
}

// The sum of the squares of a sliding window, kept as the window slides: the
// squares of a written stretch are added and those of the samples it
// replaced subtracted. Such a running sum drifts, and after loud samples
// leave a quiet window rounding can take it below 0. So the squares written
// since the window last wrapped are also summed on their own: when the
// window wraps, that sum covers exactly the whole window and replaces the
// running sum.
class WindowSum {
public:
    WindowSum()
        : m_sum(0.0)
        , m_written(0.0)
    {
    }

    void reset()
    {
        m_sum = 0.0;
        m_written = 0.0;
    }

    // A stretch was written: the squares it removed and those it added.
    void replace(double removed, double added)
    {
        m_sum += added - removed;
        m_written += added;
    }

    // The window has just been written to its end.
    void wrap()
    {
        m_sum = m_written;
        m_written = 0.0;
    }

    // Never below 0; an overflow of huge samples reads as the largest double.
    double get() const { return m_sum > 0.0 ? (m_sum < DBL_MAX ? m_sum : DBL_MAX) : 0.0; }

private:
    double m_sum;
    double m_written;
};

// c^n for block lengths n, from the powers c^(2^k) computed once per rate: a
// block costs at most one multiplication per set bit of its length instead
// of a power function.
class DecayPowers {
public:
    // powerOfTwo(m) answers c^m for m = 1, 2, 4 ... 2^31.
    template <typename F>
    explicit DecayPowers(F powerOfTwo)
    {
        for (unsigned k = 0; k < 32; ++k) {
            m_powers[k] = powerOfTwo(static_cast<double>(1u << k));
        }
    }

    double operator()(unsigned n) const
    {
        double c = 1.0;
        for (unsigned k = 0; 0 != n; ++k, n >>= 1) {
            if (n & 1) {
                c *= m_powers[k];
            }
        }
        return c;
    }

private:
    double m_powers[32];
};

// 10 log10 2: makes a full-scale sine read 0 dB on an RMS scale.
static const double SINE_RMS_OFFSET_DB = 3.010299956639812;
// 10 / ln 10: a power's natural logarithm in dB (one logarithm, where
// 10 log10 takes two).
static const double DB_PER_NEPER = 4.3429448190325182;

// Smoothed RMS level in dB of the signal band-limited to 20 Hz .. 20 kHz,
// over the latest 1024 samples whatever the rate; the old reading's weight
// falls to 0.001 in 0.6 s.
template <typename T>
class RmsMeter : public LoudnessMeter<T> {
public:
    static const unsigned WINDOW_LENGTH = 1024;

    RmsMeter(double sampleRate, double floor)
        : m_filter(dsp::ChebyshevFilter<T>(sampleRate, 20000.0, 0.1, 7, dsp::CHEBYSHEV_FILTER_TYPE_LOW_PASS),
                   dsp::ChebyshevFilter<T>(sampleRate, 20.0, 0.1, 4, dsp::CHEBYSHEV_FILTER_TYPE_HIGH_PASS))
        , m_sampleRate(sampleRate)
        , m_loudness(floor)
        , m_floor(floor)
        , m_windowLength(WINDOW_LENGTH)
        , m_position(0)
        , m_decay([sampleRate](double frames) { return pow(0.001, frames / (0.6 * sampleRate)); })
        , m_decayFrames(0)
        , m_decayFactor(1.0)
    {
        memset(m_window, 0, sizeof m_window);
        memset(m_cellSums, 0, sizeof m_cellSums);
    }

    double getCalibrationGain(double targetLevel, const T* source, unsigned nFrames, unsigned stride) override
    {
        double sum = 0.0;
        if (1 == stride) {
            sum = sum_of_squares(source, nFrames);
        } else {
            for (unsigned i = 0; i < nFrames; ++i) {
                const double x = source[static_cast<size_t>(i) * stride];
                sum += x * x;
            }
        }
        const double ms = sum / nFrames;
        return sqrt(pow(10.0, (targetLevel - SINE_RMS_OFFSET_DB) / 10.0) / ms);
    }

    double getLoudness() const override { return m_loudness.load(std::memory_order_relaxed); }

    bool hasFallen() const override { return m_floor >= m_loudness.load(std::memory_order_relaxed); }

    // Allocates nothing.
    void process(const T* source, unsigned nFrames, unsigned stride) override
    {
        // The window takes the samples in stretches up to its end; each
        // stretch is band-pass filtered where it lies.
        for (unsigned done = 0; done < nFrames;) {
            const unsigned start = m_position;
            const unsigned n = stretchLength(nFrames - done);
            T* stretch = m_window + start;
            copy_finite(source + static_cast<size_t>(done) * stride, stride, stretch, n);
            m_filter.filter(stretch, stretch, n, 1, false);
            advance(n);
            done += n;
        }
        updateLoudness(nFrames);
    }

    // Meters channel c of an interleaved block (source + c, frames stride
    // apart) with meters[c], for c below nMeters: the same as each meter
    // processing its channel alone. The band-pass filters of meters whose
    // windows are at the same place run side by side. knownFinite: the
    // caller has seen that every sample is finite. Allocates nothing.
    static void processChannels(RmsMeter* const meters[], unsigned nMeters, const T* source, unsigned stride,
                                unsigned nFrames, bool knownFinite = false)
    {
        for (unsigned c = 0; c < nMeters;) {
            unsigned n = 1;
            while (c + n < nMeters && n < MAX_CHANNELS && meters[c + n]->m_position == meters[c]->m_position) {
                ++n;
            }
            // A sample that is not finite must not reach a filter: such a
            // block goes through each meter's own path, which meters it as
            // silence.
            if (1 == n || !(knownFinite || all_finite(source + c, n, stride, nFrames))) {
                for (unsigned i = 0; i < n; ++i) {
                    meters[c + i]->process(source + c + i, nFrames, stride);
                }
            } else {
                processTogether(meters + c, n, source + c, stride, nFrames);
            }
            c += n;
        }
    }

    void reset() override
    {
        m_filter.reset();
        memset(m_window, 0, sizeof m_window);
        memset(m_cellSums, 0, sizeof m_cellSums);
        m_loudness.store(m_floor, std::memory_order_relaxed);
        m_position = 0;
    }

    // The sum of the squares of the window's samples: of the cells' sums,
    // always in the same order, so it depends only on what the window holds.
    double windowSum() const
    {
#if QORV_DSP_X86_VECTOR
        if (dsp::INSTRUCTION_SET_AVX2 == dsp::instruction_set()) {
            return sum_of_cells_avx2(m_cellSums);
        }
#endif
        double p0 = 0, p1 = 0, p2 = 0, p3 = 0;
        for (unsigned k = 0; k < CELLS; k += 4) {
            p0 += m_cellSums[k];
            p1 += m_cellSums[k + 1];
            p2 += m_cellSums[k + 2];
            p3 += m_cellSums[k + 3];
        }
        return (p0 + p1) + (p2 + p3);
    }

private:
#if QORV_DSP_X86_VECTOR
    // The same four partial sums, in one vector.
    QORV_DSP_AVX2 static double sum_of_cells_avx2(const double* cells)
    {
        __m256d partial = _mm256_setzero_pd();
        for (unsigned k = 0; k < CELLS; k += 4) {
            partial = _mm256_add_pd(partial, _mm256_loadu_pd(cells + k));
        }
        // (p0 + p1) + (p2 + p3) in registers.
        const __m256d pairs = _mm256_hadd_pd(partial, partial);
        return _mm_cvtsd_f64(_mm_add_sd(_mm256_castpd256_pd128(pairs), _mm256_extractf128_pd(pairs, 1)));
    }
#endif

    // Meters that process channels together at most.
    static const unsigned MAX_CHANNELS = 8;

    static void processTogether(RmsMeter* const meters[], unsigned nMeters, const T* source, unsigned stride,
                                unsigned nFrames)
    {
        dsp::IirFilter<T>* filters[MAX_CHANNELS];
        T* stretches[MAX_CHANNELS];
        for (unsigned done = 0; done < nFrames;) {
            const unsigned start = meters[0]->m_position;
            const unsigned n = meters[0]->stretchLength(nFrames - done);
            for (unsigned c = 0; c < nMeters; ++c) {
                filters[c] = &meters[c]->m_filter;
                stretches[c] = meters[c]->m_window + start;
            }
            dsp::IirFilter<T>::filterChannels(filters, nMeters, source + static_cast<size_t>(done) * stride, stride,
                                              stretches, n);
            for (unsigned c = 0; c < nMeters; ++c) {
                meters[c]->advance(n);
            }
            done += n;
        }
        for (unsigned c = 0; c < nMeters; ++c) {
            meters[c]->updateLoudness(nFrames);
        }
    }

    // Samples the window takes up to its end.
    unsigned stretchLength(unsigned remaining) const
    {
        return remaining < m_windowLength - m_position ? remaining : m_windowLength - m_position;
    }

    // A stretch of n samples was written at the position: the cells it
    // touched are summed again.
    void advance(unsigned n)
    {
        const unsigned end = m_position + n;
        for (unsigned k = m_position / CELL_LENGTH; k * CELL_LENGTH < end; ++k) {
            m_cellSums[k] = sum_of_squares(m_window + k * CELL_LENGTH, CELL_LENGTH);
        }
        m_position = end == m_windowLength ? 0 : end;
    }

    void updateLoudness(unsigned nFrames)
    {
        // The window's length is a power of two: multiplying by its inverse
        // rounds as dividing does.
        static_assert(0 == (WINDOW_LENGTH & (WINDOW_LENGTH - 1)), "the window's length is a power of two");
        double ms = windowSum() * (1.0 / WINDOW_LENGTH);
        if (!(ms > DBL_MIN)) {
            ms = DBL_MIN;
        }
        // Hosts render blocks of one length, mostly.
        if (nFrames != m_decayFrames) {
            m_decayFrames = nFrames;
            m_decayFactor = m_decay(nFrames);
        }
        const double c = m_decayFactor;
        double loudness = (DB_PER_NEPER * log(ms) + SINE_RMS_OFFSET_DB) * (1.0 - c)
                          + c * m_loudness.load(std::memory_order_relaxed);
        if (m_floor > loudness) {
            loudness = m_floor;
        }
        m_loudness.store(loudness, std::memory_order_relaxed);
    }

public:
    dsp::CascadedIirFilter<T> m_filter;
    T m_window[WINDOW_LENGTH];
    double m_sampleRate;
    std::atomic<double> m_loudness;
    double m_floor;
    unsigned m_windowLength;
    unsigned m_position;
    // The window's sum of squares is kept as the sums of cells of 32
    // samples; a stretch sums again only the cells it wrote. So the sum is
    // exact after every block, never below 0 and never drifts, and a block
    // of 32 frames costs 32 squares and 32 additions.
    static const unsigned CELL_LENGTH = 32;
    static const unsigned CELLS = WINDOW_LENGTH / CELL_LENGTH;
    double m_cellSums[CELLS];
    // The old reading's weight after a block, by the block's length, and
    // that of the latest length.
    DecayPowers m_decay;
    unsigned m_decayFrames;
    double m_decayFactor;
};

// K-weighted mean square over a sliding window of 0.4 s (fast) or 3 s (slow).
// The window is never cleared: until it has been filled once, its unwritten
// part counts as silence. So making or resetting a meter costs no clearing
// of up to 2.3 million samples, and the system gives the window's pages as
// they are first written.
template <typename T>
class LkfsMeter : public LoudnessMeter<T> {
public:
    static constexpr double m_fastTime = 0.4;
    static constexpr double m_slowTime = 3.0;

    LkfsMeter(double sampleRate, bool slow)
        : m_filter(sampleRate)
        , m_window(0)
        , m_loudness(0.0)
        , m_sampleRate(sampleRate)
        , m_windowLength(window_length(sampleRate, slow))
        , m_position(0)
        , m_filled(false)
    {
        m_window = new T[m_windowLength];
    }
    LkfsMeter(const LkfsMeter&) = delete;
    LkfsMeter& operator=(const LkfsMeter&) = delete;

    ~LkfsMeter() override { delete[] m_window; }

    double getCalibrationGain(double targetLevel, const T* source, unsigned nFrames, unsigned stride) override
    {
        const std::unique_ptr<T[]> filtered(new T[nFrames]);
        T* const buffer = filtered.get();
        for (unsigned i = 0; i < nFrames; ++i) {
            buffer[i] = source[static_cast<size_t>(i) * stride];
        }
        m_filter.filter(buffer, buffer, nFrames, 1, false);
        const double sum = sum_of_squares(buffer, nFrames);
        const double ms = sum / nFrames;
        return sqrt(pow(10.0, (targetLevel + 0.691) / 10.0) / ms);
    }

    double getLoudness() const override { return m_loudness.load(std::memory_order_relaxed); }

    bool hasFallen() const override { return m_sum.get() < 1e-6; }

    // Allocates nothing.
    void process(const T* source, unsigned nFrames, unsigned stride) override
    {
        for (unsigned done = 0; done < nFrames;) {
            const unsigned start = m_position;
            const unsigned n = nFrames - done < m_windowLength - start ? nFrames - done : m_windowLength - start;
            T* stretch = m_window + start;
            const double removed = m_filled ? sum_of_squares(stretch, n) : 0.0;
            copy_finite(source + static_cast<size_t>(done) * stride, stride, stretch, n);
            m_filter.filter(stretch, stretch, n, 1, false);
            m_sum.replace(removed, sum_of_squares(stretch, n));
            m_position = start + n;
            if (m_position == m_windowLength) {
                m_position = 0;
                m_filled = true;
                m_sum.wrap();
            }
            done += n;
        }
        m_loudness.store(m_sum.get() / m_windowLength, std::memory_order_relaxed);
    }

    // Clears nothing of the window itself: it counts as silence until it
    // has been filled again.
    void reset() override
    {
        m_filter.reset();
        m_loudness.store(0.0, std::memory_order_relaxed);
        m_sum.reset();
        m_position = 0;
        m_filled = false;
    }

    dsp::KWeightingFilter<T> m_filter;
    T* m_window;
    std::atomic<double> m_loudness;
    double m_sampleRate;
    WindowSum m_sum;
    unsigned m_windowLength;
    unsigned m_position;
    // Whether the whole window holds written samples.
    bool m_filled;

private:
    // The window time in samples, truncated; at least one sample, so that
    // a rate too low for a whole sample still meters something.
    static unsigned window_length(double sampleRate, bool slow)
    {
        const unsigned n = static_cast<unsigned>((slow ? m_slowTime : m_fastTime) * sampleRate);
        return n > 0 ? n : 1;
    }
};

}

#endif
