#ifndef DSP_IIRFILTER_H
#define DSP_IIRFILTER_H

// The recurrence filter. In order: filtering, reset, channels filtered side
// by side, state copy, stability, setting the recurrence and the design from
// zeros and poles (public); the second-order sections (protected); running
// the sections, plain and fused, one channel or several side by side; and
// factoring zeros and poles into sections (private).

#include "dsp/appleconvolver.h"
#include "dsp/complexnumber.h"
#include "dsp/fftconvolver.h"
#include "dsp/filter.h"
#include "dsp/instructionset.h"
#include "dsp/sectionlanes.h"
#include "dsp/zeropolegain.h"
#include "util/assert.h"

#include <atomic>
#include <cmath>
#include <cstddef>
#include <cstring>
#include <type_traits>
#include <utility>
#include <vector>

// The per-sample section loop is a chain of scalar recursions: GCC's
// straight-line vectoriser packs it into pairs and spills, which makes it
// slower. Other compilers leave it scalar by themselves.
#if defined(__GNUC__) && !defined(__clang__)
#define QORV_DSP_SCALAR_LOOP __attribute__((optimize("no-tree-slp-vectorize")))
#else
#define QORV_DSP_SCALAR_LOOP
#endif

// Double-precision sections use fused multiply-adds on the vector path.
#define QORV_DSP_FUSED_SECTIONS QORV_DSP_X86_VECTOR

namespace dsp {

template <typename T, typename W>
class CascadedIirFilter;

// y[n] = sum over k of b[k] x[n-k] - sum over j >= 1 of a[j] y[n-j].
// The feed-forward part runs through a convolver, the feedback part over a
// ring of past outputs. A filter designed from zeros and poles also keeps its
// transfer function as a chain of second-order sections and runs those: the
// multiplied-out polynomial of a high order, or of poles crowded near z = 1,
// loses its accuracy and even its stability in double precision, while the
// sections keep the same response exactly where the polynomial would fail.
template <typename T, typename W = T>
class IirFilter : public Filter<T> {
public:
    explicit IirFilter(double sampleRate)
        : m_sampleRate(sampleRate)
        , m_convolver(0)
        , m_xWeights(new W[1])
        , m_yWeights(new W[1])
        , m_outputs(new T[1])
        , m_position(0)
        , m_sections(0)
        , m_nSections(0)
        , m_unitSections(0)
        , m_design(new_design())
        , m_sameDesign(0)
    {
        m_xWeights[0] = W(1);
        m_yWeights[0] = W(1);
        m_outputs[0] = T(0);
        m_nWeights[0] = 1;
        m_nWeights[1] = 1;
    }

    ~IirFilter() override
    {
        delete m_convolver;
        delete[] m_xWeights;
        delete[] m_yWeights;
        delete[] m_outputs;
        delete[] m_sections;
    }

    IirFilter(const IirFilter&) = delete;
    IirFilter& operator=(const IirFilter&) = delete;

    // Allocates nothing. Consecutive blocks filter like one long signal.
    void filter(const T* source, T* destination, unsigned nFrames, unsigned stride,
                bool periodic) override
    {
        UTIL_ASSERT(!periodic || 1 == m_nWeights[1]);
        const size_t step = 0 == stride ? 1 : stride;
        if (m_nSections > 0) {
            filterSections(source, destination, nFrames, step);
            return;
        }
        if (0 != m_convolver) {
            m_convolver->convolve(source, destination, nFrames, static_cast<unsigned>(step),
                                  periodic);
        } else if (source != destination) {
            for (size_t i = 0; i < nFrames; ++i) {
                destination[i * step] = source[i * step];
            }
        }
        const unsigned nY = m_nWeights[1];
        if (nY > 1) {
            const W* a = m_yWeights;
            T* ring = m_outputs;
            unsigned position = m_position;
            for (size_t i = 0; i < nFrames; ++i) {
                T y = destination[i * step];
                unsigned slot = position;
                for (unsigned j = 1; j < nY; ++j) {
                    if (++slot == nY) {
                        slot = 0;
                    }
                    y -= a[j] * ring[slot];
                }
                ring[position] = y;
                destination[i * step] = y;
                position = 0 == position ? nY - 1 : position - 1;
            }
            m_position = position;
        }
    }

