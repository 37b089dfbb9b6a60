/*
 * Tests three small utility classes. For util::Guid it checks that equal fields compare equal and
 * unordered, that order goes by the three signed fields and then the trailing bytes, and that
 * default-constructed values differ. For util::IndexMap, a fixed-size bitmap allocator, it checks
 * that the lowest free index is always handed out across byte boundaries, that copies are
 * independent, and that misuse asserts. For util::Stopwatch it checks elapsed seconds since a
 * mark.
 */
#include "util/guid.h"
#include "util/indexmap.h"
#include "util/stopwatch.h"

#include <gtest/gtest.h>

#include <chrono>
#include <set>
#include <thread>
#include <vector>

namespace {

// Fixes the six middle bytes, so only the three fields and the first and last bytes vary between
// test values.
util::Guid guid(int32_t a, int16_t b, int16_t c, unsigned char d0 = 0, unsigned char d7 = 0)
{
    return util::Guid(a, b, c, d0, 1, 2, 3, 4, 5, 6, d7);
}

TEST(GuidTest, EqualFieldsAreEqualAndUnordered)
{
    const util::Guid a = guid(5, -3, 7, 0x80, 9);
    const util::Guid b = guid(5, -3, 7, 0x80, 9);
    EXPECT_TRUE(a == b);
    EXPECT_FALSE(a < b);
    EXPECT_FALSE(b < a);
    util::Guid c = guid(0, 0, 0);
    EXPECT_FALSE(c == a);
    c = a;
    EXPECT_TRUE(c == a);
    util::Guid d(c);
    EXPECT_TRUE(d == a);
}

TEST(GuidTest, OrdersFieldBySignedFieldThenBytes)
{
    struct Case {
        util::Guid less;
        util::Guid more;
    } cases[] = {
        {guid(-1, 0, 0), guid(1, 0, 0)},
        {guid(-2147483647 - 1, 100, 100), guid(0, -100, -100)},
        {guid(1, -1, 9), guid(1, 1, 0)},
        {guid(1, 1, -32768), guid(1, 1, 32767)},
        {guid(1, 1, 1, 0x7F), guid(1, 1, 1, 0x80)},
        {guid(1, 1, 1, 0xFF, 0), guid(1, 1, 2, 0, 0)},
        {guid(1, 1, 1, 5, 0x01), guid(1, 1, 1, 5, 0xFE)},
    };
    for (const Case& c : cases) {
        EXPECT_TRUE(c.less < c.more);
        EXPECT_FALSE(c.more < c.less);
        EXPECT_FALSE(c.less == c.more);
    }
}

TEST(GuidTest, GeneratedIdentifiersDiffer)
{
    // Each default-constructed Guid is expected to be distinct.
    std::vector<util::Guid> guids(50);
    for (size_t i = 0; i < guids.size(); ++i) {
        for (size_t j = 0; j < i; ++j) {
            EXPECT_FALSE(guids[i] == guids[j]);
            // For every distinct pair, exactly one of the two orders holds.
            EXPECT_NE(guids[i] < guids[j], guids[j] < guids[i]);
        }
    }
}

TEST(IndexMapTest, ReservesTheLowestFreeIndex)
{
    util::IndexMap map(3);
    EXPECT_FALSE(map.isFull());
    EXPECT_EQ(0u, map.reserveIndex());
    EXPECT_EQ(1u, map.reserveIndex());
    EXPECT_EQ(2u, map.reserveIndex());
    EXPECT_TRUE(map.isFull());
    // Freeing 1 makes it the lowest free index, so the next reserve hands it back.
    map.releaseIndex(1);
    EXPECT_FALSE(map.isFull());
    EXPECT_EQ(1u, map.reserveIndex());
    EXPECT_TRUE(map.isFull());
    EXPECT_DEATH(map.reserveIndex(), "Assertion failed: \\(m_n < m_size\\)");
}

TEST(IndexMapTest, SizeZeroIsFull)
{
    util::IndexMap map(0);
    EXPECT_TRUE(map.isFull());
    EXPECT_DEATH(map.reserveIndex(), "Assertion failed: \\(m_n < m_size\\)");
    // With size 0, every index is out of range.
    EXPECT_DEATH(map.releaseIndex(0), "Assertion failed: \\(index < m_size\\)");
}

TEST(IndexMapTest, SpansBytesOfTheBitmap)
{
    for (unsigned int size : {7u, 8u, 9u, 16u, 17u, 100u}) {
        util::IndexMap map(size);
        for (unsigned int i = 0; i < size; ++i) {
            EXPECT_EQ(i, map.reserveIndex()) << size;
        }
        EXPECT_TRUE(map.isFull()) << size;
        map.releaseIndex(size - 1);
        map.releaseIndex(size / 2);
        // With size 9, freeing 8 and 4 makes the next two reserves return 4 and then 8, lowest
        // first.
        EXPECT_EQ(size / 2, map.reserveIndex()) << size;
        EXPECT_EQ(size - 1, map.reserveIndex()) << size;
        EXPECT_TRUE(map.isFull());
    }
}

TEST(IndexMapTest, CopiesAreIndependent)
{
    util::IndexMap map(10);
    map.reserveIndex();
    map.reserveIndex();
    util::IndexMap copy(map);
    map.releaseIndex(0);
    // The copy kept 0 and 1 as reserved, despite the release on map, so it hands out 2.
    EXPECT_EQ(2u, copy.reserveIndex());
    util::IndexMap assigned(2);
    assigned = copy;
    copy.releaseIndex(1);
    // Assignment replaced the size-2 map with copy's state (0–2 reserved, size 10), and copy's
    // later release does not reach it.
    EXPECT_EQ(3u, assigned.reserveIndex());
    util::IndexMap& self = assigned;
    assigned = self;
    // Self-assignment keeps the reserved bits, so the next index is 4.
    EXPECT_EQ(4u, assigned.reserveIndex());
    EXPECT_EQ(0u, map.reserveIndex());
}

TEST(IndexMapTest, ReleasingWhatIsNotReservedIsAContractViolation)
{
    util::IndexMap map(3);
    map.reserveIndex();
    // Index 1 is in range but not reserved, so the bit check asserts.
    EXPECT_DEATH(map.releaseIndex(1), "Assertion failed: \\(0 != \\(m_map\\[byteIndex\\] & mask\\)\\)");
    EXPECT_DEATH(map.releaseIndex(3), "Assertion failed: \\(index < m_size\\)");
    // The invalid index has all 32 bits set.
    EXPECT_EQ(0xFFFFFFFFu, util::INVALID_INDEX);
}

TEST(StopwatchTest, MeasuresElapsedSeconds)
{
    util::Stopwatch stopwatch;
    stopwatch.mark();
    const float soon = stopwatch.getTimeSinceMark();
    EXPECT_GE(soon, 0.0f);
    EXPECT_LT(soon, 0.5f);
    std::this_thread::sleep_for(std::chrono::milliseconds(30));
    const float later = stopwatch.getTimeSinceMark();
    // The sleep is 30 ms, and 0.029 s leaves room for timer rounding.
    EXPECT_GE(later, 0.029f);
    EXPECT_LT(later, 5.0f);
    stopwatch.mark();
    // A new mark restarts the measurement, so the reading falls below the earlier one.
    EXPECT_LT(stopwatch.getTimeSinceMark(), later);
}

TEST(StopwatchTest, TimeBeforeAMarkIsAContractViolation)
{
    util::Stopwatch stopwatch;
    // Reading the time before any mark asserts.
    EXPECT_DEATH(stopwatch.getTimeSinceMark(), "Assertion failed: \\(m_data->marked\\)");
}

}
