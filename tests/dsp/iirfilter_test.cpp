/*
 * Tests the IIR filter machinery against independent references: the complex type against
 * std::complex, and the recurrence, gain, FIR, cascade and zero-pole-gain filters against the
 * textbook loop in directForm. Most tests feed directForm or impulse the same input as the filter
 * and compare outputs sample by sample. Several tests split one signal into uneven blocks or
 * interleave channels, so the state a filter keeps between filter calls has to make blocked output
 * equal one long run. The multichannel tests run filterChannels under each instruction set in turn
 * and demand exact equality with each filter run alone. The death tests match assertion messages,
 * so the expected strings must track the asserted expressions.
 */
#include "dsp/cascadediirfilter.h"
#include "dsp/chebyshevfilter.h"
#include "dsp/complexnumber.h"
#include "dsp/firfilter.h"
#include "dsp/gainfilter.h"
#include "dsp/iirfilter.h"
#include "dsp/kweightingfilter.h"
#include "dsp/stridedbuffer.h"
#include "dsp/zeropolegain.h"
#include "probe.h"
#include "support/instructionsets.h"
#include "support/reference.h"

#include <gtest/gtest.h>

#include <complex>
#include <functional>
#include <memory>
#include <vector>

namespace {

typedef dsp::IirFilter<double, double> Iir;

// The textbook recurrence y[n] = sum b[k] x[n-k] - sum a[j] y[n-j], a[0] = 1.
std::vector<double> directForm(const std::vector<double>& b, const std::vector<double>& a,
                               const std::vector<double>& x)
{
    // Output has the input's length; no state is carried in, so every call starts the recurrence
    // from rest.
    std::vector<double> y(x.size());
    for (size_t n = 0; n < x.size(); ++n) {
        double sum = 0.0;
        // The bound k <= n treats samples before the start as zero: at n = 0 only b[0] * x[0]
        // contributes.
        for (size_t k = 0; k < b.size() && k <= n; ++k) {
            sum += b[k] * x[n - k];
        }
        // a[0] is never read and y[n] is not divided by it, so callers must pass feedback weights
        // already normalised to a[0] = 1.
        for (size_t j = 1; j < a.size() && j <= n; ++j) {
            sum -= a[j] * y[n - j];
        }
        y[n] = sum;
    }
    return y;
}

// A unit impulse of n samples; n must be at least 1 because x[0] is written.
std::vector<double> impulse(size_t n)
{
    std::vector<double> x(n, 0.0);
    x[0] = 1.0;
    return x;
}

} // namespace

TEST(ComplexNumber, ArithmeticMatchesStdComplex)
{
    const dsp::ComplexNumber<double> a(1.5, -2.0), b(-0.25, 3.0);
    const std::complex<double> ca(1.5, -2.0), cb(-0.25, 3.0);
    const struct {
        dsp::ComplexNumber<double> got;
        std::complex<double> expected;
    } cases[] = {
        {a + b, ca + cb}, {a - b, ca - cb}, {a * b, ca * cb}, {a / b, ca / cb},
        {2.0 * b, 2.0 * cb}, {2.0 + b, 2.0 + cb}, {2.0 - b, 2.0 - cb}, {2.0 / b, 2.0 / cb},
        {-a, -ca},
    };
    for (const auto& c : cases) {
        // Index 0 reads the real part and index 1 the imaginary part; any other index fails the
        // assertion checked below.
        EXPECT_NEAR(c.expected.real(), c.got[0], 1e-15);
        EXPECT_NEAR(c.expected.imag(), c.got[1], 1e-15);
    }
    // The compound division operator is checked on its own, apart from the binary one above.
    dsp::ComplexNumber<double> c = a;
    c /= b;
    EXPECT_NEAR((ca / cb).real(), c.m_real, 1e-15);
    EXPECT_NEAR((ca / cb).imag(), c.m_imag, 1e-15);
}

TEST(ComplexNumberDeathTest, IndexOutOfRange)
{
    const dsp::ComplexNumber<double> a(1.0, 2.0);
    // Index 2 is the first value outside the two allowed indices.
    EXPECT_DEATH(a[2], "0 == index \\|\\| 1 == index");
}