    void reset() override
    {
        if (0 != m_convolver) {
            m_convolver->reset();
        }
        for (unsigned j = 0; j < m_nWeights[1]; ++j) {
            m_outputs[j] = T(0);
        }
        m_position = 0;
        for (unsigned s = 0; s < m_nSections; ++s) {
            m_sections[s].s1 = T(0);
            m_sections[s].s2 = T(0);
        }
    }

    // Filters channel c of an interleaved source (source + c, frames stride
    // apart) through filters[c] into the contiguous destinations[c], for c
    // below nFilters: the same outputs and states as each filter filtering
    // its channel alone. Neighbouring filters that run the same sections
    // run side by side, two or four to a vector. Allocates nothing.
    static void filterChannels(IirFilter* const filters[], unsigned nFilters, const T* source, unsigned stride,
                               T* const destinations[], unsigned nFrames)
    {
        for (unsigned c = 0; c < nFilters;) {
            const unsigned width = laneWidth(filters + c, nFilters - c);
            if (width > 1) {
                if constexpr (std::is_same<T, double>::value && std::is_same<W, double>::value) {
                    filterLanes(filters + c, width, source + c, stride, destinations + c, nFrames);
                }
            } else {
                T* destination = destinations[c];
                for (size_t j = 0; j < nFrames; ++j) {
                    destination[j] = source[c + j * stride];
                }
                filters[c]->filter(destination, destination, nFrames, 1, false);
            }
            c += width;
        }
    }

    // Takes over the running state of a filter of the same design, as if
    // this one had filtered what that one did.
    void copyStateFrom(const IirFilter& other)
    {
        UTIL_ASSERT(m_nSections == other.m_nSections && m_nWeights[1] == other.m_nWeights[1]);
        // A convolver's tail is state too; only filters that run as
        // sections, or have no convolver, can be copied.
        UTIL_ASSERT(m_nSections > 0 || (0 == m_convolver && 0 == other.m_convolver));
        for (unsigned s = 0; s < m_nSections; ++s) {
            m_sections[s].s1 = other.m_sections[s].s1;
            m_sections[s].s2 = other.m_sections[s].s2;
        }
        for (unsigned j = 0; j < m_nWeights[1]; ++j) {
            m_outputs[j] = other.m_outputs[j];
        }
        m_position = other.m_position;
    }

    // Whether the recurrence that runs has every pole inside the unit circle.
    virtual bool isStable() const
    {
        if (m_nSections > 0) {
            for (unsigned s = 0; s < m_nSections; ++s) {
                const W a1 = m_sections[s].a1;
                const W a2 = m_sections[s].a2;
                if (!(std::fabs(a2) < W(1) && std::fabs(a1) < W(1) + a2)) {
                    return false;
                }
            }
            return true;
        }
        // Step-down recursion on the normalised feedback polynomial.
        std::vector<W> a(m_yWeights, m_yWeights + m_nWeights[1]);
        for (unsigned p = m_nWeights[1] - 1; p > 0; --p) {
            const W k = a[p];
            if (!(std::fabs(k) < W(1))) {
                return false;
            }
            const W scale = W(1) / (W(1) - k * k);
            std::vector<W> b(p);
            for (unsigned i = 0; i < p; ++i) {
                b[i] = (a[i] - k * a[p - i]) * scale;
            }
            a.swap(b);
        }
        return true;
    }

