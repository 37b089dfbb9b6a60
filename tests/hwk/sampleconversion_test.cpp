/*
 * Checks that the paired float/double conversions give, bit for bit, what converting each sample
 * alone with a cast gives. A fixed list of hard values and seeded random ones is cut at every
 * start from 0 to 3 and every length up to 39, so the block part and the leftover part are both
 * exercised. A sentinel slot past the end checks that no sample is written beyond n frames.
 */
#include "hwk/sampleconversion.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <random>
#include <vector>

namespace {

// Values where a conversion could differ: signed zeros, denormals of both
// widths, the edges of float's range, ties of float rounding, infinities,
// quiet and signalling NaNs; then anything.
std::vector<double> awkward_doubles()
{
    // Float keeps 23 fraction bits, so its spacing just above 1 is 2^-24 * 2; adding 2^-24 lands
    // exactly between two floats, and the nextafter value just above it must round up instead.
    const double tie = 1.0 + std::ldexp(1.0, -24); // halfway between two floats
    std::vector<double> values = {0.0,
                                  -0.0,
                                  1.0,
                                  -1.5,
                                  tie,
                                  -tie,
                                  std::nextafter(tie, 2.0),
                                  std::numeric_limits<float>::denorm_min(),
                                  std::numeric_limits<double>::denorm_min(),
                                  std::numeric_limits<double>::min(),
                                  static_cast<double>(std::numeric_limits<float>::max()) * 1.0000001,
                                  1e300,
                                  -1e300,
                                  HUGE_VAL,
                                  -HUGE_VAL,
                                  std::numeric_limits<double>::quiet_NaN(),
                                  std::numeric_limits<double>::signaling_NaN()};
    // A fixed seed makes every run draw the same 183 extra values.
    std::mt19937_64 random(7);
    while (values.size() < 200) {
        uint64_t bits = random();
        double value;
        memcpy(&value, &bits, sizeof value);
        // Odd slots take raw 64-bit patterns, so any NaN, infinity or denormal can appear; even
        // slots take 53 random bits scaled into [-0.5, 0.5).
        values.push_back(values.size() % 2 ? value : std::ldexp(static_cast<double>(bits >> 11), -53) - 0.5);
    }
    return values;
}

template <typename T>
bool same_bits(T a, T b)
{
    // Bytes are compared instead of using ==, so -0.0 differs from 0.0 and a NaN matches only a
    // NaN with the same bits.
    return 0 == memcmp(&a, &b, sizeof a);
}

// Every length around the four-frame step, from every start in a block, so
// that both the vector part and the tail run on unaligned data.
TEST(SampleConversion, PairsConvertLikeEachSampleOnItsOwn)
{
    const std::vector<double> doubles = awkward_doubles();
    std::vector<float> floats;
    for (double value : doubles) {
        floats.push_back(static_cast<float>(value));
    }
    // With 200 values, total is 100: left reads from the first half and right from the second.
    const unsigned total = static_cast<unsigned>(floats.size() / 2);
    for (unsigned start = 0; start < 4; ++start) {
        // start + n <= total keeps right[n - 1] inside the array, and keeps the 2n doubles read
        // from start inside it too.
        for (unsigned n = 0; start + n <= total && n < 40; ++n) {
            const float* left = floats.data() + start;
            const float* right = floats.data() + total + start;
            std::vector<double> interleaved(2 * n + 1, 7.0);
            hwk::interleave_pair(left, right, interleaved.data(), n);
            for (unsigned j = 0; j < n; ++j) {
                ASSERT_TRUE(same_bits(static_cast<double>(left[j]), interleaved[2 * j])) << start << " " << n << " " << j;
                ASSERT_TRUE(same_bits(static_cast<double>(right[j]), interleaved[2 * j + 1]));
            }
            EXPECT_EQ(7.0, interleaved[2 * n]) << "nothing written past the pairs";

            const double* from = doubles.data() + start;
            std::vector<float> outLeft(n + 1, 7.0f), outRight(n + 1, 7.0f);
            hwk::deinterleave_pair(from, outLeft.data(), outRight.data(), n);
            for (unsigned j = 0; j < n; ++j) {
                ASSERT_TRUE(same_bits(static_cast<float>(from[2 * j]), outLeft[j])) << start << " " << n << " " << j;
                ASSERT_TRUE(same_bits(static_cast<float>(from[2 * j + 1]), outRight[j]));
            }
            EXPECT_EQ(7.0f, outLeft[n]);
            EXPECT_EQ(7.0f, outRight[n]);
        }
    }
}

}