TEST(StridedBuffer, ViewsOneChannel)
{
    double block[] = {1, 10, 2, 20, 3, 30};
    // Starts at the second element with 3 frames and a stride of 2, so right[k] is block[1 + 2k]:
    // right[1] is block[3] = 20 and right[2] is block[5].
    dsp::StridedBuffer<double> right(block + 1, 3, 2);
    EXPECT_EQ(20.0, right[1]);
    right[2] = 31.0;
    EXPECT_EQ(31.0, block[5]);
    // Index 3 equals the frame count, the first index the assertion rejects.
    EXPECT_DEATH(right[3], "0 <= index && index < m_nFrames");
}

TEST(IirFilter, NewFilterIsTheIdentity)
{
    // A filter given no recurrence passes samples through unchanged.
    Iir f(48000.0);
    const double x[] = {1, 2, 3};
    double y[] = {0, 0, 0};
    f.filter(x, y, 3, 1, false);
    EXPECT_EQ(1.0, y[0]);
    EXPECT_EQ(3.0, y[2]);
    // Input and output may be the same buffer.
    f.filter(y, y, 3, 1, false);
    EXPECT_EQ(2.0, y[1]);
    EXPECT_TRUE(f.isStable());
}

TEST(IirFilter, GainFilter)
{
    // Every sample is multiplied by the gain: 3.5 becomes 7.
    dsp::GainFilter<double> twice(48000.0, 2.0);
    double x[] = {1, -2, 3.5};
    twice.filter(x, x, 3, 1, false);
    EXPECT_EQ(2.0, x[0]);
    EXPECT_EQ(-4.0, x[1]);
    EXPECT_EQ(7.0, x[2]);
    dsp::GainFilter<double> once(48000.0, 1.0);
    // With a gain of 1 no convolver is held, yet filter still copies input to output: y[2] is the
    // 7 left in x by the doubling above.
    EXPECT_EQ(nullptr, IirProbe::convolver(once));
    double y[3];
    once.filter(x, y, 3, 1, false);
    EXPECT_EQ(7.0, y[2]);
}

TEST(IirFilter, RecurrenceIsNormalised)
{
    Iir f(48000.0);
    const double b[] = {2, 0}, a[] = {2, -1};
    // Both sets are divided by a[0] = 2, giving b = {1, 0} and a = {1, -0.5}, so y[n] = x[n] + 0.5
    // y[n-1] and the impulse response is 0.5^n.
    f.setRecurrence(b, 2, a, 2);
    EXPECT_EQ(std::vector<double>({1, 0}), IirProbe::xWeights(f));
    EXPECT_EQ(std::vector<double>({1, -0.5}), IirProbe::yWeights(f));
    std::vector<double> y = impulse(8);
    f.filter(y.data(), y.data(), 8, 1, false);
    for (int n = 0; n < 8; ++n) {
        EXPECT_DOUBLE_EQ(std::pow(0.5, n), y[n]);
    }
}

// A general recurrence, filtered in blocks of 10 and 6 frames on one channel
// of an interleaved buffer, equals the textbook loop over all 16.
TEST(IirFilter, BlocksEqualOneLongSignal)
{
    const std::vector<double> b = {0.2, -0.1, 0.05, 0.3};
    const std::vector<double> a = {1.0, -0.9, 0.2};
    qorvtest::Noise noise(1);
    const std::vector<double> x = noise.vector(16);
    const std::vector<double> expected = directForm(b, a, x);
    Iir f(44100.0);
    f.setRecurrence(b.data(), 4, a.data(), 3);
    // Stride-2 buffer with the odd slots set to 99; they must still read 99 afterwards, proving
    // the filter writes only its own channel.
    std::vector<double> inter(32, 99.0);
    for (int i = 0; i < 16; ++i) {
        inter[2 * i] = x[i];
    }
    f.filter(inter.data(), inter.data(), 10, 2, false);
    // The second call starts at frame 10, element 20; the outputs match only if the state left by
    // the first 10 frames carries over.
    f.filter(inter.data() + 20, inter.data() + 20, 6, 2, false);
    for (int i = 0; i < 16; ++i) {
        EXPECT_NEAR(expected[i], inter[2 * i], 1e-14);
        EXPECT_EQ(99.0, inter[2 * i + 1]);
    }
    // After reset, one 16-frame call from rest must give the same output again.
    f.reset();
    std::vector<double> y(16);
    f.filter(x.data(), y.data(), 16, 1, false);
    for (int i = 0; i < 16; ++i) {
        EXPECT_NEAR(expected[i], y[i], 1e-14);
    }
}

