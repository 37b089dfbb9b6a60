#ifndef DSP_GAINFILTER_H
#define DSP_GAINFILTER_H

#include "dsp/firfilter.h"

namespace dsp {

// Multiplies every sample by a fixed factor; a factor of 1 copies.
template <typename T, typename W = T>
class GainFilter : public FirFilter<T, W> {
public:
    GainFilter(double sampleRate, double gain)
        : FirFilter<T, W>(sampleRate, 0, 0)
        , m_gain(gain)
    {
        const W kernel = W(gain);
        this->setKernel(&kernel, 1);
    }

protected:
    double m_gain;
};

}

#endif