    virtual void setRecurrence(const ComplexNumber<W>* xWeights, unsigned nXWeights,
                               const ComplexNumber<W>* yWeights, unsigned nYWeights)
    {
        UTIL_ASSERT(0 != xWeights);
        UTIL_ASSERT(nXWeights > 0);
        UTIL_ASSERT(0 != yWeights);
        UTIL_ASSERT(nYWeights > 0);
        if (nXWeights != m_nWeights[0]) {
            delete[] m_xWeights;
            m_xWeights = new W[nXWeights];
        }
        if (nYWeights != m_nWeights[1]) {
            delete[] m_yWeights;
            delete[] m_outputs;
            m_yWeights = new W[nYWeights];
            m_outputs = new T[nYWeights];
        }
        m_nWeights[0] = nXWeights;
        m_nWeights[1] = nYWeights;
        const ComplexNumber<W> y0 = yWeights[0];
        for (unsigned k = 0; k < nXWeights; ++k) {
            m_xWeights[k] = (xWeights[k] / y0).m_real;
        }
        for (unsigned j = 0; j < nYWeights; ++j) {
            m_yWeights[j] = (yWeights[j] / y0).m_real;
        }
        delete m_convolver;
        m_convolver = 0;
        if (1 == nXWeights && 1 == nYWeights && W(1) == m_xWeights[0]) {
            // identity
        } else if (nXWeights <= 32) {
            m_convolver = new AppleConvolver<T, W>(m_xWeights, nXWeights, 4096);
        } else {
            m_convolver = new FftConvolver<T, W>(m_xWeights, nXWeights, 4096);
        }
        for (unsigned j = 0; j < nYWeights; ++j) {
            m_outputs[j] = T(0);
        }
        m_position = 0;
        delete[] m_sections;
        m_sections = 0;
        m_nSections = 0;
        m_design = new_design();
        m_sameDesign = 0;
    }

    virtual void setRecurrence(const W* xWeights, unsigned nXWeights, const W* yWeights,
                               unsigned nYWeights)
    {
        UTIL_ASSERT(0 != xWeights);
        UTIL_ASSERT(nXWeights > 0);
        UTIL_ASSERT(0 != yWeights);
        UTIL_ASSERT(nYWeights > 0);
        std::vector<ComplexNumber<W> > x(xWeights, xWeights + nXWeights);
        std::vector<ComplexNumber<W> > y(yWeights, yWeights + nYWeights);
        setRecurrence(x.data(), nXWeights, y.data(), nYWeights);
    }

    virtual void setZeroPoleGain(const ZeroPoleGain<W>& zpg)
    {
        std::vector<ComplexNumber<W> > x = expand(zpg.m_zeros);
        std::vector<ComplexNumber<W> > y = expand(zpg.m_poles);
        for (size_t k = 0; k < x.size(); ++k) {
            x[k] = zpg.m_gain * x[k];
        }
        std::vector<_Section> sections;
        const bool factored = 0 != zpg.m_poles.size() && factor(zpg, sections);
        setRecurrence(x.data(), static_cast<unsigned>(x.size()), y.data(),
                      static_cast<unsigned>(y.size()));
        if (factored) {
            setSections(sections);
        }
    }

protected:
    friend class CascadedIirFilter<T, W>;

    // One second-order stage, transposed direct form II:
    // (b0 + b1 z^-1 + b2 z^-2) / (1 + a1 z^-1 + a2 z^-2).
    typedef lanes::SectionOf<W, T> _Section;

    void setSections(const std::vector<_Section>& sections)
    {
        delete[] m_sections;
        m_sections = 0;
        m_nSections = 0;
        m_design = new_design();
        m_sameDesign = 0;
        if (sections.empty()) {
            return;
        }
        m_sections = new _Section[sections.size()];
        for (size_t s = 0; s < sections.size(); ++s) {
            m_sections[s] = sections[s];
            m_sections[s].s1 = T(0);
            m_sections[s].s2 = T(0);
        }
        m_nSections = static_cast<unsigned>(sections.size());
        if constexpr (std::is_same<T, double>::value && std::is_same<W, double>::value) {
            m_laneWeights.resize(static_cast<size_t>(m_nSections) * 20);
            m_unitSections = lanes::spread_weights(m_sections, m_nSections, m_laneWeights.data());
        }
    }

