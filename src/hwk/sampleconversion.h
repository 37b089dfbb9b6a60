#ifndef HWK_SAMPLECONVERSION_H
#define HWK_SAMPLECONVERSION_H

// A stereo pair of the host's float channels to and from the plug-in's
// interleaved doubles: the conversion every stereo render call makes twice.
// Eight frames at a time on processors with AVX2 (chosen as the signal
// processing's vector path is), else four (SSE2 is part of every x86-64);
// the same values as converting each sample on its own, NaNs and denormals
// included.

#include "dsp/instructionset.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif
#if QORV_DSP_X86_VECTOR
#include <immintrin.h>
#endif

namespace hwk {

#if QORV_DSP_X86_VECTOR
// The whole groups of frames (eight in, four out) of interleave_pair and
// deinterleave_pair; they answer how many frames they did.
QORV_DSP_AVX2 inline unsigned interleave_pair_avx2(const float* left, const float* right, double* to, unsigned n)
{
    unsigned j = 0;
    for (; j + 8 <= n; j += 8) {
        const __m256 l = _mm256_loadu_ps(left + j);
        const __m256 r = _mm256_loadu_ps(right + j);
        const __m256 low = _mm256_unpacklo_ps(l, r);  // l0 r0 l1 r1 | l4 r4 l5 r5
        const __m256 high = _mm256_unpackhi_ps(l, r); // l2 r2 l3 r3 | l6 r6 l7 r7
        double* at = to + 2 * j;
        _mm256_storeu_pd(at, _mm256_cvtps_pd(_mm256_castps256_ps128(low)));
        _mm256_storeu_pd(at + 4, _mm256_cvtps_pd(_mm256_castps256_ps128(high)));
        _mm256_storeu_pd(at + 8, _mm256_cvtps_pd(_mm256_extractf128_ps(low, 1)));
        _mm256_storeu_pd(at + 12, _mm256_cvtps_pd(_mm256_extractf128_ps(high, 1)));
    }
    return j;
}

QORV_DSP_AVX2 inline unsigned deinterleave_pair_avx2(const double* from, float* left, float* right, unsigned n)
{
    unsigned j = 0;
    for (; j + 4 <= n; j += 4) {
        const double* at = from + 2 * j;
        const __m128 first = _mm256_cvtpd_ps(_mm256_loadu_pd(at));      // l0 r0 l1 r1
        const __m128 second = _mm256_cvtpd_ps(_mm256_loadu_pd(at + 4)); // l2 r2 l3 r3
        _mm_storeu_ps(left + j, _mm_shuffle_ps(first, second, _MM_SHUFFLE(2, 0, 2, 0)));
        _mm_storeu_ps(right + j, _mm_shuffle_ps(first, second, _MM_SHUFFLE(3, 1, 3, 1)));
    }
    return j;
}
#endif

// to[2j] = left[j], to[2j + 1] = right[j] for j < n.
inline void interleave_pair(const float* left, const float* right, double* to, unsigned n)
{
    unsigned j = 0;
#if QORV_DSP_X86_VECTOR
    if (dsp::INSTRUCTION_SET_AVX2 == dsp::instruction_set()) {
        j = interleave_pair_avx2(left, right, to, n);
    }
#endif
#if defined(__SSE2__)
    for (; j + 4 <= n; j += 4) {
        const __m128 l = _mm_loadu_ps(left + j);
        const __m128 r = _mm_loadu_ps(right + j);
        const __m128 low = _mm_unpacklo_ps(l, r);  // l0 r0 l1 r1
        const __m128 high = _mm_unpackhi_ps(l, r); // l2 r2 l3 r3
        double* at = to + 2 * j;
        _mm_storeu_pd(at, _mm_cvtps_pd(low));
        _mm_storeu_pd(at + 2, _mm_cvtps_pd(_mm_movehl_ps(low, low)));
        _mm_storeu_pd(at + 4, _mm_cvtps_pd(high));
        _mm_storeu_pd(at + 6, _mm_cvtps_pd(_mm_movehl_ps(high, high)));
    }
#endif
    for (; j < n; ++j) {
        to[2 * j] = static_cast<double>(left[j]);
        to[2 * j + 1] = static_cast<double>(right[j]);
    }
}

// left[j] = from[2j], right[j] = from[2j + 1] for j < n, rounded to float.
inline void deinterleave_pair(const double* from, float* left, float* right, unsigned n)
{
    unsigned j = 0;
#if QORV_DSP_X86_VECTOR
    if (dsp::INSTRUCTION_SET_AVX2 == dsp::instruction_set()) {
        j = deinterleave_pair_avx2(from, left, right, n);
    }
#endif
#if defined(__SSE2__)
    for (; j + 4 <= n; j += 4) {
        const double* at = from + 2 * j;
        const __m128 f0 = _mm_cvtpd_ps(_mm_loadu_pd(at));     // l0 r0 - -
        const __m128 f1 = _mm_cvtpd_ps(_mm_loadu_pd(at + 2)); // l1 r1 - -
        const __m128 f2 = _mm_cvtpd_ps(_mm_loadu_pd(at + 4));
        const __m128 f3 = _mm_cvtpd_ps(_mm_loadu_pd(at + 6));
        const __m128 first = _mm_movelh_ps(f0, f1);  // l0 r0 l1 r1
        const __m128 second = _mm_movelh_ps(f2, f3); // l2 r2 l3 r3
        _mm_storeu_ps(left + j, _mm_shuffle_ps(first, second, _MM_SHUFFLE(2, 0, 2, 0)));
        _mm_storeu_ps(right + j, _mm_shuffle_ps(first, second, _MM_SHUFFLE(3, 1, 3, 1)));
    }
#endif
    for (; j < n; ++j) {
        left[j] = static_cast<float>(from[2 * j]);
        right[j] = static_cast<float>(from[2 * j + 1]);
    }
}

}

#endif
