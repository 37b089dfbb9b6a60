/*
 * Compares the DSP library's random generator, pink noise, matrix inversion and interpolation
 * filter with values the test computes on its own. ReferenceRandom replays the generator and the
 * polar method, so whole sequences can be compared exactly. WEIGHTS and pinkGain rebuild the pink
 * noise output from those same draws. The interpolation cases compare the filter with a
 * zero-stuffed input convolved with a truncated sinc, across block splits, strides and instruction
 * sets. The death tests match the text of each assertion that bad arguments trip.
 */
#include "dsp/interpolationfilter.h"
#include "dsp/matrix.h"
#include "dsp/pinknoise.h"
#include "dsp/random.h"
#include "support/instructionsets.h"
#include "support/reference.h"

#include <gtest/gtest.h>

#include <algorithm>

#include <cmath>
#include <cstdint>
#include <vector>

namespace {

// The generator written out from its definition: x = x * 1103515245 + 12345
// modulo 2^32, uniform = bits 16..30 / 32768, normal by the polar method.
class ReferenceRandom {
public:
    // Starts at 1 so that its sequence lines up draw for draw with a default-constructed
    // dsp::Random.
    uint32_t seed = 1;

    double uniform()
    {
        // Unsigned arithmetic wraps, which gives the modulo 2^32. From seed 1 the new seed is
        // 1103527590, and bits 16 to 30 of it give 16838, the first published value.
        seed = seed * 1103515245u + 12345u;
        // The result lies in [0, 1) in steps of 1/32768.
        return ((seed >> 16) & 0x7fff) / 32768.0;
    }

    double normal()
    {
        // Draws pairs until the point lies strictly inside the unit circle and not at the origin,
        // where s == 0 would divide by zero. Each attempt uses two uniforms, and only the first
        // coordinate of an accepted pair is returned.
        for (;;) {
            const double a = 2.0 * uniform() - 1.0;
            const double b = 2.0 * uniform() - 1.0;
            const double s = a * a + b * b;
            if (s < 1.0 && s > 0.0) {
                return a * std::sqrt(-2.0 * std::log(s) / s);
            }
        }
    }
};

// One weight per pink-noise stage. Each stage's normal draw is scaled by its weight, both here and
// in the stage-renewal test.
const double WEIGHTS[5] = {0.00224, 0.00821, 0.00798, 0.00694, 0.00992};

// The variance of a sum of weighted unit normals is the sum of the squared weights, so gain^2 *
// sum = 10^(level/10). For -20 dB the sum is about 2.83e-4, and the gain is about sqrt(0.01 /
// 2.83e-4) ≈ 5.95.
double pinkGain(double level)
{
    double sum = 0.0;
    for (double w : WEIGHTS) {
        sum += w * w;
    }
    return std::sqrt(std::pow(10.0, level / 10.0) / sum);
}

double sinc(double x)
{
    // The normalized sinc. It returns 1 at zero to avoid 0/0 and is zero at every other integer.
    return 0.0 == x ? 1.0 : std::sin(M_PI * x) / (M_PI * x);
}

} // namespace

// The C standard's example generator, seeded with 1, is known to start so.
TEST(Random, FirstUniformNumbers)
{
    const int published[] = {16838, 5758, 10113, 17515, 31051, 5627, 23010, 7419, 16212, 4086};
    dsp::Random random;
    for (int value : published) {
        // Exact equality is sound: every integer below 32768 divided by 32768 is exactly
        // representable as a double.
        EXPECT_EQ(value / 32768.0, random.getUniformRandom());
    }
}

