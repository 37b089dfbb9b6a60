#ifndef UI_CLAMPINT_H
#define UI_CLAMPINT_H

#include <cmath>
#include <cstdint>
#include <limits>

namespace ui {

// Arithmetic that outside input can push beyond int (the scrolling
// widgets' ranges, the layouts' sums of sizes, the geometry values' doubles,
// which scripts set freely) is done wide (64 bits or double) and brought
// back into an int with these, so that it saturates instead of overflowing.

inline int clamp_to_int(std::int64_t value)
{
    if (value < std::numeric_limits<int>::min()) {
        return std::numeric_limits<int>::min();
    }
    if (value > std::numeric_limits<int>::max()) {
        return std::numeric_limits<int>::max();
    }
    return static_cast<int>(value);
}

// Truncated toward zero; NaN gives 0.
inline int clamp_to_int(double value)
{
    if (std::isnan(value)) {
        return 0;
    }
    if (value <= static_cast<double>(std::numeric_limits<int>::min())) {
        return std::numeric_limits<int>::min();
    }
    if (value >= static_cast<double>(std::numeric_limits<int>::max())) {
        return std::numeric_limits<int>::max();
    }
    return static_cast<int>(value);
}

}

#endif
