#ifndef DSP_INTERPOLATIONFILTER_H
#define DSP_INTERPOLATIONFILTER_H

#include "dsp/firfilter.h"
#include "dsp/matrix.h"
#include "util/assert.h"

#include <cmath>
#include <algorithm>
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

        // Phase p of the output takes taps p, p + rate, p + 2 rate ...: the
        // others meet the inserted zeros.
        m_nPhaseTaps = (nTaps + m_rate - 1) / m_rate;
        m_phaseTaps.assign(static_cast<size_t>(m_rate) * m_nPhaseTaps, W(0));
        for (unsigned p = 0; p < m_rate; ++p) {
            for (unsigned i = 0; p + i * m_rate < nTaps; ++i) {
                m_phaseTaps[static_cast<size_t>(p) * m_nPhaseTaps + i] = taps[p + i * m_rate];
            }
        }
        m_history.assign(m_nPhaseTaps, T(0));
        m_newHistory.assign(m_nPhaseTaps, T(0));
        m_inputs.assign(m_nPhaseTaps, T(0));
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
        if (filter) {
            filterPolyphase(source, destination, nFrames, step);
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
    }

    // Clears the input history that filtering carries from call to call.
    void reset() override
    {
        FirFilter<T, W>::reset();
        std::fill(m_history.begin(), m_history.end(), T(0));
    }

private:
    // The zero-stuffed signal filtered by the kernel, computed phase by
    // phase: output j x rate + p is the sum over i of tap p + i x rate times
    // input j - i. The inserted zeros contribute nothing, so this is the
    // filter over the stuffed signal at a rate-th of the work. The inputs
    // before this call come from m_history (newest last). Frames are done
    // from the last backwards so that, in place, no input is overwritten
    // before it is read.
    void filterPolyphase(const T* source, T* destination, unsigned nFrames, size_t step)
    {
        const size_t rate = m_rate;
        const size_t nHistory = m_nPhaseTaps;
        // The newest inputs become the next call's history; take them first.
        for (size_t h = 0; h < nHistory; ++h) {
            const size_t back = nHistory - 1 - h; // frames before the end
            m_newHistory[h] = back < nFrames ? source[(nFrames - 1 - back) * step]
                                             : m_history[nHistory - (back - nFrames) - 1];
        }
        T* inputs = m_inputs.data();
        for (size_t j = nFrames; j-- > 0;) {
            // Frame 0's first output lies where its input does.
            for (size_t i = 0; i < nHistory; ++i) {
                inputs[i] = i <= j ? source[(j - i) * step] : m_history[nHistory - (i - j)];
            }
            T* out = destination + j * rate * step;
            for (size_t p = 0; p < rate; ++p) {
                const W* taps = &m_phaseTaps[p * nHistory];
                T sum = T(0);
                for (size_t i = 0; i < nHistory; ++i) {
                    sum += taps[i] * inputs[i];
                }
                out[p * step] = sum;
            }
        }
        m_history.swap(m_newHistory);
    }

protected:
    double alpha;
    unsigned m_rate;
    unsigned m_l;

private:
    std::vector<W> m_phaseTaps;
    std::vector<T> m_history;
    std::vector<T> m_newHistory;
    std::vector<T> m_inputs;
    unsigned m_nPhaseTaps;
};

}

#endif
