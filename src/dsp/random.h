#ifndef DSP_RANDOM_H
#define DSP_RANDOM_H

#include <cstdint>

namespace dsp {

// 32-bit linear congruential generator with uniform and normal numbers. The
// same seed always gives the same sequence.
class Random {
public:
    Random();

    void setSeed(unsigned seed);

    // In [0, 1]; in practice 0 to 32767/32768 in steps of 1/32768.
    double getUniformRandom();

    // Standard normal, by the polar method; one value per call.
    double getNormalRandom();

private:
    uint32_t m_seed;
};

}

#endif