// Kernels above 32 weights run through the FFT convolver.
TEST(IirFilter, LongFirKernelMatchesConvolution)
{
    qorvtest::Noise noise(2);
    const std::vector<double> h = noise.vector(100);
    const std::vector<double> x = noise.vector(9000);
    // The 100-weight kernel takes the FFT path.
    dsp::FirFilter<double> f(48000.0, h.data(), 100);
    EXPECT_TRUE(f.isStable());
    std::vector<double> y(9000);
    f.filter(x.data(), y.data(), 5000, 1, false);
    // Splitting at 5000 frames checks that the convolution tail from the first call reaches the
    // second.
    f.filter(x.data() + 5000, y.data() + 5000, 4000, 1, false);
    // Only the first 9000 values of the reference convolution are compared, matching the output
    // length.
    const std::vector<double> expected = qorvtest::convolve(x, h);
    for (int i = 0; i < 9000; ++i) {
        ASSERT_NEAR(expected[i], y[i], 1e-11);
    }
}

TEST(IirFilter, PeriodicFir)
{
    const double delay[] = {0.0, 1.0};
    // Kernel {0, 1} delays the signal by one sample.
    dsp::FirFilter<double> f(48000.0, delay, 2);
    double x[] = {1, 2, 3, 4};
    // With periodic set the input wraps around: x[0] takes the last input, 4, then x[1] = 1 and
    // x[3] = 3.
    f.filter(x, x, 4, 1, true);
    EXPECT_EQ(4.0, x[0]);
    EXPECT_EQ(1.0, x[1]);
    EXPECT_EQ(3.0, x[3]);
}

TEST(IirFilter, CascadeMultipliesTheRecurrences)
{
    qorvtest::Noise noise(4);
    std::vector<double> b1 = noise.vector(8), a1 = noise.vector(8);
    std::vector<double> b2 = noise.vector(5), a2 = noise.vector(5);
    // Leading feedback weights are set to 1, the normalisation directForm relies on.
    a1[0] = 1.0;
    a2[0] = 1.0;
    for (size_t j = 1; j < 8; ++j) {
        // Remaining feedback weights are scaled by 0.01 to keep the random feedback small.
        a1[j] *= 0.01;
    }
    for (size_t j = 1; j < 5; ++j) {
        a2[j] *= 0.01;
    }
    Iir first(48000.0), second(48000.0);
    first.setRecurrence(b1.data(), 8, a1.data(), 8);
    second.setRecurrence(b2.data(), 5, a2.data(), 5);
    dsp::CascadedIirFilter<double> cascade(first, second);
    // The product of polynomials with 8 and 5 weights has 8 + 5 - 1 = 12 weights.
    EXPECT_EQ(12u, IirProbe::xWeights(cascade).size());
    EXPECT_EQ(12u, IirProbe::yWeights(cascade).size());
    // The cascade's impulse response is the two filters run one after the
    // other, by the textbook recurrence.
    const std::vector<double> x = impulse(64);
    // The reference runs the first recurrence and then the second over its output.
    const std::vector<double> expected = directForm(b2, a2, directForm(b1, a1, x));
    std::vector<double> y(64);
    cascade.filter(x.data(), y.data(), 64, 1, false);
    for (int i = 0; i < 64; ++i) {
        EXPECT_NEAR(expected[i], y[i], 1e-12);
    }
}

TEST(IirFilter, ZeroPoleGainRecurrence)
{
    dsp::ZeroPoleGain<double> zpg;
    // Zero at -1, pole at 0.5 and gain 0.25 expand to b = 0.25 (1 + z^-1) = {0.25, 0.25} and a = 1
    // - 0.5 z^-1.
    zpg.m_zeros.append(dsp::ComplexNumber<double>(-1.0));
    zpg.m_poles.append(dsp::ComplexNumber<double>(0.5));
    zpg.m_gain = dsp::ComplexNumber<double>(0.25);
    Iir f(48000.0);
    f.setZeroPoleGain(zpg);
    EXPECT_EQ(std::vector<double>({0.25, 0.25}), IirProbe::xWeights(f));
    EXPECT_EQ(std::vector<double>({1, -0.5}), IirProbe::yWeights(f));
    const std::vector<double> x = impulse(20);
    const std::vector<double> expected = directForm({0.25, 0.25}, {1, -0.5}, x);
    std::vector<double> y(20);
    f.filter(x.data(), y.data(), 20, 1, false);
    for (int i = 0; i < 20; ++i) {
        EXPECT_NEAR(expected[i], y[i], 1e-15);
    }
}

