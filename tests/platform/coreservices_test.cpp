/*
 * Tests the Core Services time functions. UpTime reads the monotonic clock in nanoseconds.
 * AbsoluteDeltaToDuration encodes a span as negative microseconds while it fits in 32 bits, then
 * as positive milliseconds, and as durationForever beyond that.
 */
#include "coreservices/CoreServices.h"

#include <gtest/gtest.h>

#include <time.h>

namespace {

TEST(CoreServicesTest, DeltaToDuration)
{
    // The 5-second base leaves room below it, so the last check can pass an end that lies before
    // its start.
    const AbsoluteTime base = 5000000000ull;
    struct Case {
        uint64_t nanoseconds;
        Duration expected;
    } cases[] = {
        {0, 0},
        {999, 0},
        {1000, -1},
        {1999, -1},
        {1500000, -1500},
        // The largest span still given in microseconds, then milliseconds.
        {2147483647000ull, -2147483647},
        {2147483648000ull, 2147483},
        {3600ull * 1000000000ull, 3600000},
        // Beyond the range of milliseconds.
        {2147483647ull * 1000000ull, durationForever},
        {0xFFFFFFFFFFFFull * 1000ull, durationForever},
    };
    for (const Case& c : cases) {
        // For example, 1999 ns truncates to 1 µs, giving -1. 2147483648000 ns is 2147483648 µs,
        // one past the SInt32 maximum, so it switches to milliseconds and gives 2147483.
        EXPECT_EQ(c.expected, AbsoluteDeltaToDuration(base + c.nanoseconds, base)) << c.nanoseconds;
    }
    // An end 1 ms before the start is a negative span, which gives durationImmediate.
    EXPECT_EQ(durationImmediate, AbsoluteDeltaToDuration(base, base + 1000000));
}

TEST(CoreServicesTest, UpTimeFollowsTheMonotonicClock)
{
    struct timespec before;
    clock_gettime(CLOCK_MONOTONIC, &before);
    const AbsoluteTime t0 = UpTime();
    const AbsoluteTime t1 = UpTime();
    struct timespec after;
    clock_gettime(CLOCK_MONOTONIC, &after);
    // Both UpTime readings must fall between two direct clock reads, which shows they use the same
    // clock and the same nanosecond units.
    const uint64_t lo = static_cast<uint64_t>(before.tv_sec) * 1000000000ull + before.tv_nsec;
    const uint64_t hi = static_cast<uint64_t>(after.tv_sec) * 1000000000ull + after.tv_nsec;
    EXPECT_LE(lo, t0);
    EXPECT_LE(t0, t1);
    EXPECT_LE(t1, hi);
}

}