TEST(Random, SeedsRepeatAndNormalNumbersFollowThePolarMethod)
{
    dsp::Random random;
    ReferenceRandom reference;
    // Both generators start from the default seed. ASSERT stops at the first divergence rather
    // than reporting every later draw.
    for (int i = 0; i < 1000; ++i) {
        ASSERT_DOUBLE_EQ(reference.normal(), random.getNormalRandom()) << i;
    }
    std::vector<double> first;
    // Alternating uniform and normal draws must give the same 100 values after each reseed. This
    // shows that setSeed restores everything both methods depend on.
    random.setSeed(12345);
    for (int i = 0; i < 50; ++i) {
        first.push_back(random.getUniformRandom());
        first.push_back(random.getNormalRandom());
    }
    random.setSeed(12345);
    for (int i = 0; i < 50; ++i) {
        EXPECT_EQ(first[2 * i], random.getUniformRandom());
        EXPECT_EQ(first[2 * i + 1], random.getNormalRandom());
    }
    // Moments of many normal numbers.
    double sum = 0.0, squares = 0.0;
    const int n = 200000;
    for (int i = 0; i < n; ++i) {
        const double x = random.getNormalRandom();
        sum += x;
        squares += x * x;
    }
    // The standard error of the mean of 200000 unit normals is about 0.0022, so 0.01 is about four
    // and a half of them. For the mean square, sqrt(2/n) ≈ 0.0032, so 0.02 is about six.
    EXPECT_NEAR(0.0, sum / n, 0.01);
    EXPECT_NEAR(1.0, squares / n, 0.02);
}

TEST(PinkNoise, LevelOfTheMeanSquare)
{
    dsp::PinkNoise<double> noise(-23.0);
    std::vector<double> x(48000);
    noise.render(x.data(), 48000, 1, false);
    double ms = 0.0;
    for (double v : x) {
        ms += v * v;
    }
    ms /= x.size();
    // The mean square of one second of samples, in dB, must come within 0.3 dB of the level passed
    // to the constructor.
    EXPECT_NEAR(-23.0, 10.0 * std::log10(ms), 0.3);
}

// With 0.99 every stage is renewed at every sample, in stage order; with 0.1
// none is and the output stays at the value the construction gives.
TEST(PinkNoise, StageRenewal)
{
    ReferenceRandom reference;
    double stages[5];
    for (int i = 0; i < 5; ++i) {
        // Replays the construction's draws, one normal per stage in stage order, to get the output
        // before any renewal.
        stages[i] = reference.normal() * WEIGHTS[i];
    }
    const double gain = pinkGain(-20.0);
    const double initial = gain * (stages[0] + stages[1] + stages[2] + stages[3] + stages[4]);

    dsp::PinkNoise<double> still(-20.0);
    // Two interleaved channels with 0.1 in every slot. Only the even slots are read back, and each
    // of the 100 must still equal the construction value.
    std::vector<double> x(2 * 100, 0.1);
    still.render(x.data(), 100, 2, true);
    for (int i = 0; i < 100; ++i) {
        ASSERT_NEAR(initial, x[2 * i], 1e-15);
    }

    dsp::PinkNoise<double> busy(-20.0);
    std::vector<double> y(100, 0.99);
    // busy is a fresh object, so its construction used the same first five draws as the reference
    // above. Splitting the render in two shows that stage state carries across calls, with five
    // further draws per sample.
    busy.render(y.data(), 50, 1, true);
    busy.render(y.data() + 50, 50, 1, true);
    for (int n = 0; n < 100; ++n) {
        double sum = 0.0;
        for (int i = 0; i < 5; ++i) {
            sum += reference.normal() * WEIGHTS[i];
        }
        ASSERT_NEAR(gain * sum, y[n], 1e-15) << n;
    }
}

