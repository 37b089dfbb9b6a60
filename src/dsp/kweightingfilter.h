#ifndef DSP_KWEIGHTINGFILTER_H
#define DSP_KWEIGHTINGFILTER_H

#include "dsp/cascadediirfilter.h"
#include "dsp/headweightingfilter.h"
#include "dsp/rlbweightingfilter.h"

namespace dsp {

// The K-weighting of ITU-R BS.1770: the head stage followed by the RLB stage.
template <typename T, typename W = T>
class KWeightingFilter : public CascadedIirFilter<T, W> {
public:
    explicit KWeightingFilter(double sampleRate)
        : CascadedIirFilter<T, W>(HeadWeightingFilter<T, W>(sampleRate),
                                  RlbWeightingFilter<T, W>(sampleRate))
    {
    }
};

}

#endif
