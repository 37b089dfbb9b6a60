#include "util/vector.h"

#include <gtest/gtest.h>

namespace {

// Under AddressSanitizer an impossible allocation is reported by the
// sanitizer itself before realloc can return null.
#if !defined(__SANITIZE_ADDRESS__)
struct Huge {
    char bytes[1 << 20];
};

TEST(VectorDeathTest, FailedAllocationReportsTheMemberText)
{
    // 2^26 elements of 1 MiB: 64 TiB, more than any address space here.
    EXPECT_DEATH(
        {
            util::Vector<Huge> v;
            v.resize(1u << 26);
            // Seen from outside, so that the optimiser cannot drop the
            // allocation (and with it the check) as unused.
            Huge* volatile seen = v.m_data;
            (void)seen;
        },
        "Assertion failed: \\(0 != m_data \\|\\| size == 0\\), function resize");
}
#endif

TEST(Vector, GrowsByOneAndKeepsValuesAcrossMoves)
{
    util::Vector<double> v;
    for (int i = 0; i < 100; ++i) {
        v.append(i * 0.5);
        ASSERT_EQ(static_cast<unsigned int>(i + 1), v.m_size);
    }
    for (unsigned int i = 0; i < 100; ++i) {
        EXPECT_EQ(i * 0.5, v[i]);
    }
    const double outside = v[99];
    v.append(outside);
    EXPECT_EQ(49.5, v[100]);
}

}