TEST(Matrix, Inversion)
{
    // A permutation matrix is its own inverse. It has a zero in the leading position, which the
    // singular case below shows is not accepted as a pivot, so success here shows that invert
    // copes with it.
    dsp::Matrix<double> swap(2, 2);
    swap[0][0] = 0;
    swap[0][1] = 1;
    swap[1][0] = 1;
    swap[1][1] = 0;
    EXPECT_TRUE(swap.invert());
    EXPECT_EQ(0.0, swap[0][0]);
    EXPECT_EQ(1.0, swap[0][1]);
    EXPECT_EQ(1.0, swap[1][0]);
    EXPECT_EQ(0.0, swap[1][1]);

    dsp::Matrix<double> diagonal(2, 2);
    diagonal[0][0] = 2;
    diagonal[0][1] = 0;
    diagonal[1][0] = 0;
    diagonal[1][1] = 4;
    diagonal.invert();
    // Exact comparison holds because 1/2 and 1/4 are exact in binary.
    EXPECT_EQ(0.5, diagonal[0][0]);
    EXPECT_EQ(0.0, diagonal[0][1]);
    EXPECT_EQ(0.25, diagonal[1][1]);

    // A general matrix times its inverse is the identity.
    qorvtest::Noise noise(8);
    const unsigned n = 6;
    dsp::Matrix<double> m(n, n);
    // invert overwrites m in place, so the copy keeps the original entries for the product check.
    std::vector<double> copy(n * n);
    for (unsigned r = 0; r < n; ++r) {
        for (unsigned c = 0; c < n; ++c) {
            m[r][c] = copy[r * n + c] = noise.next();
        }
    }
    m.invert();
    for (unsigned r = 0; r < n; ++r) {
        for (unsigned c = 0; c < n; ++c) {
            double sum = 0.0;
            for (unsigned k = 0; k < n; ++k) {
                sum += copy[r * n + k] * m[k][c];
            }
            EXPECT_NEAR(r == c ? 1.0 : 0.0, sum, 1e-12);
        }
    }
}

TEST(MatrixDeathTest, Contracts)
{
    // Each death test matches the assertion's own expression text, so rewording an assertion
    // breaks the match. Row index 2 of a 2 x 3 matrix is one past the end. The singular matrix's
    // second row is twice its first, so elimination reaches a zero pivot.
    EXPECT_DEATH(dsp::Matrix<double>(0, 2), "nRows > 0");
    EXPECT_DEATH(dsp::Matrix<double>(2, 0), "nCols > 0");
    dsp::Matrix<double> wide(2, 3);
    EXPECT_DEATH(wide.invert(), "m_nRows == m_nCols");
    EXPECT_DEATH(wide[2], "rowNo < m_nRows");
    dsp::Matrix<double> singular(2, 2);
    singular[0][0] = 1;
    singular[0][1] = 2;
    singular[1][0] = 2;
    singular[1][1] = 4;
    EXPECT_DEATH(singular.invert(), "T\\(0\\) != pivot");
}

namespace {

// Taps through the filter's own impulse response.
std::vector<double> taps(dsp::InterpolationFilter<double>& f, unsigned n)
{
    // Filtering a unit impulse in place gives the kernel itself. The samples past its length show
    // that the kernel is truncated. The reset leaves the filter with empty history for its next
    // use.
    std::vector<double> h(n, 0.0);
    h[0] = 1.0;
    f.filter(h.data(), h.data(), n, 1, false);
    f.reset();
    return h;
}

} // namespace

TEST(InterpolationFilter, KernelIsATruncatedSinc)
{
    for (unsigned rate = 1; rate <= 4; ++rate) {
        for (unsigned l : {1u, 2u, 3u}) {
            dsp::InterpolationFilter<double> f(rate, l, 1.0);
            // The kernel spans l input periods on each side of its centre. For rate 3 and l 2 that
            // is 13 taps, tap m equals sinc(m/3 - 2), and the centre tap 6 is 1.
            const unsigned nTaps = 2 * l * rate + 1;
            const std::vector<double> h = taps(f, nTaps + 5);
            for (unsigned m = 0; m < nTaps; ++m) {
                EXPECT_NEAR(sinc(static_cast<double>(m) / rate - l), h[m], 1e-12)
                    << rate << " " << l << " " << m;
            }
            for (unsigned m = nTaps; m < nTaps + 5; ++m) {
                EXPECT_EQ(0.0, h[m]);
            }
        }
    }
    dsp::InterpolationFilter<double> four(4, 2, 1.0);
    const std::vector<double> h = taps(four, 17);
    // For rate 4 and l 2 the centre tap is 8. Taps 0, 4, 12 and 16 fall on sinc(-2), sinc(-1),
    // sinc(1) and sinc(2), which are all zero.
    EXPECT_NEAR(1.0, h[8], 1e-15);
    for (unsigned m : {0u, 4u, 12u, 16u}) {
        EXPECT_NEAR(0.0, h[m], 1e-15);
    }
}

