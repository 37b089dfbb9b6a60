#ifndef DSP_FASTFOURIERTRANSFORM_H
#define DSP_FASTFOURIERTRANSFORM_H

#include "util/assert.h"

#include <cmath>

namespace dsp {

// A transform of n points works in place on n real parts (rSignal) and n
// imaginary parts (iSignal): X[k] = sum over m of x[m] e^(-2 pi i k m / n).
template <typename T>
class FastFourierTransform {
public:
    virtual ~FastFourierTransform() {}

    virtual void transformComplex(T* rSignal, T* iSignal, unsigned nSamples) = 0;

    // n real samples in rSignal (iSignal is output only) give the full
    // n-point spectrum, the upper half mirroring the lower one.
    virtual void transformReal(T* rSignal, T* iSignal, unsigned nSamples)
    {
        UTIL_ASSERT(0 != rSignal);
        UTIL_ASSERT(0 != iSignal);
        UTIL_ASSERT(nSamples > 0 && 0 == (nSamples & (nSamples - 1)));
        if (1 == nSamples) {
            // No half-length transform exists; one sample is its own spectrum.
            iSignal[0] = T(0);
            return;
        }
        const unsigned half = nSamples / 2;
        // Even samples become the real parts, odd ones the imaginary parts,
        // of a complex signal of half the length. Sorting them in place is
        // done through the upper halves, which are free until the end.
        for (unsigned m = 0; m < half; ++m) {
            iSignal[half + m] = rSignal[2 * m + 1];
        }
        for (unsigned m = 0; m < half; ++m) {
            rSignal[m] = rSignal[2 * m];
        }
        for (unsigned m = 0; m < half; ++m) {
            iSignal[m] = iSignal[half + m];
        }
        transformComplex(rSignal, iSignal, half);

        // Separate the spectra E (even samples) and O (odd samples) from
        // Z = E + iO using Z[k] and conj(Z[half - k]), then one radix-2 stage:
        // X[k] = E[k] + w^k O[k], X[k + half] = E[k] - w^k O[k].
        const T pi = T(3.14159265358979323846264338327950288);
        {
            const T e = rSignal[0];
            const T o = iSignal[0];
            rSignal[0] = e + o;
            iSignal[0] = T(0);
            rSignal[half] = e - o;
            iSignal[half] = T(0);
        }
        // The twiddle turns by multiplication, recomputed exactly every 32
        // steps to keep rounding from building up.
        const T stepAngle = -pi / T(half);
        const T stepR = std::cos(stepAngle), stepI = std::sin(stepAngle);
        T wr = T(1), wi = T(0);
        for (unsigned k = 1; k <= half / 2; ++k) {
            if (0 == k % 32) {
                wr = std::cos(stepAngle * T(k));
                wi = std::sin(stepAngle * T(k));
            } else {
                const T r = wr * stepR - wi * stepI;
                wi = wr * stepI + wi * stepR;
                wr = r;
            }
            const unsigned l = half - k;
            const T zkr = rSignal[k], zki = iSignal[k];
            const T zlr = rSignal[l], zli = iSignal[l];
            // E[k] = (Z[k] + conj(Z[l])) / 2, O[k] = (Z[k] - conj(Z[l])) / 2i
            const T ekr = (zkr + zlr) / 2, eki = (zki - zli) / 2;
            const T okr = (zki + zli) / 2, oki = -(zkr - zlr) / 2;
            // E[l] = conj(E[k]), O[l] = conj(O[k])
            const T tkr = wr * okr - wi * oki, tki = wr * oki + wi * okr;
            // w^l = -conj(w^k), so w^l conj(O[k]) = -conj(w^k O[k])
            const T tlr = -tkr, tli = tki;
            rSignal[k] = ekr + tkr;
            iSignal[k] = eki + tki;
            rSignal[k + half] = ekr - tkr;
            iSignal[k + half] = eki - tki;
            if (l != k) {
                rSignal[l] = ekr + tlr;
                iSignal[l] = -eki + tli;
                rSignal[l + half] = ekr - tlr;
                iSignal[l + half] = -eki - tli;
            }
        }
    }

    void transform(T* rSignal, T* iSignal, unsigned nSamples, bool complex)
    {
        UTIL_ASSERT(0 != rSignal || 0 == nSamples);
        UTIL_ASSERT(0 != iSignal || 0 == nSamples);
        UTIL_ASSERT(0 == nSamples || 0 == (nSamples & (nSamples - 1)));
        if (0 == nSamples) {
            return;
        }
        if (complex) {
            transformComplex(rSignal, iSignal, nSamples);
        } else {
            transformReal(rSignal, iSignal, nSamples);
        }
    }

    // x[m] = (1/n) sum over k of X[k] e^(+2 pi i k m / n), as the conjugate
    // of the forward transform of the conjugate.
    void inverseTransform(T* rSignal, T* iSignal, unsigned nSamples)
    {
        UTIL_ASSERT(0 != rSignal || 0 == nSamples);
        UTIL_ASSERT(0 != iSignal || 0 == nSamples);
        UTIL_ASSERT(0 == nSamples || 0 == (nSamples & (nSamples - 1)));
        if (0 == nSamples) {
            return;
        }
        for (unsigned k = 0; k < nSamples; ++k) {
            iSignal[k] = -iSignal[k];
        }
        transformComplex(rSignal, iSignal, nSamples);
        const T scale = T(1) / T(nSamples);
        for (unsigned k = 0; k < nSamples; ++k) {
            rSignal[k] *= scale;
            iSignal[k] *= -scale;
        }
    }
};

}

#endif
