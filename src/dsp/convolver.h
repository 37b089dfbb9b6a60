#ifndef DSP_CONVOLVER_H
#define DSP_CONVOLVER_H

#include "util/assert.h"

#include <cstddef>

namespace dsp {

// Streaming linear convolution with a fixed kernel by overlap-add: every
// buffer is sized at construction for the longest segment, so convolve()
// never allocates. T is the sample type, W the weight type.
template <typename T, typename W = T>
class Convolver {
public:
    Convolver(const W* kernel, unsigned nKernelSamples, unsigned nMaxSegmentSamples)
        : m_kernel(0)
        , m_segment(0)
        , m_tail(0)
        , nKernelSamples(nKernelSamples)
        , nMaxSegmentSamples(nMaxSegmentSamples)
    {
        UTIL_ASSERT(0 == nKernelSamples || 0 != kernel);
        UTIL_ASSERT(nMaxSegmentSamples > 0);
        if (0 == nKernelSamples) {
            return;
        }
        m_kernel = new W[nKernelSamples];
        for (unsigned k = 0; k < nKernelSamples; ++k) {
            m_kernel[k] = kernel[k];
        }
        // Every segment is written whole before it is read.
        m_segment = new T[nKernelSamples + nMaxSegmentSamples - 1];
        if (nKernelSamples > 1) {
            m_tail = new T[nKernelSamples - 1]();
        }
    }

    virtual ~Convolver()
    {
        delete[] m_kernel;
        delete[] m_segment;
        delete[] m_tail;
    }

    Convolver(const Convolver&) = delete;
    Convolver& operator=(const Convolver&) = delete;

    virtual void reset()
    {
        for (unsigned j = 0; j + 1 < nKernelSamples; ++j) {
            m_tail[j] = T(0);
        }
    }

    // Writes the full linear convolution of nFrames samples (stride apart)
    // with the kernel, nFrames + nKernelSamples - 1 values, contiguously.
    virtual void convolveSegment(const T* source, T* destination, unsigned nFrames,
                                 unsigned stride) = 0;

    // Consecutive calls convolve like one long signal; with periodic set the
    // block is convolved circularly and nothing is carried to the next call.
    void convolve(const T* source, T* destination, unsigned nFrames, unsigned stride,
                  bool periodic)
    {
        const size_t step = 0 == stride ? 1 : stride;
        if (0 == nKernelSamples) {
            if (source != destination) {
                for (size_t i = 0; i < nFrames; ++i) {
                    destination[i * step] = source[i * step];
                }
            }
            return;
        }
        // An empty block has nothing to wrap a tail onto (and the wrap would
        // divide by its length); it leaves everything as it is.
        if (0 == nFrames) {
            return;
        }
        const unsigned nTail = nKernelSamples - 1;
        unsigned d = 0;
        for (unsigned offset = 0; offset < nFrames; offset += d) {
            d = nFrames - offset < nMaxSegmentSamples ? nFrames - offset : nMaxSegmentSamples;
            convolveSegment(source + offset * step, m_segment, d, static_cast<unsigned>(step));
            for (unsigned j = 0; j < nTail; ++j) {
                m_segment[j] += m_tail[j];
            }
            for (unsigned j = 0; j < nTail; ++j) {
                m_tail[j] = m_segment[d + j];
            }
            T* out = destination + offset * step;
            for (size_t j = 0; j < d; ++j) {
                out[j * step] = m_segment[j];
            }
        }
        if (periodic) {
            for (unsigned j = 0; j < nTail; ++j) {
                destination[(j % nFrames) * step] += m_tail[j];
                m_tail[j] = T(0);
            }
        }
    }

protected:
    W* m_kernel;
    T* m_segment;
    T* m_tail;
    const unsigned nKernelSamples;
    const unsigned nMaxSegmentSamples;
};

// Computes every sum directly.
template <typename T, typename W = T>
class BasicConvolver : public Convolver<T, W> {
public:
    BasicConvolver(const W* kernel, unsigned nKernelSamples, unsigned nMaxSegmentSamples)
        : Convolver<T, W>(kernel, nKernelSamples, nMaxSegmentSamples)
    {
    }

    void convolveSegment(const T* source, T* destination, unsigned nFrames,
                         unsigned stride) override
    {
        const unsigned nKernel = this->nKernelSamples;
        if (0 == nFrames || 0 == nKernel) {
            for (unsigned i = 0; i + 1 < nFrames + nKernel; ++i) {
                destination[i] = T(0);
            }
            return;
        }
        const W* kernel = this->m_kernel;
        for (unsigned i = 0; i < nFrames + nKernel - 1; ++i) {
            const unsigned kFirst = i + 1 > nFrames ? i + 1 - nFrames : 0;
            const unsigned kLast = i < nKernel - 1 ? i : nKernel - 1;
            T sum = T(0);
            for (unsigned k = kFirst; k <= kLast; ++k) {
                sum += kernel[k] * source[static_cast<size_t>(i - k) * stride];
            }
            destination[i] = sum;
        }
    }
};

}

#endif
