#ifndef HWK_KERNEL_H
#define HWK_KERNEL_H

namespace hwk {

// Per-channel processing. Source and destination point at the channel's
// first sample; frames lie `stride` samples apart, so one channel of an
// interleaved block is processed where it lies, possibly in place.
// `silent` comes in true when the input is known to be silent and goes out
// true when the output is; a pass-through kernel leaves it as it came.
template <typename T>
class Kernel {
public:
    virtual ~Kernel() {}
    virtual void process(const T* source, T* destination, unsigned nFrames, unsigned stride, bool& silent) = 0;
    virtual void reset() = 0;
};

}

#endif