// Conjugate pairs and real roots of several orders: the filter runs the
// transfer function of the expanded polynomials.
TEST(IirFilter, ZeroPoleGainMatchesExpandedPolynomials)
{
    typedef std::complex<double> C;
    const std::vector<std::vector<C> > zeroSets = {
        {C(-1, 0), C(-1, 0), C(-1, 0)},
        {C(0.3, 0.4), C(0.3, -0.4), C(1, 0)},
        {C(0.2, 0.7), C(0.2, -0.7), C(-0.5, 0), C(0.9, 0.1), C(0.9, -0.1)},
    };
    const std::vector<std::vector<C> > poleSets = {
        {C(0.5, 0.3), C(0.5, -0.3), C(0.7, 0)},
        {C(0.95, 0.1), C(0.95, -0.1), C(0.2, 0), C(-0.3, 0)},
        {C(0.8, 0.5), C(0.8, -0.5), C(-0.6, 0), C(0.1, 0.2), C(0.1, -0.2)},
    };
    for (size_t s = 0; s < zeroSets.size(); ++s) {
        dsp::ZeroPoleGain<double> zpg;
        std::vector<C> b(1, 1.0), a(1, 1.0);
        for (const C& z : zeroSets[s]) {
            zpg.m_zeros.append(dsp::ComplexNumber<double>(z.real(), z.imag()));
            b.push_back(0.0);
            // Multiplies b by (1 - z z^-1) in place, going from the top index down so each b[k -
            // 1] is still the old coefficient when read.
            for (size_t k = b.size() - 1; k > 0; --k) {
                b[k] -= z * b[k - 1];
            }
        }
        for (const C& p : poleSets[s]) {
            zpg.m_poles.append(dsp::ComplexNumber<double>(p.real(), p.imag()));
            a.push_back(0.0);
            for (size_t k = a.size() - 1; k > 0; --k) {
                a[k] -= p * a[k - 1];
            }
        }
        // The gain scales only the numerator, hence 1.7 in br and none in ar.
        zpg.m_gain = dsp::ComplexNumber<double>(1.7);
        std::vector<double> br, ar;
        for (const C& c : b) {
            br.push_back(1.7 * c.real());
        }
        for (const C& c : a) {
            // Imaginary parts are dropped: every set is real roots or conjugate pairs, so the
            // expanded coefficients are real.
            ar.push_back(c.real());
        }
        Iir f(48000.0);
        f.setZeroPoleGain(zpg);
        EXPECT_TRUE(f.isStable());
        const std::vector<double> got = IirProbe::xWeights(f);
        ASSERT_EQ(br.size(), got.size());
        for (size_t k = 0; k < br.size(); ++k) {
            EXPECT_NEAR(br[k], got[k], 1e-14);
        }
        qorvtest::Noise noise(s);
        const std::vector<double> x = noise.vector(300);
        const std::vector<double> expected = directForm(br, ar, x);
        std::vector<double> y(300);
        // Blocks of 120 and 180 frames must match the single 300-frame reference.
        f.filter(x.data(), y.data(), 120, 1, false);
        f.filter(x.data() + 120, y.data() + 120, 180, 1, false);
        for (int i = 0; i < 300; ++i) {
            ASSERT_NEAR(expected[i], y[i], 1e-12) << s << " " << i;
        }
        f.reset();
        f.filter(x.data(), y.data(), 300, 1, false);
        EXPECT_NEAR(expected[299], y[299], 1e-12);
    }
}

