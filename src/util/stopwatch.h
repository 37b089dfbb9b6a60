#ifndef UTIL_STOPWATCH_H
#define UTIL_STOPWATCH_H

namespace util {

struct _StopwatchData;

// Elapsed seconds since a mark, from the system's uptime clock.
class Stopwatch {
public:
    Stopwatch();
    Stopwatch(const Stopwatch&) = delete;
    Stopwatch& operator=(const Stopwatch&) = delete;
    ~Stopwatch();

    void mark();
    // Seconds since the last mark; there must have been one.
    float getTimeSinceMark() const;
    bool isMarked() const;

private:
    _StopwatchData* m_data;
};

}

#endif
