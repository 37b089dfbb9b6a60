#ifndef HWK_SAMPLECONVERSION_H
#define HWK_SAMPLECONVERSION_H

// A stereo pair of the host's float channels to and from the plug-in's
// interleaved doubles: the conversion every stereo render call makes twice.
// Four frames at a time in vector registers where the processor has them
// (SSE2 is part of every x86-64); the same values as converting each sample
// on its own, NaNs and denormals included.

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace hwk {

// to[2j] = left[j], to[2j + 1] = right[j] for j < n.
inline void interleave_pair(const float* left, const float* right, double* to, unsigned n)
{
    unsigned j = 0;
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
