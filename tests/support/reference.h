#ifndef TESTS_SUPPORT_REFERENCE_H
#define TESTS_SUPPORT_REFERENCE_H

// Plain, slow textbook computations that the fast code is checked against.

#include <cmath>
#include <complex>
#include <cstdint>
#include <vector>

namespace qorvtest {

inline std::vector<double> convolve(const std::vector<double>& x, const std::vector<double>& h)
{
    if (x.empty() || h.empty()) {
        return std::vector<double>();
    }
    std::vector<double> y(x.size() + h.size() - 1, 0.0);
    for (size_t i = 0; i < x.size(); ++i) {
        for (size_t k = 0; k < h.size(); ++k) {
            y[i + k] += x[i] * h[k];
        }
    }
    return y;
}

inline std::vector<std::complex<double> > dft(const std::vector<std::complex<double> >& x)
{
    const size_t n = x.size();
    std::vector<std::complex<long double> > w(n);
    for (size_t j = 0; j < n; ++j) {
        const long double angle = -2.0L * 3.141592653589793238462643383279L
                                  * static_cast<long double>(j) / static_cast<long double>(n);
        w[j] = std::complex<long double>(std::cos(angle), std::sin(angle));
    }
    std::vector<std::complex<double> > X(n);
    for (size_t k = 0; k < n; ++k) {
        long double re = 0, im = 0;
        for (size_t m = 0; m < n; ++m) {
            const std::complex<long double>& t = w[(k * m) % n];
            re += x[m].real() * t.real() - x[m].imag() * t.imag();
            im += x[m].real() * t.imag() + x[m].imag() * t.real();
        }
        X[k] = std::complex<double>(static_cast<double>(re), static_cast<double>(im));
    }
    return X;
}

// amplitude sin(2 pi frequency i / rate + phase) for i from 0 to n - 1.
inline std::vector<double> sine(double rate, double frequency, double amplitude, double phase, size_t n)
{
    std::vector<double> x(n);
    for (size_t i = 0; i < n; ++i) {
        x[i] = amplitude * std::sin(2.0 * M_PI * frequency * static_cast<double>(i) / rate + phase);
    }
    return x;
}

// Deterministic uniform numbers in [-1, 1), independent of the code under test.
class Noise {
public:
    explicit Noise(uint64_t seed)
        : m_state(seed * 2862933555777941757ULL + 3037000493ULL)
    {
    }

    double next()
    {
        m_state = m_state * 6364136223846793005ULL + 1442695040888963407ULL;
        return static_cast<double>(m_state >> 11) / 4503599627370496.0 - 1.0;
    }

    std::vector<double> vector(size_t n)
    {
        std::vector<double> v(n);
        for (size_t i = 0; i < n; ++i) {
            v[i] = next();
        }
        return v;
    }

private:
    uint64_t m_state;
};

// Frequency response of a real impulse response at f / rate. The phasor
// turns by multiplication and is recomputed exactly every 1024 samples.
inline std::complex<double> response(const std::vector<double>& h, double f, double rate)
{
    const double w = 2.0 * M_PI * f / rate;
    const std::complex<double> turn = std::polar(1.0, -w);
    std::complex<double> phasor = 1.0;
    std::complex<double> sum = 0;
    for (size_t n = 0; n < h.size(); ++n) {
        if (0 == n % 1024) {
            phasor = std::polar(1.0, -std::fmod(w * static_cast<double>(n), 2.0 * M_PI));
        }
        sum += h[n] * phasor;
        phasor *= turn;
    }
    return sum;
}

// Chebyshev polynomial of the first kind, for x >= 0.
inline double chebyshev(unsigned n, double x)
{
    return x <= 1.0 ? std::cos(n * std::acos(x)) : std::cosh(n * std::acosh(x));
}

// Squared magnitude of a Chebyshev type I filter after the bilinear transform
// with the edge prewarped to `edge` Hz.
inline double chebyshevPower(bool lowPass, unsigned order, double rippleDb, double edge, double f,
                             double rate)
{
    const double eps2 = std::pow(10.0, rippleDb / 10.0) - 1.0;
    const double x = std::tan(M_PI * f / rate) / std::tan(M_PI * edge / rate);
    const double t = chebyshev(order, lowPass ? x : 1.0 / x);
    return 1.0 / (1.0 + eps2 * t * t);
}

// Value of a polynomial in z^-1 (ascending powers) at e^(i w).
inline std::complex<double> polynomial(const std::vector<double>& c, double f, double rate)
{
    const double w = 2.0 * M_PI * f / rate;
    std::complex<double> sum = 0;
    for (size_t k = 0; k < c.size(); ++k) {
        sum += c[k] * std::polar(1.0, -w * static_cast<double>(k));
    }
    return sum;
}

}

#endif
