#ifndef DSP_APPLEFASTFOURIERTRANSFORM_H
#define DSP_APPLEFASTFOURIERTRANSFORM_H

#include "dsp/basicfastfouriertransform.h"
#include "util/assert.h"

namespace dsp {

// The vector-library transform. This machine has no vector library, so both
// transforms fall back to the portable ones of the base classes; the checks
// stay those of the vector-library path.
template <typename T>
class AppleFastFourierTransform : public BasicFastFourierTransform<T> {
public:
    explicit AppleFastFourierTransform(unsigned maxSamples)
        : BasicFastFourierTransform<T>(maxSamples)
    {
    }

    void transformComplex(T* rSignal, T* iSignal, unsigned nSamples) override
    {
        UTIL_ASSERT(0 != rSignal);
        UTIL_ASSERT(0 != iSignal);
        UTIL_ASSERT(nSamples > 0 && 0 == (nSamples & (nSamples - 1)));
        UTIL_ASSERT(nSamples <= this->m_maxSamples);
        BasicFastFourierTransform<T>::transformComplex(rSignal, iSignal, nSamples);
    }

    void transformReal(T* rSignal, T* iSignal, unsigned nSamples) override
    {
        UTIL_ASSERT(0 != rSignal);
        UTIL_ASSERT(0 != iSignal);
        UTIL_ASSERT(nSamples > 0 && 0 == (nSamples & (nSamples - 1)));
        UTIL_ASSERT(nSamples <= this->m_maxSamples);
        FastFourierTransform<T>::transformReal(rSignal, iSignal, nSamples);
    }
};

}

#endif
