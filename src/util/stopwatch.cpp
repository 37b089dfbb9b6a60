/*
 * Measures elapsed time from a mark: mark stores the uptime clock in a separately allocated
 * record, and getTimeSinceMark converts the delta from that mark into seconds.
 */
#include "util/stopwatch.h"

#include "util/assert.h"

#include "coreservices/CoreServices.h"

namespace util {

struct _StopwatchData {
    AbsoluteTime markTime;
    bool marked;
};

Stopwatch::Stopwatch()
    : m_data(new _StopwatchData())
{
    m_data->markTime = 0;
    m_data->marked = false;
}

Stopwatch::~Stopwatch()
{
    delete m_data;
}

void Stopwatch::mark()
{
    m_data->markTime = UpTime();
    m_data->marked = true;
}

float Stopwatch::getTimeSinceMark() const
{
    UTIL_ASSERT(m_data->marked);
    const Duration duration = AbsoluteDeltaToDuration(UpTime(), m_data->markTime);
    // Positive durations count milliseconds, negative ones microseconds.
    const double seconds = duration > 0 ? duration / 1000.0 : duration / -1000000.0;
    // Example: a duration of 1500 gives 1.5 seconds, and one of -2500000 gives 2.5 seconds.
    return static_cast<float>(seconds);
}

bool Stopwatch::isMarked() const
{
    return m_data->marked;
}

}
