#ifndef DSP_INTERPOLATIONFILTER_H
#define DSP_INTERPOLATIONFILTER_H

#include "dsp/firfilter.h"
#include "dsp/matrix.h"
#include "util/assert.h"

#include <cmath>
#include <cstddef>
#include <vector>

namespace dsp {

// Upsampling by a whole factor: zeros are inserted and an interpolation
// kernel built from a sinc basis fills them in. The kernel spans 2 x l input
// samples and delays the signal by l input samples.
template <typename T, typename W = T>
class InterpolationFilter : public FirFilter<T, W> {
public:
    InterpolationFilter(unsigned rate, unsigned l, double alpha)
        : FirFilter<T, W>(0.0, 0, 0)
        , alpha(alpha)
        , m_rate(rate)
        , m_l(l)
    {
        UTIL_ASSERT(m_rate > 0);
        UTIL_ASSERT(m_l > 0);
        UTIL_ASSERT(0.0 < alpha && alpha <= 1.0);
        const unsigned n = 2 * m_l;
        Matrix<double> m(n, n);
        for (unsigned r = 0; r < n; ++r) {
            for (unsigned c = 0; c < n; ++c) {
                m[r][c] = getPhi(std::fabs(static_cast<double>(c) - static_cast<double>(r)));
            }
        }
        const bool inverted = m.invert();
        UTIL_ASSERT(inverted);
        const unsigned nTaps = 2 * m_l * m_rate + 1;
        std::vector<W> taps(nTaps);
        for (unsigned s = 0; s < n; ++s) {
            for (unsigned k = 0; k < m_rate; ++k) {
                double sum = 0.0;
                for (unsigned i = 0; i < n; ++i) {
                    sum += m[s][i] * getPhi(static_cast<double>(k) / m_rate
                                            - (static_cast<double>(m_l) - i));
                }
                taps[s * m_rate + k] = W(sum);
            }
        }
        double last = 0.0;
        for (unsigned i = 0; i < n; ++i) {
            last += m[n - 1][i] * getPhi(1.0 - (static_cast<double>(m_l) - i));
        }
        taps[nTaps - 1] = W(last);
        this->setKernel(taps.data(), nTaps);
    }

    double getPhi(double x) const
    {
        if (std::fabs(x) < 1e-10) {
            return 1.0;
        }
        const double a = M_PI * alpha * x;
        return std::sin(a) / a;
    }

    // The output has rate x nFrames samples at the same stride. In place the
    // samples move from the last one backwards, so none is overwritten
    // before it is read. With filter set the filter runs over the output,
    // its state carried from call to call.
    void upsample(const T* source, T* destination, unsigned nFrames, unsigned stride, bool filter)
    {
        UTIL_ASSERT(0 == nFrames || 0 != source);
        UTIL_ASSERT(0 == nFrames || 0 != destination);
        UTIL_ASSERT(stride > 0);
        const size_t step = stride;
        const size_t rate = m_rate;
        if (1 == rate) {
            if (source != destination) {
                for (size_t j = 0; j < nFrames; ++j) {
                    destination[j * step] = source[j * step];
                }
            }
            return;
        }
        for (size_t j = nFrames; j-- > 0;) {
            const T sample = source[j * step];
            T* out = destination + j * rate * step;
            out[0] = sample;
            for (size_t k = 1; k < rate; ++k) {
                out[k * step] = T(0);
            }
        }
        if (filter) {
            this->filter(destination, destination, static_cast<unsigned>(rate * nFrames), stride,
                         false);
        }
    }

protected:
    double alpha;
    unsigned m_rate;
    unsigned m_l;
};

}

#endif
