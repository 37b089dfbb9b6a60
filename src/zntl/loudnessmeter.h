#ifndef ZNTL_LOUDNESSMETER_H
#define ZNTL_LOUDNESSMETER_H

#include "dsp/chebyshevfilter.h"
#include "dsp/iirfilter.h"
#include "dsp/kweightingfilter.h"

#include <atomic>
#include <cfloat>
#include <cmath>
#include <cstddef>
#include <cstring>
#include <memory>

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
// a single running sum is one long chain of dependent additions, which the
// window's 1024 samples per block would wait on.
template <typename T>
double sum_of_squares(const T* x, unsigned n)
{
    double partial[8] = {0, 0, 0, 0, 0, 0, 0, 0};
    unsigned i = 0;
    for (; i + 8 <= n; i += 8) {
        for (unsigned k = 0; k < 8; ++k) {
            partial[k] += static_cast<double>(x[i + k]) * x[i + k];
        }
    }
    for (; i < n; ++i) {
        partial[i % 8] += static_cast<double>(x[i]) * x[i];
    }
    return ((partial[0] + partial[1]) + (partial[2] + partial[3])) + ((partial[4] + partial[5]) + (partial[6] + partial[7]));
}

// 10 log10 2: makes a full-scale sine read 0 dB on an RMS scale.
static const double SINE_RMS_OFFSET_DB = 3.010299956639812;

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
    {
        memset(m_window, 0, sizeof m_window);
    }

    double getCalibrationGain(double targetLevel, const T* source, unsigned nFrames, unsigned stride) override
    {
        double sum = 0.0;
        for (unsigned i = 0; i < nFrames; ++i) {
            const double x = source[static_cast<size_t>(i) * stride];
            sum += x * x;
        }
        const double ms = sum / nFrames;
        return sqrt(pow(10.0, (targetLevel - SINE_RMS_OFFSET_DB) / 10.0) / ms);
    }

    double getLoudness() const override { return m_loudness.load(std::memory_order_relaxed); }

    bool hasFallen() const override { return m_floor >= m_loudness.load(std::memory_order_relaxed); }

    void process(const T* source, unsigned nFrames, unsigned stride) override
    {
        unsigned start = m_position;
        for (unsigned i = 0; i < nFrames; ++i) {
            m_window[m_position++] = source[static_cast<size_t>(i) * stride];
            if (m_position == m_windowLength || i + 1 == nFrames) {
                m_filter.filter(m_window + start, m_window + start, m_position - start, 1, false);
                if (m_position == m_windowLength) {
                    m_position = 0;
                }
                start = m_position;
            }
        }

        double ms = sum_of_squares(m_window, m_windowLength) / m_windowLength;
        if (!(ms > DBL_MIN)) {
            ms = DBL_MIN;
        }
        const double c = pow(0.001, nFrames / (0.6 * m_sampleRate));
        double loudness = (10.0 * log10(ms) + SINE_RMS_OFFSET_DB) * (1.0 - c)
                          + c * m_loudness.load(std::memory_order_relaxed);
        if (m_floor > loudness) {
            loudness = m_floor;
        }
        m_loudness.store(loudness, std::memory_order_relaxed);
    }

    void reset() override
    {
        m_filter.reset();
        memset(m_window, 0, sizeof m_window);
        m_loudness.store(m_floor, std::memory_order_relaxed);
        m_position = 0;
    }

    dsp::CascadedIirFilter<T> m_filter;
    T m_window[WINDOW_LENGTH];
    double m_sampleRate;
    std::atomic<double> m_loudness;
    double m_floor;
    unsigned m_windowLength;
    unsigned m_position;
};

// K-weighted mean square over a sliding window of 0.4 s (fast) or 3 s (slow).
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
        , m_sum(0.0)
        , m_windowLength(static_cast<unsigned>((slow ? m_slowTime : m_fastTime) * sampleRate))
        , m_position(0)
    {
        m_window = new T[m_windowLength]();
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
        double sum = 0.0;
        for (unsigned i = 0; i < nFrames; ++i) {
            sum += static_cast<double>(buffer[i]) * buffer[i];
        }
        const double ms = sum / nFrames;
        return sqrt(pow(10.0, (targetLevel + 0.691) / 10.0) / ms);
    }

    double getLoudness() const override { return m_loudness.load(std::memory_order_relaxed); }

    bool hasFallen() const override { return m_sum < 1e-6; }

    void process(const T* source, unsigned nFrames, unsigned stride) override
    {
        double blockSum = 0.0;
        unsigned start = m_position;
        for (unsigned i = 0; i < nFrames; ++i) {
            const double old = m_window[m_position];
            blockSum -= old * old;
            m_window[m_position++] = source[static_cast<size_t>(i) * stride];
            if (m_position == m_windowLength || i + 1 == nFrames) {
                m_filter.filter(m_window + start, m_window + start, m_position - start, 1, false);
                for (unsigned j = start; j < m_position; ++j) {
                    blockSum += static_cast<double>(m_window[j]) * m_window[j];
                }
                if (m_position == m_windowLength) {
                    m_position = 0;
                }
                start = m_position;
            }
        }
        m_sum += blockSum;
        m_loudness.store(m_sum / m_windowLength, std::memory_order_relaxed);
    }

    void reset() override
    {
        m_filter.reset();
        memset(static_cast<void*>(m_window), 0, sizeof(T) * m_windowLength);
        m_loudness.store(0.0, std::memory_order_relaxed);
        m_sum = 0.0;
        m_position = 0;
    }

    dsp::KWeightingFilter<T> m_filter;
    T* m_window;
    std::atomic<double> m_loudness;
    double m_sampleRate;
    double m_sum;
    unsigned m_windowLength;
    unsigned m_position;
};

}

#endif
