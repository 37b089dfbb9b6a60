#ifndef DSP_HEADWEIGHTINGFILTER_H
#define DSP_HEADWEIGHTINGFILTER_H

#include "dsp/iirfilter.h"
#include "dsp/zeropolegain.h"

namespace dsp {

// The shelving stage of the K-weighting (ITU-R BS.1770): its 48 kHz design,
// taken to the s-plane and brought to the filter's rate without prewarping.
template <typename T, typename W = T>
class HeadWeightingFilter : public IirFilter<T, W> {
public:
    explicit HeadWeightingFilter(double sampleRate)
        : IirFilter<T, W>(sampleRate)
    {
        ZeroPoleGain<W> zpg;
        zpg.m_zeros.append(ComplexNumber<W>(W(0.876702690532479), W(0.109730679382362)));
        zpg.m_zeros.append(ComplexNumber<W>(W(0.876702690532479), W(-0.109730679382362)));
        zpg.m_poles.append(ComplexNumber<W>(W(0.845329646591205), W(0.133785510462974)));
        zpg.m_poles.append(ComplexNumber<W>(W(0.845329646591205), W(-0.133785510462974)));
        zpg.m_gain = ComplexNumber<W>(W(1.53512485958697));
        zpg.transformInverseBilinear(48000.0);
        zpg.transformBilinear(sampleRate);
        this->setZeroPoleGain(zpg);
    }
};

}

#endif
