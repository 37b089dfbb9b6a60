/*
 * Reads uptime as nanoseconds of CLOCK_MONOTONIC and converts the difference of two such times
 * into a Duration.
 */
#include "coreservices/CoreServices.h"

#include <time.h>

AbsoluteTime UpTime(void)
{
    struct timespec now;
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<AbsoluteTime>(now.tv_sec) * 1000000000u
           + static_cast<AbsoluteTime>(now.tv_nsec);
}

Duration AbsoluteDeltaToDuration(AbsoluteTime left, AbsoluteTime right)
{
    if (left <= right) {
        return durationImmediate;
    }
    const uint64_t nanoseconds = left - right;
    const uint64_t microseconds = nanoseconds / 1000u;
    // 0x7FFFFFFF microseconds is about 2147 s. A difference of 3000 s (3e12 ns) exceeds it, so
    // 3000000 ms is returned instead.
    if (microseconds <= 0x7FFFFFFFu) {
        return -static_cast<Duration>(microseconds);
    }
    const uint64_t milliseconds = nanoseconds / 1000000u;
    if (milliseconds >= static_cast<uint64_t>(durationForever)) {
        return durationForever;
    }
    return static_cast<Duration>(milliseconds);
}
