#ifndef ZNTL_CALIBRATION_H
#define ZNTL_CALIBRATION_H

#include "dsp/chebyshevfilter.h"
#include "dsp/kweightingfilter.h"
#include "dsp/pinknoise.h"
#include "dsp/random.h"
#include "zntl/loudnessmeter.h"

#include <map>
#include <memory>
#include <mutex>
#include <vector>

namespace zntl {

// What a meter kernel calibrates when it is made: the gains that bring 48000
// samples of its pink noise to -12, -14 and -20 dB on the RMS meter and on
// the fast K-weighted meter, and the states that calibrating leaves its
// generators and filters in. Every kernel makes the same noise from the
// same seeds; only the low-pass that shapes it and the meters' filters
// depend on the rate. So the noise is made once (while any calibration
// lives) and each rate's calibration once, shared by the kernels made at
// that rate while one of them lives. Made on the thread that makes kernels,
// never while rendering: get() takes a lock.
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

    static std::shared_ptr<const Calibration> get(double sampleRate)
    {
        static std::mutex mutex;
        static std::weak_ptr<const Noise> sharedNoise;
        static std::map<double, std::weak_ptr<const Calibration> > calibrations;
        std::lock_guard<std::mutex> lock(mutex);
        for (auto i = calibrations.begin(); i != calibrations.end();) {
            i = i->second.expired() ? calibrations.erase(i) : std::next(i);
        }
        auto found = calibrations.find(sampleRate);
        if (found != calibrations.end()) {
            return found->second.lock();
        }
        std::shared_ptr<const Noise> noise = sharedNoise.lock();
        if (!noise) {
            noise = std::make_shared<const Noise>();
            sharedNoise = noise;
        }
        std::shared_ptr<const Calibration> calibration = std::make_shared<const Calibration>(sampleRate, noise);
        calibrations[sampleRate] = calibration;
        return calibration;
    }

    Calibration(double sampleRate, const std::shared_ptr<const Noise>& noise)
        : m_noise(noise)
        , m_pinkNoiseFilter(sampleRate, 20000.0, 0.1, 7, dsp::CHEBYSHEV_FILTER_TYPE_LOW_PASS)
        , m_lkfsMeter(sampleRate, false)
    {
        std::vector<T> buffer(noise->samples);
        if (sampleRate >= 20000.0) {
            m_pinkNoiseFilter.filter(buffer.data(), buffer.data(), FRAMES, 1, false);
        }
        RmsMeter<T> rmsMeter(sampleRate, -120.0);
        for (unsigned i = 0; i < 3; ++i) {
            m_rmsGains[i] = rmsMeter.getCalibrationGain(TARGET_LEVELS[i], buffer.data(), FRAMES, 1);
            m_lkfsGains[i] = m_lkfsMeter.getCalibrationGain(TARGET_LEVELS[i], buffer.data(), FRAMES, 1);
        }
    }

    double m_rmsGains[3];
    double m_lkfsGains[3];
    std::shared_ptr<const Noise> m_noise;
    // The low-pass as the noise left it.
    dsp::ChebyshevFilter<T> m_pinkNoiseFilter;
    // The fast meter whose filter measured the K-weighted gains.
    LkfsMeter<T> m_lkfsMeter;
};

}

#endif
