/*
 * Convolves each segment through the FFT. The constructor sizes four zero-initialised spectrum
 * arrays for the longest segment. convolveSegment picks a power-of-two size for the segment and
 * transforms the kernel only when that size changes. It then transforms the zero-padded segment,
 * multiplies the two spectra, inverts the product and copies out the linear result.
 */
#ifndef DSP_FFTCONVOLVER_H
#define DSP_FFTCONVOLVER_H

#include "dsp/applefastfouriertransform.h"
#include "dsp/convolver.h"
#include "util/assert.h"

#include <cstddef>

namespace dsp {

// Convolution of each segment through the FFT, for long kernels. The kernel
// spectrum is kept while segments of the same FFT size follow each other.
template <typename T, typename W = T>
class FftConvolver : public Convolver<T, W> {
public:
    FftConvolver(const W* kernel, unsigned nKernelSamples, unsigned nMaxSegmentSamples)
        : Convolver<T, W>(kernel, nKernelSamples, nMaxSegmentSamples)
        , m_fft(nKernelSamples + nMaxSegmentSamples - 1)
        , m_kernelR(0)
        , m_kernelI(0)
        , m_signalR(0)
        , m_signalI(0)
        , m_fftSize(0)
    {
        // This is the size for the longest segment; convolveSegment never picks a larger one,
        // because its n is at most nMaxSegmentSamples.
        unsigned size = 1;
        while (size < nKernelSamples + nMaxSegmentSamples - 1) {
            size <<= 1;
        }
        m_kernelR = new T[size]();
        m_kernelI = new T[size]();
        m_signalR = new T[size]();
        m_signalI = new T[size]();
    }

    ~FftConvolver() override
    {
        delete[] m_kernelR;
        delete[] m_kernelI;
        delete[] m_signalR;
        delete[] m_signalI;
    }

    void convolveSegment(const T* source, T* destination, unsigned nFrames,
                         unsigned stride) override
    {
        const unsigned nKernelSamples = this->nKernelSamples;
        const unsigned nMaxSegmentSamples = this->nMaxSegmentSamples;
        UTIL_ASSERT(nFrames > 0);
        UTIL_ASSERT(0 != source);
        UTIL_ASSERT(0 != destination);
        UTIL_ASSERT(stride > 0);
        UTIL_ASSERT(nKernelSamples > 0);
        UTIL_ASSERT(nMaxSegmentSamples > 0);
        // The buffers hold the longest segment only; a longer one would be
        // cut short silently.
        UTIL_ASSERT(nFrames <= nMaxSegmentSamples);
        const unsigned n = nFrames < nMaxSegmentSamples ? nFrames : nMaxSegmentSamples;
        // The smallest power of two that holds the whole linear result, so the circular product
        // wraps nothing. Example: a kernel of 40 and 100 frames need 139 values, giving 256.
        unsigned size = 1;
        while (size < nKernelSamples + n - 1) {
            size <<= 1;
        }
        // m_fftSize starts at 0, so the first call always computes the kernel spectrum. A change
        // in segment length that changes size, such as a short last segment, computes it again.
        if (size != m_fftSize) {
            for (unsigned k = 0; k < size; ++k) {
                m_kernelR[k] = k < nKernelSamples ? T(this->m_kernel[k]) : T(0);
            }
            m_fft.transform(m_kernelR, m_kernelI, size, false);
            m_fftSize = size;
        }
        for (unsigned k = 0; k < size; ++k) {
            m_signalR[k] = k < n ? source[static_cast<size_t>(k) * stride] : T(0);
        }
        m_fft.transform(m_signalR, m_signalI, size, false);
        // Pointwise complex product of the spectra; r holds the real part until the old
        // m_signalR[k] is no longer read.
        for (unsigned k = 0; k < size; ++k) {
            const T r = m_signalR[k] * m_kernelR[k] - m_signalI[k] * m_kernelI[k];
            m_signalI[k] = m_signalR[k] * m_kernelI[k] + m_signalI[k] * m_kernelR[k];
            m_signalR[k] = r;
        }
        m_fft.inverseTransform(m_signalR, m_signalI, size);
        for (unsigned k = 0; k < nFrames + nKernelSamples - 1; ++k) {
            destination[k] = m_signalR[k];
        }
    }

private:
    AppleFastFourierTransform<T> m_fft;
    T* m_kernelR;
    T* m_kernelI;
    T* m_signalR;
    T* m_signalI;
    unsigned m_fftSize;
};

}

#endif