// Filters of one design run over neighbouring channels side by side: every
// channel's output, and the state it leaves, is the filter's own to the last
// bit, for 1 to 6 channels, any design, and filters that cannot run so.
TEST(IirFilter, ChannelsFilteredSideBySideEqualEachAlone)
{
    typedef std::unique_ptr<Iir> Owned;
    // Factories rather than instances, so each channel gets two fresh identical filters, one run
    // with the others and one run alone.
    const std::function<Owned()> designs[] = {
        [] { return Owned(new dsp::CascadedIirFilter<double>(
                 dsp::ChebyshevFilter<double>(48000, 20000.0, 0.1, 7, dsp::CHEBYSHEV_FILTER_TYPE_LOW_PASS),
                 dsp::ChebyshevFilter<double>(48000, 20.0, 0.1, 4, dsp::CHEBYSHEV_FILTER_TYPE_HIGH_PASS))); },
        [] { return Owned(new dsp::KWeightingFilter<double>(44100)); },
        [] { return Owned(new dsp::ChebyshevFilter<double>(96000, 1000.0, 0.5, 3, dsp::CHEBYSHEV_FILTER_TYPE_LOW_PASS)); },
        // Recurrences without sections run alone.
        [] {
            Owned f(new Iir(48000));
            const double b[] = {0.2, 0.3, 0.2}, a[] = {1.0, -0.5, 0.1};
            f->setRecurrence(b, 3, a, 3);
            return f;
        },
    };
    // Which design each of six channels has: one design, or mixed.
    const unsigned layouts[][6] = {{0, 0, 0, 0, 0, 0}, {1, 1, 1, 1, 1, 1}, {2, 2, 2, 2, 2, 2},
                                   {0, 0, 1, 1, 0, 3}, {3, 0, 0, 0, 0, 2}};
    qorvtest::Noise noise(31);
    const unsigned frames = 6000;
    // Block sizes cycle through these values; none exceeds 4096, the size of each output vector
    // and of expected.
    const unsigned blocks[] = {1, 4096, 3, 32, 511, 7, 1000};
    for (dsp::InstructionSet set : qorvtest::instruction_sets()) {
        // The scope selects the instruction set for the rest of this iteration, so each code path
        // is compared.
        qorvtest::InstructionSetScope scope(set);
        for (const auto& layout : layouts) {
            for (unsigned channels = 1; channels <= 6; ++channels) {
                // One spare channel in each frame, which no filter reads.
                const unsigned stride = channels + 1;
                // Noise fills every slot of each frame, the spare channel included.
                const std::vector<double> input = noise.vector(static_cast<size_t>(frames) * stride);
                std::vector<Owned> together, alone;
                std::vector<Iir*> filters;
                for (unsigned c = 0; c < channels; ++c) {
                    together.push_back(designs[layout[c]]());
                    alone.push_back(designs[layout[c]]());
                    filters.push_back(together.back().get());
                }
                std::vector<std::vector<double>> out(channels, std::vector<double>(4096));
                std::vector<double*> destinations;
                for (auto& o : out) {
                    destinations.push_back(o.data());
                }
                std::vector<double> expected(4096);
                size_t at = 0;
                for (size_t b = 0; at < frames; ++b) {
                    const unsigned n = static_cast<unsigned>(std::min<size_t>(blocks[b % 7], frames - at));
                    // Channel c is read from input at frame * stride + c and written contiguously
                    // to destinations[c].
                    Iir::filterChannels(filters.data(), channels, input.data() + at * stride, stride,
                                        destinations.data(), n);
                    for (unsigned c = 0; c < channels; ++c) {
                        for (unsigned j = 0; j < n; ++j) {
                            // The reference extracts the same channel from the same frames and
                            // filters it alone.
                            expected[j] = input[(at + j) * stride + c];
                        }
                        alone[c]->filter(expected.data(), expected.data(), n, 1, false);
                        // ASSERT_EQ on vectors demands bit-for-bit equality, not closeness, and
                        // stops at the first mismatching block.
                        ASSERT_EQ(std::vector<double>(expected.begin(), expected.begin() + n),
                                  std::vector<double>(out[c].begin(), out[c].begin() + n))
                            << qorvtest::name_of(set) << ", " << channels << " channels, channel " << c << " at "
                            << at;
                    }
                    at += n;
                }
            }
        }
    }
}

