#ifndef TESTS_SUPPORT_VALUEARRAYS_H
#define TESTS_SUPPORT_VALUEARRAYS_H

#include <gtest/gtest.h>

#include <initializer_list>
#include <vector>

namespace qorvtest {

// An enumeration's value array read with its count (the arrays are declared
// without their length; their definitions check it).
template <typename T>
std::vector<int> values(const T* array, int count)
{
    return std::vector<int>(array, array + count);
}

// first, first + 1, ... count values.
inline std::vector<int> range(int first, int count)
{
    std::vector<int> result;
    for (int i = 0; i < count; ++i) {
        result.push_back(first + i);
    }
    return result;
}

// One enumeration's value array as read, and the count it must have.
struct ValueArray {
    const char* name;
    std::vector<int> values;
    int count;
};

// Each array holds 0 to count - 1 in enumerator order.
inline void expect_from_zero(std::initializer_list<ValueArray> arrays)
{
    for (const ValueArray& array : arrays) {
        EXPECT_EQ(range(0, array.count), array.values) << array.name;
    }
}

}

#endif
