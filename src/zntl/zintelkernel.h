#ifndef ZNTL_ZINTELKERNEL_H
#define ZNTL_ZINTELKERNEL_H

#include "dsp/chebyshevfilter.h"
#include "dsp/gainfilter.h"
#include "dsp/pinknoise.h"
#include "dsp/random.h"
#include "hwk/kernel.h"
#include "util/assert.h"
#include "zntl/calibration.h"
#include "zntl/loudnessmeter.h"
#include "zntl/meterenums.h"
#include "zntl/peakmeter.h"
#include "zntl/zintelconstants.h"

#include <atomic>
#include <cfloat>
#include <cmath>
#include <cstddef>
#include <memory>

#if defined(__SSE2__)
#include <xmmintrin.h>
#endif

namespace zntl {

// Flushes denormal results and operands to zero while metering: a signal
// that decays towards silence (without the host marking it silent) leaves
// the filters' states and the falling peak level in the denormal range,
// where arithmetic is many times slower. Readings that small are far below
// the lowest level anyone reads. The caller's mode is restored on exit.
class DenormalGuard {
public:
#if defined(__SSE2__)
    DenormalGuard()
        : m_mode(_mm_getcsr())
    {
        // Flush-to-zero (bit 15) and denormals-are-zero (bit 6).
        _mm_setcsr(m_mode | 0x8040);
    }
    ~DenormalGuard() { _mm_setcsr(m_mode); }

private:
    unsigned int m_mode;
#endif
};

// Per-channel kernel of the meter: passes the audio through unchanged and
// meters it. Construction takes the scale gains calibrated from 48000
// samples of pink noise (calibrated once per rate, see Calibration), so
// kernels are made when the instance is initialised, never while rendering.
template <typename T>
class ZintelKernel : public hwk::Kernel<T> {
public:
    static const unsigned CALIBRATION_FRAMES = Calibration<T>::FRAMES;

    explicit ZintelKernel(double sampleRate)
        : m_gainFilter(0)
        , m_loudnessMeter(0)
        , m_peakMeter(0)
        , m_pinkNoiseFilter(sampleRate, 20000.0, 0.1, 7, dsp::CHEBYSHEV_FILTER_TYPE_LOW_PASS)
        , m_pinkNoise(-23.0)
        , m_rmsMeter(sampleRate, ZINTEL_LOUDNESS_FLOOR)
        , m_averageType(AVERAGE_TYPE_RMS)
        , m_kScale(KSCALE_14)
        , m_upsampleRate(UPSAMPLE_RATE_1)
        , m_sampleRate(sampleRate)
    {
        m_loudnessMeter = &m_rmsMeter;
        UTIL_ASSERT(sampleRate >= 0.0);
        for (unsigned i = 0; i < UPSAMPLE_RATE__count; ++i) {
            m_peakMeters[i] = new PeakMeter<T>(sampleRate, i + 1);
        }
        m_peakMeter.store(m_peakMeters[0], std::memory_order_relaxed);
        m_lkfsMeters[0] = new LkfsMeter<T>(sampleRate, false);
        m_lkfsMeters[1] = new LkfsMeter<T>(sampleRate, true);

        // Every kernel at this rate would compute the same: take the shared
        // calibration, and the states it leaves the generators and filters
        // in, as if this kernel had rendered and measured the noise itself.
        m_calibration = Calibration<T>::get(sampleRate);
        for (unsigned i = 0; i < 3; ++i) {
            m_rmsGainFilters[i] = new dsp::GainFilter<T>(sampleRate, m_calibration->m_rmsGains[i]);
            m_lkfsGainFilters[i] = new dsp::GainFilter<T>(sampleRate, m_calibration->m_lkfsGains[i]);
        }
        m_random = m_calibration->m_noise->random;
        m_pinkNoise = m_calibration->m_noise->pinkNoise;
        m_pinkNoiseFilter.copyStateFrom(m_calibration->m_pinkNoiseFilter);
        m_lkfsMeters[0]->m_filter.copyStateFrom(m_calibration->m_kWeighting);
        updateGainFilter();
    }
    ZintelKernel(const ZintelKernel&) = delete;
    ZintelKernel& operator=(const ZintelKernel&) = delete;