// Whatever the bandwidth, the kernel passes the input samples through
// unchanged (1 at the centre, 0 at the other multiples of the factor) and
// fills in between.
TEST(InterpolationFilter, NarrowerBasisStillInterpolates)
{
    for (double alpha : {0.5, 0.8, 0.95}) {
        for (unsigned rate : {2u, 3u, 4u}) {
            const unsigned l = 2;
            dsp::InterpolationFilter<double> f(rate, l, alpha);
            // A tolerance of 0 demands exactly 1 at the centre. At 0.5, phi equals sinc(alpha *
            // 0.5), a sinc stretched by 1/alpha.
            EXPECT_NEAR(1.0, f.getPhi(0.0), 0.0);
            EXPECT_NEAR(std::sin(M_PI * alpha * 0.5) / (M_PI * alpha * 0.5), f.getPhi(0.5), 1e-15);
            const std::vector<double> h = taps(f, 2 * l * rate + 1);
            // Only taps at multiples of the factor are checked; the taps between them depend on
            // alpha.
            for (unsigned m = 0; m <= 2 * l * rate; m += rate) {
                EXPECT_NEAR(m == l * rate ? 1.0 : 0.0, h[m], 1e-12) << alpha << " " << m;
            }
        }
    }
}

TEST(InterpolationFilter, Upsample)
{
    dsp::InterpolationFilter<double> two(2, 2, 1.0);
    const double x[] = {1, 2};
    double y[4] = {9, 9, 9, 9};
    // With the flag false, upsample only zero-stuffs: each input is followed by rate - 1 zeros,
    // and all four 9s are overwritten. In place, input frame 1 sits where output zero 1 goes, yet
    // the result is the same.
    two.upsample(x, y, 2, 1, false);
    EXPECT_EQ(std::vector<double>({1, 0, 2, 0}), std::vector<double>(y, y + 4));
    double inPlace[4] = {1, 2, 9, 9};
    two.upsample(inPlace, inPlace, 2, 1, false);
    EXPECT_EQ(std::vector<double>({1, 0, 2, 0}), std::vector<double>(inPlace, inPlace + 4));

    dsp::InterpolationFilter<double> one(1, 2, 1.0);
    double same[3] = {1, 2, 3}, copy[3] = {};
    // Factor 1 returns the input unchanged and undelayed, even with filtering on, although
    // filter() delays by l*rate samples for a rate-1 kernel.
    one.upsample(same, copy, 3, 1, true);
    EXPECT_EQ(std::vector<double>({1, 2, 3}), std::vector<double>(copy, copy + 3));

    // Filtered upsampling by 3 of a short sequence in two calls, in place on
    // one channel of an interleaved buffer, against the zero-stuffed signal
    // convolved with the truncated sinc.
    qorvtest::Noise noise(9);
    const std::vector<double> input = noise.vector(13);
    // 13 inputs upsampled by 3 give 39 outputs. Both calls together are compared with the first 39
    // samples of the convolution.
    std::vector<double> stuffed(39, 0.0);
    for (int i = 0; i < 13; ++i) {
        stuffed[3 * i] = input[i];
    }
    std::vector<double> kernel(13);
    for (int m = 0; m < 13; ++m) {
        kernel[m] = sinc(m / 3.0 - 2.0);
    }
    const std::vector<double> expected = qorvtest::convolve(stuffed, kernel);
    dsp::InterpolationFilter<double> three(3, 2, 1.0);
    std::vector<double> buffer(2 * 39, -5.0);
    for (int i = 0; i < 13; ++i) {
        // The input fills the even slots. The odd slots keep -5, so any write into the other
        // channel shows up.
        buffer[2 * i] = input[i];
    }
    // First 5 input frames, then the remaining 8 written after the 15
    // outputs of the first call.
    std::vector<double> second(2 * 24, -5.0);
    for (int i = 0; i < 8; ++i) {
        second[2 * i] = input[5 + i];
    }
    // The first call turns 5 frames into 15 outputs, matching expected[0..14]. The second call
    // continues from the carried inputs, so its 24 outputs match expected[15..38].
    three.upsample(buffer.data(), buffer.data(), 5, 2, true);
    three.upsample(second.data(), second.data(), 8, 2, true);
    for (int j = 0; j < 15; ++j) {
        EXPECT_NEAR(expected[j], buffer[2 * j], 1e-12) << j;
        EXPECT_EQ(-5.0, buffer[2 * j + 1]);
    }
    for (int j = 0; j < 24; ++j) {
        EXPECT_NEAR(expected[15 + j], second[2 * j], 1e-12) << j;
        EXPECT_EQ(-5.0, second[2 * j + 1]);
    }
}

