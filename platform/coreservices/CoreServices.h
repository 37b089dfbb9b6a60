#ifndef PLATFORM_CORESERVICES_CORESERVICES_H
#define PLATFORM_CORESERVICES_CORESERVICES_H

// Uptime clock of the host's core services: the time since boot as an opaque
// 64-bit absolute time, and its conversion to a duration. Here the absolute
// time counts nanoseconds of the monotonic clock.

#include <stdint.h>

typedef uint64_t AbsoluteTime;

// Positive values count milliseconds, negative values microseconds.
typedef int32_t Duration;

enum {
    durationImmediate = 0,
    durationForever = 0x7FFFFFFF
};

AbsoluteTime UpTime(void);

// The time from `right` to `left`: in microseconds (as a negative value) while
// that fits a Duration, else in milliseconds, durationForever at most. A
// `left` not after `right` gives durationImmediate.
Duration AbsoluteDeltaToDuration(AbsoluteTime left, AbsoluteTime right);

#endif