    double m_sampleRate;
    Convolver<T, W>* m_convolver;
    W* m_xWeights;
    W* m_yWeights;
    T* m_outputs;
    unsigned m_nWeights[2];
    unsigned m_position;
    _Section* m_sections;
    unsigned m_nSections;
    // The sections' weights spread for the fused lanes, and which sections
    // have b0 and b2 of 1 (doubles only).
    std::vector<double> m_laneWeights;
    unsigned m_unitSections;
    // A number no other weights had in this process, taken whenever the
    // weights change; and the number of another filter's weights found to
    // be the same sections, so that filters that run side by side on every
    // block compare their weights only once (0: none yet).
    unsigned long long m_design;
    mutable unsigned long long m_sameDesign;

private:
    // Calls f with std::integral_constant<unsigned, n> for a section count n
    // from 1 to 6, so that a loop keeps its states in registers; answers
    // false for other counts.
    template <typename F>
    static bool with_section_count(unsigned n, F f)
    {
        switch (n) {
        case 1:
            f(std::integral_constant<unsigned, 1>());
            return true;
        case 2:
            f(std::integral_constant<unsigned, 2>());
            return true;
        case 3:
            f(std::integral_constant<unsigned, 3>());
            return true;
        case 4:
            f(std::integral_constant<unsigned, 4>());
            return true;
        case 5:
            f(std::integral_constant<unsigned, 5>());
            return true;
        case 6:
            f(std::integral_constant<unsigned, 6>());
            return true;
        default:
            return false;
        }
    }

    void filterSections(const T* source, T* destination, unsigned nFrames, size_t step)
    {
        // Each section's recursion is a chain of dependent operations from
        // sample to sample. Running every section on a sample before the
        // next sample lets the processor overlap the sections' chains; with
        // the section count fixed at compile time the states stay in
        // registers. The arithmetic per section and sample is the same either
        // way, so the output is too.
#if QORV_DSP_FUSED_SECTIONS
        if (std::is_same<T, double>::value && std::is_same<W, double>::value && has_fused_multiply_add()
            && with_section_count(m_nSections, [&](auto n) {
                   filterSectionsFused<decltype(n)::value>(source, destination, nFrames, step);
               })) {
            return;
        }
#endif
        if (with_section_count(m_nSections, [&](auto n) {
                filterSectionsPerSample<decltype(n)::value>(source, destination, nFrames, step);
            })) {
            return;
        }
        const T* in = source;
        for (unsigned s = 0; s < m_nSections; ++s) {
            _Section& section = m_sections[s];
            const W b0 = section.b0, b1 = section.b1, b2 = section.b2;
            const W a1 = section.a1, a2 = section.a2;
            T s1 = section.s1, s2 = section.s2;
            for (size_t i = 0; i < nFrames; ++i) {
                const T x = in[i * step];
                const T y = b0 * x + s1;
                s1 = b1 * x - a1 * y + s2;
                s2 = b2 * x - a2 * y;
                destination[i * step] = y;
            }
            section.s1 = s1;
            section.s2 = s2;
            in = destination;
        }
    }

    template <unsigned N>
    QORV_DSP_SCALAR_LOOP void filterSectionsPerSample(const T* source, T* destination, unsigned nFrames, size_t step)
    {
        W b0[N], b1[N], b2[N], a1[N], a2[N];
        T s1[N], s2[N];
        for (unsigned s = 0; s < N; ++s) {
            b0[s] = m_sections[s].b0;
            b1[s] = m_sections[s].b1;
            b2[s] = m_sections[s].b2;
            a1[s] = m_sections[s].a1;
            a2[s] = m_sections[s].a2;
            s1[s] = m_sections[s].s1;
            s2[s] = m_sections[s].s2;
        }
        for (size_t i = 0; i < nFrames; ++i) {
            T x = source[i * step];
#pragma GCC unroll 8
            for (unsigned s = 0; s < N; ++s) {
                const T y = b0[s] * x + s1[s];
                s1[s] = b1[s] * x - a1[s] * y + s2[s];
                s2[s] = b2[s] * x - a2[s] * y;
                x = y;
            }
            destination[i * step] = x;
        }
        for (unsigned s = 0; s < N; ++s) {
            m_sections[s].s1 = s1[s];
            m_sections[s].s2 = s2[s];
        }
    }

#if QORV_DSP_FUSED_SECTIONS
    // The same recursion with fused multiply-adds, on processors that have
    // them: fewer instructions per section, which is what bounds this loop,
    // and one rounding where the plain form has two.
    template <unsigned N>
    QORV_DSP_FUSED QORV_DSP_SCALAR_LOOP void filterSectionsFused(const T* source, T* destination, unsigned nFrames,
                                                                 size_t step)
    {
        double b0[N], b1[N], b2[N], a1[N], a2[N];
        double s1[N], s2[N];
        for (unsigned s = 0; s < N; ++s) {
            b0[s] = m_sections[s].b0;
            b1[s] = m_sections[s].b1;
            b2[s] = m_sections[s].b2;
            a1[s] = -m_sections[s].a1;
            a2[s] = -m_sections[s].a2;
            s1[s] = m_sections[s].s1;
            s2[s] = m_sections[s].s2;
        }
        // Sections with b0 and b2 of 1 (see lanes::run_fused) take x + s1,
        // which is fma(1, x, s1), and s2 = fma(-a2, y, x): one rounding.
        const unsigned unit = m_unitSections;
        for (size_t i = 0; i < nFrames; ++i) {
            double x = source[i * step];
#pragma GCC unroll 8
            for (unsigned s = 0; s < N; ++s) {
                if (unit & (1u << s)) {
                    const double y = x + s1[s];
                    s1[s] = __builtin_fma(a1[s], y, __builtin_fma(b1[s], x, s2[s]));
                    s2[s] = __builtin_fma(a2[s], y, x);
                    x = y;
                } else {
                    const double y = __builtin_fma(b0[s], x, s1[s]);
                    s1[s] = __builtin_fma(a1[s], y, __builtin_fma(b1[s], x, s2[s]));
                    s2[s] = __builtin_fma(b2[s], x, a2[s] * y);
                    x = y;
                }
            }
            destination[i * step] = T(x);
        }
        for (unsigned s = 0; s < N; ++s) {
            m_sections[s].s1 = T(s1[s]);
            m_sections[s].s2 = T(s2[s]);
        }
    }
#endif