// Filters that ran side by side are compared again when one of them takes
// new weights: each channel keeps following its own filter's weights.
TEST(IirFilter, ChannelsFilteredSideBySideFollowNewWeights)
{
    // Two zeros at -1 and a conjugate pole pair at pole ± 0.3i, scaled by gain.
    const auto design = [](Iir& f, double pole, double gain) {
        dsp::ZeroPoleGain<double> zpg;
        zpg.m_zeros.append(dsp::ComplexNumber<double>(-1.0));
        zpg.m_zeros.append(dsp::ComplexNumber<double>(-1.0));
        zpg.m_poles.append(dsp::ComplexNumber<double>(pole, 0.3));
        zpg.m_poles.append(dsp::ComplexNumber<double>(pole, -0.3));
        zpg.m_gain = dsp::ComplexNumber<double>(gain);
        f.setZeroPoleGain(zpg);
    };
    qorvtest::Noise noise(5);
    const unsigned n = 64;
    for (dsp::InstructionSet set : qorvtest::instruction_sets()) {
        qorvtest::InstructionSetScope scope(set);
        // a and b run together; aloneA and aloneB are their separate references.
        Iir a(48000.0), b(48000.0), aloneA(48000.0), aloneB(48000.0);
        for (Iir* f : {&a, &b, &aloneA, &aloneB}) {
            design(*f, 0.5, 0.1);
        }
        Iir* filters[] = {&a, &b};
        // Same weights; then other weights for b; then a's weights again,
        // and a's once more but for its gain.
        const double poles[] = {0.5, 0.2, 0.5, 0.5};
        const double gains[] = {0.1, 0.1, 0.1, 0.2};
        for (unsigned step = 0; step < 4; ++step) {
            if (step > 0) {
                // b and its reference are redesigned identically, so each pair still holds the
                // same weights whatever the redesign does to state.
                design(b, poles[step], gains[step]);
                design(aloneB, poles[step], gains[step]);
            }
            // Fresh interleaved noise each step: even slots feed a, odd slots feed b.
            const std::vector<double> input = noise.vector(2 * n);
            std::vector<double> outA(n), outB(n);
            double* destinations[] = {outA.data(), outB.data()};
            Iir::filterChannels(filters, 2, input.data(), 2, destinations, n);
            std::vector<double> expectedA(n), expectedB(n);
            for (unsigned j = 0; j < n; ++j) {
                expectedA[j] = input[2 * j];
                expectedB[j] = input[2 * j + 1];
            }
            aloneA.filter(expectedA.data(), expectedA.data(), n, 1, false);
            aloneB.filter(expectedB.data(), expectedB.data(), n, 1, false);
            EXPECT_EQ(expectedA, outA) << qorvtest::name_of(set) << ", step " << step;
            EXPECT_EQ(expectedB, outB) << qorvtest::name_of(set) << ", step " << step;
        }
    }
}

TEST(IirFilter, Stability)
{
    const struct {
        std::vector<double> a;
        bool stable;
    } cases[] = {
        {{1, -0.5}, true},
        {{1, -2}, false},
        {{1, -1}, false},
        {{1, -1.8, 0.81}, true},         // double pole at 0.9
        {{1, -2.1, 1.1}, false},         // poles at 1 and 1.1
        {{1, 0, 0.99}, true},            // poles at +/- 0.995i
        {{1, 0, 1.01}, false},
        {{1, -2.7, 2.43, -0.729}, true}, // triple pole at 0.9
    };
    for (const auto& c : cases) {
        Iir f(48000.0);
        const double b = 1.0;
        // A single feed-forward weight of 1, so only the feedback weights decide stability.
        f.setRecurrence(&b, 1, c.a.data(), static_cast<unsigned>(c.a.size()));
        EXPECT_EQ(c.stable, f.isStable()) << c.a[1];
    }
}

TEST(IirFilterDeathTest, Contracts)
{
    Iir f(48000.0);
    const double a[] = {1.0, -0.5};
    // One feed-forward weight but two feedback weights, so periodic filtering, which needs a
    // single feedback weight, must fail.
    f.setRecurrence(a, 1, a, 2);
    double x[4] = {};
    EXPECT_DEATH(f.filter(x, x, 4, 1, true), "!periodic \\|\\| 1 == m_nWeights\\[1\\]");
    EXPECT_DEATH(f.setRecurrence(static_cast<const double*>(0), 1, a, 1), "0 != xWeights");
    EXPECT_DEATH(f.setRecurrence(a, 0, a, 1), "nXWeights > 0");
    EXPECT_DEATH(f.setRecurrence(a, 1, static_cast<const double*>(0), 1), "0 != yWeights");
    EXPECT_DEATH(f.setRecurrence(a, 1, a, 0), "nYWeights > 0");
    // A null kernel with a nonzero sample count breaks the FIR constructor's contract.
    EXPECT_DEATH(dsp::FirFilter<double>(48000.0, 0, 3), "0 != kernel \\|\\| 0 == nSamples");
    // A cascade of f with itself, needed only to call cascade with bad arguments.
    dsp::CascadedIirFilter<double> c(f, f);
    EXPECT_DEATH(c.cascade(0, 1), "0 != filters");
    const Iir* filters[] = {&f};
    EXPECT_DEATH(c.cascade(filters, 0), "nFilters > 0");
}