    ~ZintelKernel() override
    {
        for (unsigned i = 0; i < 3; ++i) {
            delete m_rmsGainFilters[i];
            delete m_lkfsGainFilters[i];
        }
        for (unsigned i = 0; i < 2; ++i) {
            delete m_lkfsMeters[i];
        }
        for (unsigned i = 0; i < UPSAMPLE_RATE__count; ++i) {
            delete m_peakMeters[i];
        }
    }

    // Allocates nothing, locks nothing.
    void process(const T* source, T* destination, unsigned nFrames, unsigned stride, bool& silent) override
    {
        ZintelKernel* self = this;
        processChannels(&self, 1, source, destination, nFrames, stride, silent);
    }

    // Channel c of an interleaved block (source + c and destination + c,
    // frames stride apart) through kernels[c], for c below nKernels, each
    // told the caller's silent flag: the same as each kernel processing its
    // channel alone, but the channels' band-pass filters run side by side.
    // silent comes back true only when every kernel's output is silent.
    // Allocates nothing, locks nothing.
    static void processChannels(ZintelKernel* const kernels[], unsigned nKernels, const T* source, T* destination,
                                unsigned nFrames, unsigned stride, bool& silent)
    {
        const size_t step = stride;
        for (unsigned c = 0; c < nKernels; ++c) {
            kernels[c]->checkSelections();
        }
        if (source != destination) {
            for (size_t j = 0; j < nFrames; ++j) {
                for (unsigned c = 0; c < nKernels; ++c) {
                    destination[j * step + c] = source[j * step + c];
                }
            }
        }
        // A kernel passes the flag on as it came: its output is its input.
        DenormalGuard guard;
        for (unsigned c = 0; c < nKernels;) {
            if (kernels[c]->skipsMetering(silent)) {
                ++c;
                continue;
            }
            // The neighbours that meter too go together.
            PeakMeter<T>* peakMeters[MAX_TOGETHER];
            RmsMeter<T>* meters[MAX_TOGETHER];
            unsigned n = 0;
            while (c + n < nKernels && n < MAX_TOGETHER && !kernels[c + n]->skipsMetering(silent)
                   && kernels[c + n]->m_loudnessMeter == &kernels[c + n]->m_rmsMeter) {
                peakMeters[n] = kernels[c + n]->m_peakMeter.load(std::memory_order_relaxed);
                meters[n] = &kernels[c + n]->m_rmsMeter;
                ++n;
            }
            if (0 == n) {
                ZintelKernel* kernel = kernels[c];
                kernel->m_peakMeter.load(std::memory_order_relaxed)->process(destination + c, nFrames, stride);
                kernel->m_loudnessMeter->process(destination + c, nFrames, stride);
                ++c;
                continue;
            }
            // The peak meters see every sample (upsampled ones are finite
            // exactly when their input is), so the loudness meters need
            // not look for samples that are not finite again.
            const bool finite = PeakMeter<T>::processChannels(peakMeters, n, destination + c, stride, nFrames);
            RmsMeter<T>::processChannels(meters, n, destination + c, stride, nFrames, finite);
            c += n;
        }
    }

    void reset() override
    {
        for (unsigned i = 0; i < UPSAMPLE_RATE__count; ++i) {
            m_peakMeters[i]->reset();
        }
        m_lkfsMeters[0]->reset();
        m_lkfsMeters[1]->reset();
        m_pinkNoiseFilter.reset();
        m_rmsMeter.reset();
    }

    void setUpsampleRate(UpsampleRate rate)
    {
        UTIL_ASSERT(0 <= rate && rate < UPSAMPLE_RATE__count);
        if (rate == m_upsampleRate) {
            return;
        }
        m_upsampleRate = rate;
        m_peakMeters[rate]->reset();
        m_peakMeter.store(m_peakMeters[rate], std::memory_order_relaxed);
    }

