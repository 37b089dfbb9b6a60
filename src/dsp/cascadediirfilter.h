#ifndef DSP_CASCADEDIIRFILTER_H
#define DSP_CASCADEDIIRFILTER_H

#include "dsp/iirfilter.h"
#include "util/assert.h"

#include <vector>

namespace dsp {

// The recurrence of several filters applied one after the other. The weights
// are the multiplied polynomials; when every stage was designed from zeros
// and poles the stages' second-order sections are what runs, so that the
// cascade keeps each stage's accuracy and stability.
template <typename T, typename W = T>
class CascadedIirFilter : public IirFilter<T, W> {
public:
    CascadedIirFilter(const IirFilter<T, W>& first, const IirFilter<T, W>& second)
        : IirFilter<T, W>(first.m_sampleRate)
    {
        const IirFilter<T, W>* filters[2] = {&first, &second};
        cascade(filters, 2);
    }

    void cascade(const IirFilter<T, W>** filters, unsigned nFilters)
    {
        UTIL_ASSERT(0 != filters);
        UTIL_ASSERT(nFilters > 0);
        unsigned nWeights[2] = {1, 1};
        for (unsigned i = 0; i < nFilters; ++i) {
            nWeights[0] += filters[i]->m_nWeights[0] - 1;
            nWeights[1] += filters[i]->m_nWeights[1] - 1;
        }
        std::vector<W> x(1, W(1));
        std::vector<W> y(1, W(1));
        for (unsigned i = 0; i < nFilters; ++i) {
            x = multiply(x, filters[i]->m_xWeights, filters[i]->m_nWeights[0]);
            y = multiply(y, filters[i]->m_yWeights, filters[i]->m_nWeights[1]);
        }
        const unsigned nXWeights = static_cast<unsigned>(x.size());
        const unsigned nYWeights = static_cast<unsigned>(y.size());
        UTIL_ASSERT(nXWeights == nWeights[0]);
        UTIL_ASSERT(nYWeights == nWeights[1]);

        // Sections are gathered before the weights change, since one of the
        // filters may be this one.
        typedef typename IirFilter<T, W>::_Section Section;
        std::vector<Section> sections;
        W gain = W(1);
        bool factored = true;
        for (unsigned i = 0; i < nFilters && factored; ++i) {
            const IirFilter<T, W>* f = filters[i];
            if (f->m_nSections > 0) {
                sections.insert(sections.end(), f->m_sections, f->m_sections + f->m_nSections);
            } else if (1 == f->m_nWeights[0] && 1 == f->m_nWeights[1]) {
                gain *= f->m_xWeights[0];
            } else {
                factored = false;
            }
        }
        this->setRecurrence(x.data(), nXWeights, y.data(), nYWeights);
        if (factored && !sections.empty()) {
            sections[0].b0 *= gain;
            sections[0].b1 *= gain;
            sections[0].b2 *= gain;
            this->setSections(sections);
        }
    }

private:
    static std::vector<W> multiply(const std::vector<W>& p, const W* q, unsigned nQ)
    {
        std::vector<W> r(p.size() + nQ - 1, W(0));
        for (size_t i = 0; i < p.size(); ++i) {
            for (unsigned j = 0; j < nQ; ++j) {
                r[i + j] += p[i] * q[j];
            }
        }
        return r;
    }
};

}

#endif
