#ifndef DSP_FILTER_H
#define DSP_FILTER_H

namespace dsp {

// Buffers are pointer, frame count and stride, so that one channel of an
// interleaved block is filtered where it lies; source may equal destination.
template <typename T>
class Filter {
public:
    virtual ~Filter() {}

    virtual void filter(const T* source, T* destination, unsigned nFrames, unsigned stride,
                        bool periodic) = 0;
    virtual void reset() = 0;
};

}

#endif
