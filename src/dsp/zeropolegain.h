#ifndef DSP_ZEROPOLEGAIN_H
#define DSP_ZEROPOLEGAIN_H

#include "dsp/complexnumber.h"
#include "util/assert.h"
#include "util/vector.h"

namespace dsp {

// A design as zeros, poles and gain. In the z-plane it stands for
// H(z) = gain x product of (1 - zero z^-1) / product of (1 - pole z^-1);
// in the s-plane for H(s) = gain x product of (s - zero) / product of (s - pole).
template <typename T>
class ZeroPoleGain {
public:
    ZeroPoleGain()
        : m_gain(T(1), T(0))
    {
    }

    // Moves a low-pass prototype's edge from `from` to `to`.
    void transformLowPassToLowPass(double from, double to)
    {
        const T r = T(to / from);
        const int excess = static_cast<int>(m_poles.size()) - static_cast<int>(m_zeros.size());
        T factor = T(1);
        for (int i = 0; i < (excess < 0 ? -excess : excess); ++i) {
            factor *= r;
        }
        m_gain = (excess < 0 ? T(1) / factor : factor) * m_gain;
        for (unsigned i = 0; i < m_zeros.size(); ++i) {
            m_zeros[i] = r * m_zeros[i];
        }
        for (unsigned i = 0; i < m_poles.size(); ++i) {
            m_poles[i] = r * m_poles[i];
        }
    }

    // s -> 1/s: a low-pass with its edge at 1 becomes a high-pass with its
    // edge at 1.
    void transformLowPassToHighPass()
    {
        for (unsigned i = 0; i < m_zeros.size(); ++i) {
            m_gain *= -m_zeros[i];
        }
        for (unsigned i = 0; i < m_poles.size(); ++i) {
            m_gain /= -m_poles[i];
        }
        for (unsigned i = 0; i < m_zeros.size(); ++i) {
            m_zeros[i] = T(1) / m_zeros[i];
        }
        for (unsigned i = 0; i < m_poles.size(); ++i) {
            m_poles[i] = T(1) / m_poles[i];
        }
        while (m_zeros.size() < m_poles.size()) {
            m_zeros.append(ComplexNumber<T>());
        }
        while (m_poles.size() < m_zeros.size()) {
            m_poles.append(ComplexNumber<T>());
        }
    }

    // s-plane to z-plane with s = k (1 - z^-1) / (1 + z^-1), k = 2 x rate.
    void transformBilinear(double sampleRate)
    {
        UTIL_ASSERT(m_zeros.size() <= m_poles.size());
        UTIL_ASSERT(sampleRate > 0.0);
        const T k = T(2.0 * sampleRate);
        for (unsigned i = 0; i < m_zeros.size(); ++i) {
            m_gain *= k - m_zeros[i];
        }
        for (unsigned i = 0; i < m_poles.size(); ++i) {
            m_gain /= k - m_poles[i];
        }
        m_gain.m_imag = T(0);
        for (unsigned i = 0; i < m_zeros.size(); ++i) {
            const ComplexNumber<T> z = m_zeros[i] / ComplexNumber<T>(k);
            m_zeros[i] = (T(1) + z) / (T(1) - z);
        }
        while (m_zeros.size() < m_poles.size()) {
            m_zeros.append(ComplexNumber<T>(T(-1)));
        }
        for (unsigned i = 0; i < m_poles.size(); ++i) {
            const ComplexNumber<T> p = m_poles[i] / ComplexNumber<T>(k);
            m_poles[i] = (T(1) + p) / (T(1) - p);
        }
    }

    // z-plane to s-plane, the inverse of transformBilinear for designs with
    // as many zeros as poles.
    void transformInverseBilinear(double sampleRate)
    {
        UTIL_ASSERT(m_zeros.size() <= m_poles.size());
        UTIL_ASSERT(sampleRate > 0.0);
        const T k = T(2.0 * sampleRate);
        for (unsigned i = 0; i < m_zeros.size(); ++i) {
            m_gain *= T(1) + m_zeros[i];
        }
        for (unsigned i = 0; i < m_poles.size(); ++i) {
            m_gain /= T(1) + m_poles[i];
        }
        if (0 != (m_poles.size() - m_zeros.size()) % 2) {
            m_gain = -m_gain;
        }
        for (unsigned i = 0; i < m_zeros.size(); ++i) {
            m_zeros[i] = k * ((m_zeros[i] - T(1)) / (m_zeros[i] + T(1)));
        }
        for (unsigned i = 0; i < m_poles.size(); ++i) {
            m_poles[i] = k * ((m_poles[i] - T(1)) / (m_poles[i] + T(1)));
        }
    }

    util::Vector<ComplexNumber<T> > m_zeros;
    util::Vector<ComplexNumber<T> > m_poles;
    ComplexNumber<T> m_gain;
};

}

#endif
