#ifndef DSP_SECTIONLANES_H
#define DSP_SECTIONLANES_H

#include "dsp/instructionset.h"

#include <cstddef>

#if QORV_DSP_X86_VECTOR
#include <immintrin.h>
#endif

// The second-order sections of one filter design run over two or four
// channels at once, one channel to a vector lane: a section's recursion is a
// chain from sample to sample, but the channels' chains are independent,
// and a vector instruction advances them all. Each lane does exactly what
// the one-channel loops of IirFilter do, in the same order and with the same
// roundings (plain products and sums on the portable path, fused
// multiply-adds on the vector path), so every channel's output is the same
// to the last bit.

namespace dsp {
namespace lanes {

// One second-order stage, transposed direct form II, with its state:
// y = b0 x + s1; s1 = b1 x - a1 y + s2; s2 = b2 x - a2 y.
// The five weights lie side by side, before the state.
template <typename W, typename T>
struct SectionOf {
    W b0, b1, b2, a1, a2;
    T s1, s2;
};

typedef SectionOf<double, double> Section;

// Channel c of the interleaved source (source[c + j x stride]) through
// the n sections of channels[c] into destinations[c][j]; the weights are
// channel 0's, which every channel has too. The states are read from the
// sections and written back.
#if defined(__GNUC__)
typedef double Pair __attribute__((vector_size(16)));

template <unsigned N>
void run_pair_plain(Section* const* channels, const double* source, size_t stride, double* const* destinations,
                    unsigned nFrames)
{
    const Section* sections = channels[0];
    Pair b0[N], b1[N], b2[N], a1[N], a2[N], t1[N], t2[N];
    for (unsigned s = 0; s < N; ++s) {
        b0[s] = Pair{sections[s].b0, sections[s].b0};
        b1[s] = Pair{sections[s].b1, sections[s].b1};
        b2[s] = Pair{sections[s].b2, sections[s].b2};
        a1[s] = Pair{sections[s].a1, sections[s].a1};
        a2[s] = Pair{sections[s].a2, sections[s].a2};
        t1[s] = Pair{channels[0][s].s1, channels[1][s].s1};
        t2[s] = Pair{channels[0][s].s2, channels[1][s].s2};
    }
    double* out0 = destinations[0];
    double* out1 = destinations[1];
    for (size_t j = 0; j < nFrames; ++j) {
        Pair x = Pair{source[j * stride], source[j * stride + 1]};
#pragma GCC unroll 8
        for (unsigned s = 0; s < N; ++s) {
            const Pair y = b0[s] * x + t1[s];
            t1[s] = b1[s] * x - a1[s] * y + t2[s];
            t2[s] = b2[s] * x - a2[s] * y;
            x = y;
        }
        out0[j] = x[0];
        out1[j] = x[1];
    }
    for (unsigned s = 0; s < N; ++s) {
        channels[0][s].s1 = t1[s][0];
        channels[1][s].s1 = t1[s][1];
        channels[0][s].s2 = t2[s][0];
        channels[1][s].s2 = t2[s][1];
    }
}
#endif

#if QORV_DSP_X86_VECTOR
// Two or four lanes of doubles, and what the fused loop does with them.
template <unsigned WIDTH>
struct Lanes;

template <>
struct Lanes<2> {
    typedef __m128d V;
    QORV_DSP_AVX2_FUSED static V splat(double x) { return _mm_set1_pd(x); }
    QORV_DSP_AVX2_FUSED static V load(const double* p) { return _mm_loadu_pd(p); }
    QORV_DSP_AVX2_FUSED static V fmadd(V a, V b, V c) { return _mm_fmadd_pd(a, b, c); }
    QORV_DSP_AVX2_FUSED static V mul(V a, V b) { return _mm_mul_pd(a, b); }
    QORV_DSP_AVX2_FUSED static V add(V a, V b) { return _mm_add_pd(a, b); }
    // Lane c from *from[c].
    QORV_DSP_AVX2_FUSED static V gather(const double* const* from)
    {
        return _mm_loadh_pd(_mm_load_sd(from[0]), from[1]);
    }
    // Lane c to destinations[c][j].
    QORV_DSP_AVX2_FUSED static void scatter(V x, double* const* destinations, size_t j)
    {
        _mm_storel_pd(destinations[0] + j, x);
        _mm_storeh_pd(destinations[1] + j, x);
    }
};

template <>
struct Lanes<4> {
    typedef __m256d V;
    QORV_DSP_AVX2_FUSED static V splat(double x) { return _mm256_set1_pd(x); }
    QORV_DSP_AVX2_FUSED static V load(const double* p) { return _mm256_loadu_pd(p); }
    QORV_DSP_AVX2_FUSED static V fmadd(V a, V b, V c) { return _mm256_fmadd_pd(a, b, c); }
    QORV_DSP_AVX2_FUSED static V mul(V a, V b) { return _mm256_mul_pd(a, b); }
    QORV_DSP_AVX2_FUSED static V add(V a, V b) { return _mm256_add_pd(a, b); }
    QORV_DSP_AVX2_FUSED static V gather(const double* const* from)
    {
        return _mm256_insertf128_pd(_mm256_castpd128_pd256(Lanes<2>::gather(from)), Lanes<2>::gather(from + 2), 1);
    }
    QORV_DSP_AVX2_FUSED static void scatter(V x, double* const* destinations, size_t j)
    {
        const __m128d low = _mm256_castpd256_pd128(x);
        const __m128d high = _mm256_extractf128_pd(x, 1);
        _mm_storel_pd(destinations[0] + j, low);
        _mm_storeh_pd(destinations[1] + j, low);
        _mm_storel_pd(destinations[2] + j, high);
        _mm_storeh_pd(destinations[3] + j, high);
    }
};

// The weights of n sections as the fused lanes read them: for each section
// b0, b1, b2, -a1 and -a2, each four times. Answers which sections have
// b0 and b2 of exactly 1 (bit s for section s).
inline unsigned spread_weights(const Section* sections, unsigned n, double* weights)
{
    unsigned unit = 0;
    for (unsigned s = 0; s < n; ++s) {
        const double w[5] = {sections[s].b0, sections[s].b1, sections[s].b2, -sections[s].a1, -sections[s].a2};
        for (unsigned k = 0; k < 5; ++k) {
            for (unsigned c = 0; c < 4; ++c) {
                weights[(s * 5 + k) * 4 + c] = w[k];
            }
        }
        if (1.0 == sections[s].b0 && 1.0 == sections[s].b2) {
            unit |= 1u << s;
        }
    }
    return unit;
}

// As the fused one-channel loop: y = fma(b0, x, s1);
// s1 = fma(-a1, y, fma(b1, x, s2)); s2 = fma(b2, x, -a2 x y). The weights
// come spread (spread_weights), so that a call sets nothing up for them.
// Sections whose b0 and b2 are 1 (the numerators of band edges and of
// all but the first stage of a cascade) take y = x + s1, which is
// fma(1, x, s1), and s2 = fma(-a2, y, x), one rounding where the general
// form has two: three weights to read per sample instead of five, and
// reading weights is what bounds this loop. IirFilter's fused loop does
// the same.
template <unsigned N, unsigned WIDTH>
QORV_DSP_AVX2_FUSED void run_fused(Section* const* channels, const double* weights, unsigned unitSections,
                                   const double* source, size_t stride, double* const* destinations,
                                   unsigned nFrames)
{
    typedef Lanes<WIDTH> L;
    typedef typename L::V V;
    // The states go straight into their lanes: a vector loaded from values
    // just stored one by one waits for the stores to reach the cache.
    V t1[N], t2[N];
    for (unsigned s = 0; s < N; ++s) {
        const double* s1[WIDTH];
        const double* s2[WIDTH];
        for (unsigned c = 0; c < WIDTH; ++c) {
            s1[c] = &channels[c][s].s1;
            s2[c] = &channels[c][s].s2;
        }
        t1[s] = L::gather(s1);
        t2[s] = L::gather(s2);
    }
    for (size_t j = 0; j < nFrames; ++j) {
        V x = L::load(source + j * stride);
#pragma GCC unroll 8
        for (unsigned s = 0; s < N; ++s) {
            const double* w = weights + s * 20;
            if (unitSections & (1u << s)) {
                const V y = L::add(x, t1[s]);
                t1[s] = L::fmadd(L::load(w + 12), y, L::fmadd(L::load(w + 4), x, t2[s]));
                t2[s] = L::fmadd(L::load(w + 16), y, x);
                x = y;
            } else {
                const V y = L::fmadd(L::load(w), x, t1[s]);
                t1[s] = L::fmadd(L::load(w + 12), y, L::fmadd(L::load(w + 4), x, t2[s]));
                t2[s] = L::fmadd(L::load(w + 8), x, L::mul(L::load(w + 16), y));
                x = y;
            }
        }
        L::scatter(x, destinations, j);
    }
    for (unsigned s = 0; s < N; ++s) {
        double* s1[WIDTH];
        double* s2[WIDTH];
        for (unsigned c = 0; c < WIDTH; ++c) {
            s1[c] = &channels[c][s].s1;
            s2[c] = &channels[c][s].s2;
        }
        L::scatter(t1[s], s1, 0);
        L::scatter(t2[s], s2, 0);
    }
}
#endif

}
}

#endif
