#ifndef DSP_INTERPOLATIONFILTER_H
#define DSP_INTERPOLATIONFILTER_H

#include "dsp/firfilter.h"
#include "dsp/instructionset.h"
#include "dsp/matrix.h"
#include "util/assert.h"

#include <cmath>
#include <algorithm>
#include <cstddef>
#include <type_traits>
#include <vector>

#if QORV_DSP_X86_VECTOR
#include <immintrin.h>
#endif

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
        m_inputs.assign(m_nPhaseTaps - 1 + PIECE_FRAMES, T(0));
        // Tap i of every phase side by side, for the vector path.
        m_tapColumns.assign(static_cast<size_t>(m_nPhaseTaps) * 4, W(0));
        for (unsigned i = 0; i < m_nPhaseTaps && m_rate <= 4; ++i) {
            for (unsigned p = 0; p < m_rate; ++p) {
                m_tapColumns[static_cast<size_t>(i) * 4 + p] = m_phaseTaps[static_cast<size_t>(p) * m_nPhaseTaps + i];
            }
        }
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

    // The filtered upsampled signal of nFrames input frames (stride apart)
    // as rate x nFrames contiguous samples of destination, which must not
    // overlap the source: the same samples, and the same history carried
    // on, as upsample with filtering. Allocates nothing. The vector path
    // computes all phases of a frame at once, with the same operations in
    // the same order, so both paths give the same samples.
    void upsampleInto(const T* source, unsigned nFrames, unsigned stride, T* destination)
    {
        UTIL_ASSERT(0 == nFrames || 0 != source);
        UTIL_ASSERT(0 == nFrames || 0 != destination);
        UTIL_ASSERT(stride > 0);
        if (1 == m_rate) {
            for (size_t j = 0; j < nFrames; ++j) {
                destination[j] = source[j * stride];
            }
            return;
        }
        const size_t nHistory = m_nPhaseTaps;
        T* inputs = m_inputs.data();
        // The inputs of a piece lie after the history they need.
        std::copy(m_history.begin() + 1, m_history.end(), inputs);
        for (unsigned done = 0; done < nFrames;) {
            const unsigned n = nFrames - done < PIECE_FRAMES ? nFrames - done : PIECE_FRAMES;
            for (unsigned j = 0; j < n; ++j) {
                inputs[nHistory - 1 + j] = source[static_cast<size_t>(done + j) * stride];
            }
            T* out = destination + static_cast<size_t>(done) * m_rate;
            upsamplePiece(inputs, n, out);
            // The newest inputs are the next piece's history.
            std::copy(inputs + n, inputs + n + nHistory - 1, inputs);
            done += n;
        }
        std::copy(inputs, inputs + nHistory - 1, m_history.begin() + 1);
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

    // Frames upsampled in one piece by upsampleInto.
    static const unsigned PIECE_FRAMES = 256;

    void upsamplePiece(const T* inputs, unsigned nFrames, T* out) const
    {
#if QORV_DSP_X86_VECTOR
        if constexpr (std::is_same<T, double>::value && std::is_same<W, double>::value) {
            if (5 == m_nPhaseTaps && INSTRUCTION_SET_AVX2 == instruction_set()) {
                switch (m_rate) {
                case 4:
                    upsamplePhasesAvx2<4>(inputs, nFrames, out);
                    return;
                case 3:
                    upsamplePhasesAvx2<3>(inputs, nFrames, out);
                    return;
                case 2:
                    upsampleTwoAvx2(inputs, nFrames, out);
                    return;
                default:
                    break;
                }
            }
        }
#endif
        upsamplePortable(inputs, nFrames, out);
    }

    // Frame j's outputs from inputs[nHistory - 1 + j - i], i < nHistory:
    // the sum over i of tap i of the phase times input j - i, from i = 0.
    void upsamplePortable(const T* inputs, unsigned nFrames, T* out) const
    {
        const size_t rate = m_rate;
        const size_t nHistory = m_nPhaseTaps;
        for (size_t j = 0; j < nFrames; ++j) {
            const T* x = inputs + nHistory - 1 + j;
            for (size_t p = 0; p < rate; ++p) {
                const W* taps = &m_phaseTaps[p * nHistory];
                T sum = T(0);
                for (size_t i = 0; i < nHistory; ++i) {
                    sum += taps[i] * x[-static_cast<ptrdiff_t>(i)];
                }
                out[j * rate + p] = sum;
            }
        }
    }

#if QORV_DSP_X86_VECTOR
    // Five taps per phase, the phases of a frame in one vector; each input
    // is broadcast once and kept while the next four frames need it. The
    // sums start from 0 and take their terms in the portable order, with a
    // rounding after each product (no fused multiply-add), as there. With
    // three phases the fourth lane idles: each frame's store spills one
    // sample that the next frame's store overwrites, and the last frame
    // stores three.
    template <unsigned R>
    QORV_DSP_AVX2 void upsamplePhasesAvx2(const double* inputs, unsigned nFrames, double* out) const
    {
        const double* c = m_tapColumns.data();
        const __m256d t0 = _mm256_loadu_pd(c), t1 = _mm256_loadu_pd(c + 4), t2 = _mm256_loadu_pd(c + 8);
        const __m256d t3 = _mm256_loadu_pd(c + 12), t4 = _mm256_loadu_pd(c + 16);
        const __m256i lastThree = _mm256_set_epi64x(0, -1, -1, -1);
        __m256d x1 = _mm256_broadcast_sd(inputs + 3), x2 = _mm256_broadcast_sd(inputs + 2);
        __m256d x3 = _mm256_broadcast_sd(inputs + 1), x4 = _mm256_broadcast_sd(inputs);
        for (unsigned j = 0; j < nFrames; ++j) {
            const __m256d x0 = _mm256_broadcast_sd(inputs + 4 + j);
            __m256d sum = _mm256_add_pd(_mm256_setzero_pd(), _mm256_mul_pd(t0, x0));
            sum = _mm256_add_pd(sum, _mm256_mul_pd(t1, x1));
            sum = _mm256_add_pd(sum, _mm256_mul_pd(t2, x2));
            sum = _mm256_add_pd(sum, _mm256_mul_pd(t3, x3));
            sum = _mm256_add_pd(sum, _mm256_mul_pd(t4, x4));
            if (4 == R || j + 1 < nFrames) {
                _mm256_storeu_pd(out + R * static_cast<size_t>(j), sum);
            } else {
                _mm256_maskstore_pd(out + R * static_cast<size_t>(j), lastThree, sum);
            }
            x4 = x3;
            x3 = x2;
            x2 = x1;
            x1 = x0;
        }
    }

    // Two phases of two frames in one vector: the lanes of frame j take
    // input j - i, those of frame j + 1 input j + 1 - i.
    QORV_DSP_AVX2 void upsampleTwoAvx2(const double* inputs, unsigned nFrames, double* out) const
    {
        const double* c = m_tapColumns.data();
        // Tap i of phases 0 and 1, twice.
        const __m256d t0 = _mm256_broadcast_pd(reinterpret_cast<const __m128d*>(c));
        const __m256d t1 = _mm256_broadcast_pd(reinterpret_cast<const __m128d*>(c + 4));
        const __m256d t2 = _mm256_broadcast_pd(reinterpret_cast<const __m128d*>(c + 8));
        const __m256d t3 = _mm256_broadcast_pd(reinterpret_cast<const __m128d*>(c + 12));
        const __m256d t4 = _mm256_broadcast_pd(reinterpret_cast<const __m128d*>(c + 16));
        // b_k: input k - 4 of the pair's first frame, in every lane.
        __m256d b1 = _mm256_broadcast_sd(inputs + 1), b2 = _mm256_broadcast_sd(inputs + 2);
        __m256d b3 = _mm256_broadcast_sd(inputs + 3), b0 = _mm256_broadcast_sd(inputs);
        unsigned j = 0;
        for (; j + 2 <= nFrames; j += 2) {
            const __m256d b4 = _mm256_broadcast_sd(inputs + 4 + j);
            const __m256d b5 = _mm256_broadcast_sd(inputs + 5 + j);
            __m256d sum = _mm256_add_pd(_mm256_setzero_pd(), _mm256_mul_pd(t0, _mm256_blend_pd(b4, b5, 0xC)));
            sum = _mm256_add_pd(sum, _mm256_mul_pd(t1, _mm256_blend_pd(b3, b4, 0xC)));
            sum = _mm256_add_pd(sum, _mm256_mul_pd(t2, _mm256_blend_pd(b2, b3, 0xC)));
            sum = _mm256_add_pd(sum, _mm256_mul_pd(t3, _mm256_blend_pd(b1, b2, 0xC)));
            sum = _mm256_add_pd(sum, _mm256_mul_pd(t4, _mm256_blend_pd(b0, b1, 0xC)));
            _mm256_storeu_pd(out + 2 * static_cast<size_t>(j), sum);
            b0 = b2;
            b1 = b3;
            b2 = b4;
            b3 = b5;
        }
        if (j < nFrames) {
            upsamplePortable(inputs + j, nFrames - j, out + 2 * static_cast<size_t>(j));
        }
    }
#endif

protected:
    double alpha;
    unsigned m_rate;
    unsigned m_l;

private:
    std::vector<W> m_phaseTaps;
    std::vector<T> m_history;
    std::vector<T> m_newHistory;
    // The history and then the inputs of a piece, for upsampleInto.
    std::vector<T> m_inputs;
    // Tap i of phase p at i x 4 + p.
    std::vector<W> m_tapColumns;
    unsigned m_nPhaseTaps;
};

}

#endif
