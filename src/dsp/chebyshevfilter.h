#ifndef DSP_CHEBYSHEVFILTER_H
#define DSP_CHEBYSHEVFILTER_H

#include "dsp/iirfilter.h"
#include "dsp/zeropolegain.h"
#include "util/assert.h"

#include <cmath>

namespace dsp {

enum ChebyshevFilterType {
    CHEBYSHEV_FILTER_TYPE_HIGH_PASS = 0,
    CHEBYSHEV_FILTER_TYPE_LOW_PASS = 1,
    CHEBYSHEV_FILTER_TYPE__count = 2
};

// Chebyshev type I low-pass or high-pass of any order, with its band edge at
// the cutoff frequency.
template <typename T, typename W = T>
class ChebyshevFilter : public IirFilter<T, W> {
public:
    // A cutoff at or above half the sample rate has no prewarped edge (it is
    // infinite or negative, and the design's poles lie on or outside the
    // unit circle): the edge moves down to this fraction of the rate, where
    // the design is stable. Every cutoff below half the rate is designed as
    // it is, however close: its poles stay inside the unit circle.
    static constexpr double MAX_EDGE_RATIO = 0.46;

    ChebyshevFilter(double sampleRate, double cutoff, double ripple, unsigned order,
                    ChebyshevFilterType type)
        : IirFilter<T, W>(sampleRate)
        , m_cutoff(cutoff)
        , m_ripple(ripple)
        , m_order(order)
        , m_type(type)
    {
        updateRecurrence();
    }

    double getAnalogPassbandEdge() const
    {
        const double sampleRate = this->m_sampleRate;
        const double cutoff = m_cutoff < 0.5 * sampleRate ? m_cutoff : MAX_EDGE_RATIO * sampleRate;
        const double w = std::tan(M_PI * cutoff / sampleRate);
        if (CHEBYSHEV_FILTER_TYPE_LOW_PASS == m_type) {
            return 2.0 * sampleRate * w;
        }
        UTIL_ASSERT(CHEBYSHEV_FILTER_TYPE_HIGH_PASS == m_type);
        return 1.0 / (2.0 * sampleRate * w);
    }

    void updateRecurrence()
    {
        const double ripple = m_ripple;
        const double eps = std::sqrt(std::pow(10.0, 0.1 * ripple) - 1.0);
        UTIL_ASSERT(ripple > 0.0);
        UTIL_ASSERT(eps > 0.0);
        const unsigned n = m_order;
        const double v = std::log(std::sqrt(1.0 / (eps * eps) + 1.0) + 1.0 / eps) / n;
        ZeroPoleGain<W> zpg;
        for (unsigned k = 0; k < n; ++k) {
            const double t = (2.0 * k + 1.0) * M_PI / (2.0 * n);
            zpg.m_poles.append(ComplexNumber<W>(W(-std::sinh(v) * std::sin(t)),
                                                W(std::cosh(v) * std::cos(t))));
        }
        zpg.m_gain = ComplexNumber<W>(W(1.0 / (std::pow(2.0, n - 1.0) * eps)));
        zpg.transformLowPassToLowPass(1.0, getAnalogPassbandEdge());
        if (CHEBYSHEV_FILTER_TYPE_HIGH_PASS == m_type) {
            zpg.transformLowPassToHighPass();
        }
        zpg.transformBilinear(this->m_sampleRate);
        this->setZeroPoleGain(zpg);
    }

protected:
    double m_cutoff;
    double m_ripple;
    unsigned m_order;
    ChebyshevFilterType m_type;
};

}

#endif
