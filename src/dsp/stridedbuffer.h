#ifndef DSP_STRIDEDBUFFER_H
#define DSP_STRIDEDBUFFER_H

#include "util/assert.h"

#include <cstddef>

namespace dsp {

// One channel of an interleaved block, seen as a plain array. T may be const.
template <typename T>
class StridedBuffer {
public:
    StridedBuffer(T* data_, unsigned nFrames, unsigned stride_)
        : data(data_)
        , m_nFrames(nFrames)
        , stride(stride_)
    {
    }

    T& operator[](unsigned index) const
    {
        UTIL_ASSERT(0 <= index && index < m_nFrames);
        return data[static_cast<size_t>(index) * stride];
    }

    T* data;
    unsigned m_nFrames;
    unsigned stride;
};

}

#endif