// Long signals in uneven blocks, for every factor the peak meter uses, equal
// the zero-stuffed signal run through the filter's own kernel in one go; a
// reset forgets the carried inputs.
TEST(InterpolationFilter, FilteredUpsamplingInBlocksEqualsTheStuffedSignalFiltered)
{
    qorvtest::Noise noise(17);
    const std::vector<double> input = noise.vector(10000);
    // The block lengths add up to 1 + 4096 + 3 + 4095 + 17 + 1788 = 10000, so every split,
    // including single frames and a full 4096, is crossed once per pass.
    const unsigned blocks[] = {1, 4096, 3, 4095, 17, 1788};
    for (unsigned rate = 2; rate <= 4; ++rate) {
        std::vector<double> kernel(4 * rate + 1);
        for (size_t m = 0; m < kernel.size(); ++m) {
            kernel[m] = sinc(static_cast<double>(m) / rate - 2.0);
        }
        std::vector<double> stuffed(input.size() * rate, 0.0);
        for (size_t i = 0; i < input.size(); ++i) {
            stuffed[i * rate] = input[i];
        }
        const std::vector<double> expected = qorvtest::convolve(stuffed, kernel);

        dsp::InterpolationFilter<double> filter(rate, 2, 1.0);
        for (int pass = 0; pass < 2; ++pass) {
            // Sized for the largest block, 4096 inputs, times the factor.
            std::vector<double> buffer(4096 * rate);
            size_t at = 0;
            for (size_t b = 0; at < input.size(); ++b) {
                const unsigned n = static_cast<unsigned>(std::min<size_t>(blocks[b % 6], input.size() - at));
                std::copy(input.begin() + at, input.begin() + at + n, buffer.begin());
                filter.upsample(buffer.data(), buffer.data(), n, 1, true);
                for (size_t k = 0; k < n * rate; ++k) {
                    ASSERT_NEAR(expected[at * rate + k], buffer[k], 1e-12) << "rate " << rate << " at " << at;
                }
                at += n;
            }
            // After the reset, the second pass must repeat the first pass's outputs exactly. Any
            // inputs carried over from pass one would change its first samples.
            filter.reset();
        }
    }
}