    // How many filters from the first can run side by side: two or four
    // (on the vector path) that run the same sections, else one.
    static unsigned laneWidth(IirFilter* const filters[], unsigned nFilters)
    {
        if (!std::is_same<T, double>::value || !std::is_same<W, double>::value) {
            return 1;
        }
        const IirFilter* first = filters[0];
        if (first->m_nSections < 1 || first->m_nSections > 6) {
            return 1;
        }
#if QORV_DSP_X86_VECTOR
        const unsigned widest = has_fused_multiply_add() ? 4 : 2;
#elif defined(__GNUC__)
        const unsigned widest = 2;
#else
        const unsigned widest = 1;
#endif
        unsigned n = 1;
        while (n < widest && n < nFilters && first->hasSameSections(*filters[n])) {
            ++n;
        }
        return n >= 4 ? 4 : n >= 2 ? 2 : 1;
    }

    static unsigned long long new_design()
    {
        static std::atomic<unsigned long long> s_designs(0);
        return s_designs.fetch_add(1, std::memory_order_relaxed) + 1;
    }

    bool hasSameSections(const IirFilter& other) const
    {
        if (other.m_design == m_sameDesign) {
            return true;
        }
        if (m_nSections != other.m_nSections) {
            return false;
        }
        // The same bits, so that the same arithmetic follows (a weight of
        // -0 is not one of +0 here).
        for (unsigned s = 0; s < m_nSections; ++s) {
            if (0 != memcmp(&m_sections[s].b0, &other.m_sections[s].b0, 5 * sizeof(W))) {
                return false;
            }
        }
        m_sameDesign = other.m_design;
        return true;
    }

    static void filterLanes(IirFilter* const filters[], unsigned width, const double* source, size_t stride,
                            double* const destinations[], unsigned nFrames)
    {
        lanes::Section* channels[4];
        for (unsigned c = 0; c < width; ++c) {
            channels[c] = filters[c]->m_sections;
        }
        const IirFilter* first = filters[0];
        with_section_count(first->m_nSections, [&](auto n) {
            runLanes<decltype(n)::value>(width, channels, first->m_laneWeights.data(), first->m_unitSections, source,
                                         stride, destinations, nFrames);
        });
    }

    template <unsigned N>
    static void runLanes(unsigned width, lanes::Section* const* channels, const double* weights,
                         unsigned unitSections, const double* source, size_t stride, double* const destinations[],
                         unsigned nFrames)
    {
#if QORV_DSP_X86_VECTOR
        if (has_fused_multiply_add()) {
            if (4 == width) {
                lanes::run_fused<N, 4>(channels, weights, unitSections, source, stride, destinations, nFrames);
            } else {
                lanes::run_fused<N, 2>(channels, weights, unitSections, source, stride, destinations, nFrames);
            }
            return;
        }
#endif
#if defined(__GNUC__)
        lanes::run_pair_plain<N>(channels, source, stride, destinations, nFrames);
#endif
    }

