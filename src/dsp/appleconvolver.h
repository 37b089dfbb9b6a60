#ifndef DSP_APPLECONVOLVER_H
#define DSP_APPLECONVOLVER_H

#include "dsp/convolver.h"
#include "util/assert.h"

#include <cstddef>

namespace dsp {

// The vector-library convolver. This machine has no vector library, so the
// correlation it would run over the zero-padded scratch buffer is computed
// here in portable code; the result equals the direct computation.
template <typename T, typename W = T>
class AppleConvolver : public BasicConvolver<T, W> {
public:
    AppleConvolver(const W* kernel, unsigned nKernelSamples, unsigned nMaxSegmentSamples)
        : BasicConvolver<T, W>(kernel, nKernelSamples, nMaxSegmentSamples)
        // Written whole, zeros around the samples, before every use.
        , m_scratch(new T[nMaxSegmentSamples + 2 * nKernelSamples + 1])
    {
    }

    ~AppleConvolver() override { delete[] m_scratch; }

    void convolveSegment(const T* source, T* destination, unsigned nFrames,
                         unsigned stride) override
    {
        UTIL_ASSERT(0 == nFrames || 0 != source);
        UTIL_ASSERT(0 == nFrames || 0 != destination);
        UTIL_ASSERT(stride > 0);
        const unsigned nKernel = this->nKernelSamples;
        if (nKernel > 2044 || nFrames < 12 || 0 == nKernel) {
            BasicConvolver<T, W>::convolveSegment(source, destination, nFrames, stride);
            return;
        }
        // The scratch buffer is sized for the longest segment only.
        UTIL_ASSERT(nFrames <= this->nMaxSegmentSamples);
        T* scratch = m_scratch;
        for (unsigned j = 0; j + 1 < nKernel; ++j) {
            scratch[j] = T(0);
        }
        T* samples = scratch + (nKernel - 1);
        for (size_t j = 0; j < nFrames; ++j) {
            samples[j] = source[j * stride];
        }
        for (unsigned j = 0; j < nKernel + 2; ++j) {
            samples[nFrames + j] = T(0);
        }
        // Correlation with the kernel read backwards, one weight at a time
        // across the whole output so that the inner loop vectorises.
        const unsigned nOut = nFrames + nKernel - 1;
        const W* kernel = this->m_kernel;
        for (unsigned i = 0; i < nOut; ++i) {
            destination[i] = T(0);
        }
        for (unsigned m = 0; m < nKernel; ++m) {
            const W weight = kernel[m];
            const T* in = scratch + (nKernel - 1 - m);
            for (unsigned i = 0; i < nOut; ++i) {
                destination[i] += weight * in[i];
            }
        }
    }

private:
    T* m_scratch;
};

}

#endif
