#ifndef DSP_RLBWEIGHTINGFILTER_H
#define DSP_RLBWEIGHTINGFILTER_H

#include "dsp/iirfilter.h"
#include "dsp/zeropolegain.h"

namespace dsp {

// The high-pass stage of the K-weighting (ITU-R BS.1770): its 48 kHz design,
// taken to the s-plane and brought to the filter's rate without prewarping.
template <typename T, typename W = T>
class RlbWeightingFilter : public IirFilter<T, W> {
public:
    explicit RlbWeightingFilter(double sampleRate)
        : IirFilter<T, W>(sampleRate)
    {
        ZeroPoleGain<W> zpg;
        zpg.m_zeros.append(ComplexNumber<W>(W(1)));
        zpg.m_zeros.append(ComplexNumber<W>(W(1)));
        zpg.m_poles.append(ComplexNumber<W>(W(0.99502372741699), W(0.000179564500166284)));
        zpg.m_poles.append(ComplexNumber<W>(W(0.99502372741699), W(-0.000179564500166284)));
        zpg.m_gain = ComplexNumber<W>(W(1));
        zpg.transformInverseBilinear(48000.0);
        zpg.transformBilinear(sampleRate);
        this->setZeroPoleGain(zpg);
    }
};

}

#endif