    // Coefficients of the product of (1 - r z^-1) over the roots, ascending
    // powers of z^-1: the polynomial in s with the roots, reversed.
    static std::vector<ComplexNumber<W> > expand(const util::Vector<ComplexNumber<W> >& roots)
    {
        std::vector<ComplexNumber<W> > p(1, ComplexNumber<W>(W(1)));
        for (unsigned i = 0; i < roots.size(); ++i) {
            // p(s) x (s - r), highest power first
            p.push_back(ComplexNumber<W>());
            for (size_t k = p.size() - 1; k > 0; --k) {
                p[k] -= roots[i] * p[k - 1];
            }
        }
        // Highest power first is already ascending powers of z^-1 for
        // product of (1 - r z^-1) = z^-n x product of (z - r).
        return p;
    }

    // Quadratic factors (1 + c1 z^-1 + c2 z^-2) of the roots, conjugate
    // pairs together and real roots two by two. False when some complex
    // root has no conjugate, so that no real factoring exists.
    static bool pairRoots(const util::Vector<ComplexNumber<W> >& roots,
                          std::vector<std::pair<W, W> >& factors)
    {
        const unsigned n = roots.size();
        std::vector<bool> used(n, false);
        auto isReal = [](const ComplexNumber<W>& r) {
            const W size = std::fabs(r.m_real) > W(1) ? std::fabs(r.m_real) : W(1);
            return std::fabs(r.m_imag) <= W(1e-9) * size;
        };
        for (unsigned i = 0; i < n; ++i) {
            if (used[i]) {
                continue;
            }
            used[i] = true;
            const ComplexNumber<W>& r = roots[i];
            if (isReal(r)) {
                unsigned partner = n;
                for (unsigned j = i + 1; j < n && n == partner; ++j) {
                    if (!used[j] && isReal(roots[j])) {
                        partner = j;
                    }
                }
                if (n == partner) {
                    factors.push_back(std::make_pair(-r.m_real, W(0)));
                } else {
                    used[partner] = true;
                    const W q = roots[partner].m_real;
                    factors.push_back(std::make_pair(-(r.m_real + q), r.m_real * q));
                }
                continue;
            }
            unsigned partner = n;
            W best = W(0);
            for (unsigned j = i + 1; j < n; ++j) {
                if (used[j]) {
                    continue;
                }
                const W dr = roots[j].m_real - r.m_real;
                const W di = roots[j].m_imag + r.m_imag;
                const W distance = std::sqrt(dr * dr + di * di);
                if (n == partner || distance < best) {
                    partner = j;
                    best = distance;
                }
            }
            const W magnitude = std::sqrt(r.m_real * r.m_real + r.m_imag * r.m_imag);
            if (n == partner || best > W(1e-9) * (magnitude > W(1) ? magnitude : W(1))) {
                return false;
            }
            used[partner] = true;
            factors.push_back(std::make_pair(W(-2) * r.m_real, magnitude * magnitude));
        }
        return true;
    }

    static bool factor(const ZeroPoleGain<W>& zpg, std::vector<_Section>& sections)
    {
        std::vector<std::pair<W, W> > zeros;
        std::vector<std::pair<W, W> > poles;
        if (!pairRoots(zpg.m_zeros, zeros) || !pairRoots(zpg.m_poles, poles)) {
            return false;
        }
        const size_t n = zeros.size() > poles.size() ? zeros.size() : poles.size();
        for (size_t s = 0; s < n; ++s) {
            _Section section = _Section();
            section.b0 = W(1);
            if (s < zeros.size()) {
                section.b1 = zeros[s].first;
                section.b2 = zeros[s].second;
            }
            if (s < poles.size()) {
                section.a1 = poles[s].first;
                section.a2 = poles[s].second;
            }
            sections.push_back(section);
        }
        // The polynomial form keeps the real part of gain x product, and the
        // product is real here.
        const W gain = zpg.m_gain.m_real;
        sections[0].b0 *= gain;
        sections[0].b1 *= gain;
        sections[0].b2 *= gain;
        return true;
    }
};

}

#endif
