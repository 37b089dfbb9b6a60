#ifndef DSP_PINKNOISE_H
#define DSP_PINKNOISE_H

#include "dsp/random.h"

#include <cmath>
#include <cstddef>

namespace dsp {

// Pink noise from five random stages renewed at different rates, at a given
// mean-square level. render() allocates nothing.
template <typename T>
class PinkNoise {
public:
    // Each stage's standard deviation.
    static constexpr double m_stageWeights[5] = {0.00224, 0.00821, 0.00798, 0.00694, 0.00992};
    // A stage is renewed for a sample whose uniform number exceeds its entry.
    static constexpr double m_updateProbabilities[5] = {0.15571, 0.30194, 0.74115, 0.93003,
                                                        0.98035};

    // level: dB of the output's mean square, re 1.0.
    explicit PinkNoise(double level)
    {
        m_random.setSeed(1);
        double sum = 0.0;
        for (unsigned i = 0; i < 5; ++i) {
            m_stages[i] = m_random.getNormalRandom() * m_stageWeights[i];
            sum += m_stageWeights[i] * m_stageWeights[i];
        }
        m_gain = std::sqrt(std::pow(10.0, level / 10.0) / sum);
    }

    // With haveUniform the buffer already holds one uniform number in [0, 1]
    // per frame; the noise consumes them. The noise runs on across calls.
    void render(T* buffer, unsigned nFrames, unsigned stride, bool haveUniform)
    {
        const size_t step = stride;
        if (!haveUniform) {
            for (size_t i = 0; i < nFrames; ++i) {
                buffer[i * step] = T(m_random.getUniformRandom());
            }
        }
        for (size_t i = 0; i < nFrames; ++i) {
            const double r = buffer[i * step];
            double sum = 0.0;
            for (unsigned s = 0; s < 5; ++s) {
                if (r > m_updateProbabilities[s]) {
                    m_stages[s] = m_random.getNormalRandom() * m_stageWeights[s];
                }
                sum += m_stages[s];
            }
            buffer[i * step] = T(m_gain * sum);
        }
    }

private:
    Random m_random;
    double m_stages[5];
    double m_gain;
};

}

#endif
