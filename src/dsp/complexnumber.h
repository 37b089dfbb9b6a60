/*
 * Complex value with public real and imaginary parts. The compound operators work in place, and
 * the binary operators apply them to a copy of the left operand; a scalar on the left counts as a
 * real number.
 */
#ifndef DSP_COMPLEXNUMBER_H
#define DSP_COMPLEXNUMBER_H

#include "util/assert.h"

namespace dsp {

// Plain value, trivially copyable, so that it can live in util::Vector.
template <typename T>
class ComplexNumber {
public:
    // The default arguments let a single T convert implicitly to a real complex number.
    ComplexNumber(T real = T(0), T imag = T(0))
        : m_real(real)
        , m_imag(imag)
    {
    }

    // Index 0 is the real part and 1 the imaginary part; any other index fails the assertion.
    T& operator[](unsigned index)
    {
        UTIL_ASSERT(0 == index || 1 == index);
        return 0 == index ? m_real : m_imag;
    }

    const T& operator[](unsigned index) const
    {
        UTIL_ASSERT(0 == index || 1 == index);
        return 0 == index ? m_real : m_imag;
    }

    ComplexNumber operator-() const { return ComplexNumber(-m_real, -m_imag); }

    ComplexNumber& operator+=(const ComplexNumber& c)
    {
        m_real += c.m_real;
        m_imag += c.m_imag;
        return *this;
    }

    ComplexNumber& operator-=(const ComplexNumber& c)
    {
        m_real -= c.m_real;
        m_imag -= c.m_imag;
        return *this;
    }

    ComplexNumber& operator*=(const ComplexNumber& c)
    {
        // The new real part is held aside because the imaginary part still reads the old m_real.
        const T real = m_real * c.m_real - m_imag * c.m_imag;
        m_imag = m_real * c.m_imag + m_imag * c.m_real;
        m_real = real;
        return *this;
    }

    ComplexNumber& operator/=(const ComplexNumber& c)
    {
        // Multiplies by the conjugate of c over its squared magnitude. Example: (1 + 2i) / (3 +
        // 4i) has norm 25 and gives (11 + 2i) / 25 = 0.44 + 0.08i. A zero c makes the norm zero,
        // and the result is T's division by zero.
        const T norm = c.m_real * c.m_real + c.m_imag * c.m_imag;
        const T real = (m_real * c.m_real + m_imag * c.m_imag) / norm;
        m_imag = (m_imag * c.m_real - m_real * c.m_imag) / norm;
        m_real = real;
        return *this;
    }

    // a is taken by value, so the compound operator changes the copy and returns it.
    friend ComplexNumber operator+(ComplexNumber a, const ComplexNumber& b) { return a += b; }
    friend ComplexNumber operator-(ComplexNumber a, const ComplexNumber& b) { return a -= b; }
    friend ComplexNumber operator*(ComplexNumber a, const ComplexNumber& b) { return a *= b; }
    friend ComplexNumber operator/(ComplexNumber a, const ComplexNumber& b) { return a /= b; }

    friend ComplexNumber operator+(T a, const ComplexNumber& b) { return ComplexNumber(a + b.m_real, b.m_imag); }
    friend ComplexNumber operator-(T a, const ComplexNumber& b) { return ComplexNumber(a - b.m_real, -b.m_imag); }
    friend ComplexNumber operator*(T a, const ComplexNumber& b) { return ComplexNumber(a * b.m_real, a * b.m_imag); }
    friend ComplexNumber operator/(T a, const ComplexNumber& b)
    {
        const T norm = b.m_real * b.m_real + b.m_imag * b.m_imag;
        return ComplexNumber(a * b.m_real / norm, -a * b.m_imag / norm);
    }

    T m_real;
    T m_imag;
};

}

#endif