    double getLoudness() const { return m_loudnessMeter->getLoudness(); }
    double getPeak() const { return to_db(m_peakMeter.load(std::memory_order_relaxed)->m_level.load(std::memory_order_relaxed)); }
    double getPeakHold() const { return to_db(m_peakMeter.load(std::memory_order_relaxed)->m_holdLevel.load(std::memory_order_relaxed)); }
    double getPeakClip() const { return to_db(m_peakMeter.load(std::memory_order_relaxed)->m_clipLevel.load(std::memory_order_relaxed)); }

    void updateGainFilter()
    {
        dsp::GainFilter<T>** table = 0;
        switch (m_averageType) {
        case AVERAGE_TYPE_ITU_FAST:
        case AVERAGE_TYPE_ITU_SLOW:
            table = m_lkfsGainFilters;
            break;
        case AVERAGE_TYPE_RMS:
            table = m_rmsGainFilters;
            break;
        default:
            UTIL_ASSERT(0);
        }
        switch (m_kScale) {
        case KSCALE_12:
            m_gainFilter = table[0];
            break;
        case KSCALE_14:
            m_gainFilter = table[1];
            break;
        case KSCALE_20:
        case KSCALE_FULL:
            m_gainFilter = table[2];
            break;
        default:
            UTIL_ASSERT(0);
        }
    }

    void renderPinkNoise(T* buffer, unsigned nFrames, unsigned stride)
    {
        for (unsigned i = 0; i < nFrames; ++i) {
            buffer[static_cast<size_t>(i) * stride] = m_random.getUniformRandom();
        }
        m_pinkNoise.render(buffer, nFrames, stride, true);
        if (m_sampleRate >= 20000.0) {
            m_pinkNoiseFilter.filter(buffer, buffer, nFrames, stride, false);
        }
    }

    // Channels metered together at most.
    static const unsigned MAX_TOGETHER = 8;

    // The contract of process: the gain filter, the loudness meter and the
    // peak meter are selected.
    void checkSelections() const
    {
        UTIL_ASSERT(0 != m_gainFilter);
        UTIL_ASSERT(0 != m_loudnessMeter);
        UTIL_ASSERT(0 != m_peakMeter);
    }

    // The silence shortcut: a silent input once the meters have fallen
    // changes no reading, and is not metered.
    bool skipsMetering(bool silent) const
    {
        const PeakMeter<T>* peakMeter = m_peakMeter.load(std::memory_order_relaxed);
        return silent && peakMeter->m_level.load(std::memory_order_relaxed) < 1e-8
               && (peakMeter->m_infiniteHold || peakMeter->m_holdLevel.load(std::memory_order_relaxed) < 1e-8)
               && m_loudnessMeter->hasFallen();
    }

    static double to_db(double level) { return 20.0 * log10(level > DBL_MIN ? level : DBL_MIN); }

    dsp::GainFilter<T>* m_rmsGainFilters[3];
    dsp::GainFilter<T>* m_lkfsGainFilters[3];
    LkfsMeter<T>* m_lkfsMeters[2];
    PeakMeter<T>* m_peakMeters[UPSAMPLE_RATE__count];
    dsp::GainFilter<T>* m_gainFilter;
    LoudnessMeter<T>* m_loudnessMeter;
    // Swapped by the audio thread when the factor changes, read by the
    // property readers on other threads.
    std::atomic<PeakMeter<T>*> m_peakMeter;
    dsp::ChebyshevFilter<T> m_pinkNoiseFilter;
    dsp::PinkNoise<T> m_pinkNoise;
    RmsMeter<T> m_rmsMeter;
    dsp::Random m_random;
    AverageType m_averageType;
    KScale m_kScale;
    UpsampleRate m_upsampleRate;
    double m_sampleRate;
    // Shared with the other kernels at this rate.
    std::shared_ptr<const Calibration<T> > m_calibration;
};

}

#endif
