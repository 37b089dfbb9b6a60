#ifndef TESTS_DSP_PROBE_H
#define TESTS_DSP_PROBE_H

#include "dsp/iirfilter.h"

#include <vector>

// Reads a filter's protected state without widening the filter's interface:
// a member pointer named through a derived class applies to any IirFilter.
struct IirProbe : dsp::IirFilter<double, double> {
    typedef dsp::IirFilter<double, double> Base;

    static std::vector<double> xWeights(const Base& f)
    {
        const double* w = f.*(&IirProbe::m_xWeights);
        const unsigned* n = f.*(&IirProbe::m_nWeights);
        return std::vector<double>(w, w + n[0]);
    }

    static std::vector<double> yWeights(const Base& f)
    {
        const double* w = f.*(&IirProbe::m_yWeights);
        const unsigned* n = f.*(&IirProbe::m_nWeights);
        return std::vector<double>(w, w + n[1]);
    }

    static const dsp::Convolver<double, double>* convolver(const Base& f)
    {
        return f.*(&IirProbe::m_convolver);
    }

    static unsigned sectionCount(const Base& f) { return f.*(&IirProbe::m_nSections); }

private:
    IirProbe()
        : Base(0.0)
    {
    }
};

#endif
