#ifndef ZNTL_CALIBRATION_H
#define ZNTL_CALIBRATION_H

#include "dsp/chebyshevfilter.h"
#include "dsp/kweightingfilter.h"
#include "dsp/pinknoise.h"
#include "dsp/random.h"
#include "zntl/loudnessmeter.h"

#include <list>
#include <memory>
#include <mutex>
#include <vector>

namespace zntl {

// What a meter kernel calibrates when it is made: the gains that bring 48000
// samples of its pink noise to -12, -14 and -20 dB on the RMS meter and on
// the fast K-weighted meter, and the states that calibrating leaves its
// generators and filters in. Every kernel makes the same noise from the
// same seeds; only the low-pass that shapes it and the meters' filters
// depend on the rate. So the noise is made once in a process (a table that
// never changes) and each rate's calibration once, shared by the kernels at
// that rate, in this instance and in others: the calibrations of the few
// rates used last are kept. Made on the thread that makes kernels, never
// while rendering: get() takes a lock.
template <typename T>
class Calibration {
public:
    static const unsigned FRAMES = 48000;
    static constexpr double TARGET_LEVELS[3] = {-12.0, -14.0, -20.0};

    // The generators' output before the rate's low-pass, and the state the
    // generators are left in.
    struct Noise {
        std::vector<T> samples;
        dsp::Random random;
        dsp::PinkNoise<T> pinkNoise;

        Noise()
            : samples(FRAMES)
            , pinkNoise(-23.0)
        {
            for (unsigned i = 0; i < FRAMES; ++i) {
                samples[i] = T(random.getUniformRandom());
            }
            pinkNoise.render(samples.data(), FRAMES, 1, true);
        }
    };

    // Rates whose calibrations are kept: a host's default rate before it
    // sets its own, and a few more.
    static const unsigned KEPT = 4;

    static std::shared_ptr<const Calibration> get(double sampleRate)
    {
        static std::mutex mutex;
        static std::shared_ptr<const Noise> noise;
        // The most recently used first.
        static std::list<std::shared_ptr<const Calibration> > kept;
        std::lock_guard<std::mutex> lock(mutex);
        for (auto i = kept.begin(); i != kept.end(); ++i) {
            if ((*i)->m_sampleRate == sampleRate) {
                kept.splice(kept.begin(), kept, i);
                return kept.front();
            }
        }
        if (!noise) {
            noise = std::make_shared<const Noise>();
        }
        kept.push_front(std::make_shared<const Calibration>(sampleRate, noise));
        if (kept.size() > KEPT) {
            kept.pop_back();
        }
        return kept.front();
    }

    Calibration(double sampleRate, const std::shared_ptr<const Noise>& noise)
        : m_sampleRate(sampleRate)
        , m_noise(noise)
        , m_pinkNoiseFilter(sampleRate, 20000.0, 0.1, 7, dsp::CHEBYSHEV_FILTER_TYPE_LOW_PASS)
        , m_kWeighting(sampleRate)
    {
        std::vector<T> buffer(noise->samples);
        if (sampleRate >= 20000.0) {
            m_pinkNoiseFilter.filter(buffer.data(), buffer.data(), FRAMES, 1, false);
        }
        RmsMeter<T> rmsMeter(sampleRate, -120.0);
        LkfsMeter<T> lkfsMeter(sampleRate, false);
        for (unsigned i = 0; i < 3; ++i) {
            m_rmsGains[i] = rmsMeter.getCalibrationGain(TARGET_LEVELS[i], buffer.data(), FRAMES, 1);
            m_lkfsGains[i] = lkfsMeter.getCalibrationGain(TARGET_LEVELS[i], buffer.data(), FRAMES, 1);
        }
        m_kWeighting.copyStateFrom(lkfsMeter.m_filter);
    }

    double m_sampleRate;
    double m_rmsGains[3];
    double m_lkfsGains[3];
    std::shared_ptr<const Noise> m_noise;
    // The low-pass as the noise left it.
    dsp::ChebyshevFilter<T> m_pinkNoiseFilter;
    // The fast K-weighted meter's filter as measuring the gains left it.
    dsp::KWeightingFilter<T> m_kWeighting;
};

}

#endif