// The meter's path writes the upsampled samples of a strided channel into a
// buffer of their own: the same samples as filtered upsampling in place, on
// the portable and the vector path, for the factors with a vector path and
// for others, in uneven blocks; both ways share the carried inputs.
TEST(InterpolationFilter, UpsamplingIntoABufferEqualsFilteredUpsampling)
{
    qorvtest::Noise noise(23);
    const std::vector<double> input = noise.vector(9000);
    const unsigned blocks[] = {1, 4096, 2, 257, 3, 255, 1000, 5};
    struct Design {
        unsigned rate, l;
    } designs[] = {{1, 2}, {2, 2}, {3, 2}, {4, 2}, {5, 2}, {4, 3}, {2, 1}};
    for (dsp::InstructionSet set : qorvtest::instruction_sets()) {
        // The scope forces one instruction set at a time. ASSERT_EQ on vectors demands
        // bit-identical samples from every path, not merely close ones.
        qorvtest::InstructionSetScope scope(set);
        for (const Design& d : designs) {
            dsp::InterpolationFilter<double> inPlace(d.rate, d.l, 1.0), into(d.rate, d.l, 1.0);
            // The channel lies in an interleaved pair.
            std::vector<double> interleaved(2 * input.size(), 7.0);
            for (size_t i = 0; i < input.size(); ++i) {
                interleaved[2 * i] = input[i];
            }
            // got has one slot beyond the largest output, holding -1, to catch writes past n *
            // rate samples.
            std::vector<double> expected(4096 * d.rate), got(4096 * d.rate + 1, -1.0), strided(2 * 4096 * d.rate);
            size_t at = 0;
            for (size_t b = 0; at < input.size(); ++b) {
                const unsigned n = static_cast<unsigned>(std::min<size_t>(blocks[b % 8], input.size() - at));
                std::copy(input.begin() + at, input.begin() + at + n, expected.begin());
                inPlace.upsample(expected.data(), expected.data(), n, 1, true);
                // Every fifth block goes through strided upsample on the same object instead of
                // upsampleInto. Both entry points must therefore draw on one carried history.
                // Every other sample of the strided output is gathered into got.
                if (b % 5 == 4) {
                    into.upsample(interleaved.data() + 2 * at, strided.data(), n, 2, true);
                    for (size_t k = 0; k < n * d.rate; ++k) {
                        got[k] = strided[2 * k];
                    }
                } else {
                    into.upsampleInto(interleaved.data() + 2 * at, n, 2, got.data());
                }
                ASSERT_EQ(std::vector<double>(expected.begin(), expected.begin() + n * d.rate),
                          std::vector<double>(got.begin(), got.begin() + n * d.rate))
                    << qorvtest::name_of(set) << ", factor " << d.rate << ", l " << d.l << ", at " << at;
                EXPECT_EQ(-1.0, got[4096 * d.rate]) << "nothing written past the samples";
                at += n;
            }
        }
    }
}

TEST(InterpolationFilterDeathTest, Contracts)
{
    // A zero factor, a zero l, and alpha outside (0, 1] all fail at construction. A null source or
    // destination with frames to write, and a zero stride, fail in upsample.
    EXPECT_DEATH(dsp::InterpolationFilter<double>(0, 2, 1.0), "m_rate > 0");
    EXPECT_DEATH(dsp::InterpolationFilter<double>(2, 0, 1.0), "m_l > 0");
    EXPECT_DEATH(dsp::InterpolationFilter<double>(2, 2, 0.0), "0.0 < alpha && alpha <= 1.0");
    EXPECT_DEATH(dsp::InterpolationFilter<double>(2, 2, 1.5), "0.0 < alpha && alpha <= 1.0");
    dsp::InterpolationFilter<double> f(2, 2, 1.0);
    double x[4] = {};
    EXPECT_DEATH(f.upsample(0, x, 1, 1, false), "0 == nFrames \\|\\| 0 != source");
    EXPECT_DEATH(f.upsample(x, 0, 1, 1, false), "0 == nFrames \\|\\| 0 != destination");
    EXPECT_DEATH(f.upsample(x, x, 1, 0, false), "stride > 0");
}
