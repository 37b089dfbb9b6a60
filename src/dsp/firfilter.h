/*
 * Feed-forward-only recurrence: setKernel installs the kernel with the one-element feedback {1},
 * and the setters pass everything to the base unchanged.
 */
#ifndef DSP_FIRFILTER_H
#define DSP_FIRFILTER_H

#include "dsp/iirfilter.h"
#include "util/assert.h"

namespace dsp {

// A filter with a fixed kernel and the feedback {1}.
template <typename T, typename W = T>
class FirFilter : public IirFilter<T, W> {
public:
    FirFilter(double sampleRate, const W* kernel, unsigned nSamples)
        : IirFilter<T, W>(sampleRate)
    {
        UTIL_ASSERT(0 != kernel || 0 == nSamples);
        // A null kernel leaves the base's identity weights in place.
        if (0 != kernel) {
            setKernel(kernel, nSamples);
        }
    }

    // Answers true without looking at the weights, including any feedback set through
    // setRecurrence.
    bool isStable() const override { return true; }

    void setRecurrence(const ComplexNumber<W>* xWeights, unsigned nXWeights,
                       const ComplexNumber<W>* yWeights, unsigned nYWeights) override
    {
        IirFilter<T, W>::setRecurrence(xWeights, nXWeights, yWeights, nYWeights);
    }

    void setRecurrence(const W* xWeights, unsigned nXWeights, const W* yWeights,
                       unsigned nYWeights) override
    {
        IirFilter<T, W>::setRecurrence(xWeights, nXWeights, yWeights, nYWeights);
    }

    void setZeroPoleGain(const ZeroPoleGain<W>& zpg) override
    {
        IirFilter<T, W>::setZeroPoleGain(zpg);
    }

    void setKernel(const W* kernel, unsigned nSamples)
    {
        UTIL_ASSERT(0 == nSamples || 0 != kernel);
        const W one = W(1);
        // setRecurrence is virtual, so a subclass's override runs here.
        setRecurrence(kernel, nSamples, &one, 1);
    }
};

}

#endif
