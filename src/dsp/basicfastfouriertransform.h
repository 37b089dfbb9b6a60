/*
 * Radix-2 complex FFT, in place. The constructor rounds the size bound up to a power of two and
 * stores one twiddle step per stage. transformComplex puts the samples in bit-reversed order, then
 * runs log2(n) butterfly stages, each turning its twiddle by that stage's step. Any power of two
 * up to the bound uses the same table, since stage s reads only entry s.
 */
#ifndef DSP_BASICFASTFOURIERTRANSFORM_H
#define DSP_BASICFASTFOURIERTRANSFORM_H

#include "dsp/fastfouriertransform.h"
#include "util/assert.h"

#include <cmath>

namespace dsp {

// Portable radix-2 decimation-in-time transform.
template <typename T>
class BasicFastFourierTransform : public FastFourierTransform<T> {
public:
    explicit BasicFastFourierTransform(unsigned maxSamples)
        : m_twiddles(0)
        , m_maxSamples(1)
    {
        // Example: maxSamples 5 gives m_maxSamples 8 and nStages 3. A value of 0 or 1 gives 1 and
        // no stages, which leaves m_twiddles null; only a one-sample transform, which runs no
        // stage, can use that.
        unsigned nStages = 0;
        while (m_maxSamples < maxSamples) {
            m_maxSamples <<= 1;
            ++nStages;
        }
        if (nStages > 0) {
            m_twiddles = new T[2 * nStages];
            const T pi = T(3.14159265358979323846264338327950288);
            unsigned h = 1;
            for (unsigned s = 0; s < nStages; ++s, h <<= 1) {
                // Entry s is e^(-i pi / h) with h = 2^s, the rotation between neighbouring
                // twiddles of a stage: about (-1, 0) for h 1 and (0, -1) for h 2.
                m_twiddles[2 * s] = std::cos(pi / T(h));
                m_twiddles[2 * s + 1] = std::sin(-pi / T(h));
            }
        }
    }

    ~BasicFastFourierTransform() override { delete[] m_twiddles; }

    // Copies are deleted because both would delete the same table.
    BasicFastFourierTransform(const BasicFastFourierTransform&) = delete;
    BasicFastFourierTransform& operator=(const BasicFastFourierTransform&) = delete;

    void transformComplex(T* rSignal, T* iSignal, unsigned nSamples) override
    {
        UTIL_ASSERT(0 != rSignal);
        UTIL_ASSERT(0 != iSignal);
        UTIL_ASSERT(nSamples > 0 && 0 == (nSamples & (nSamples - 1)));
        UTIL_ASSERT(nSamples <= m_maxSamples);
        const unsigned n = nSamples;
        // j is i bit-reversed over log2(n) bits, advanced by adding one from the top: set high
        // bits are cleared until a clear bit is set. For n 8, i = 1, 2, 3 give j = 4, 2, 6.
        // Swapping only when i < j exchanges each pair once.
        for (unsigned i = 1, j = 0; i < n; ++i) {
            unsigned bit = n >> 1;
            for (; j & bit; bit >>= 1) {
                j ^= bit;
            }
            j ^= bit;
            if (i < j) {
                T t = rSignal[i];
                rSignal[i] = rSignal[j];
                rSignal[j] = t;
                t = iSignal[i];
                iSignal[i] = iSignal[j];
                iSignal[j] = t;
            }
        }
        // Groups outer and twiddles inner, so that every stage sweeps the
        // arrays once; the twiddle of each position comes from the same
        // chain of products in every group.
        unsigned stage = 0;
        for (unsigned h = 1; h < n; h <<= 1, ++stage) {
            const T stepR = m_twiddles[2 * stage];
            const T stepI = m_twiddles[2 * stage + 1];
            for (unsigned group = 0; group < n; group += 2 * h) {
                T* r0 = rSignal + group;
                T* i0 = iSignal + group;
                T* r1 = r0 + h;
                T* i1 = i0 + h;
                T wr = T(1);
                T wi = T(0);
                for (unsigned j = 0; j < h; ++j) {
                    const T tr = wr * r1[j] - wi * i1[j];
                    const T ti = wr * i1[j] + wi * r1[j];
                    r1[j] = r0[j] - tr;
                    i1[j] = i0[j] - ti;
                    r0[j] += tr;
                    i0[j] += ti;
                    const T r = wr * stepR - wi * stepI;
                    wi = wr * stepI + wi * stepR;
                    wr = r;
                }
            }
        }
    }

protected:
    // Holds 2 x nStages values, cosine then sine for each stage; owned, and null with no stages.
    T* m_twiddles;
    unsigned m_maxSamples;
};

}

#endif
