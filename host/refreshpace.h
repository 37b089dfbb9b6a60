#ifndef HOST_REFRESHPACE_H
#define HOST_REFRESHPACE_H

// The screen's pace in wall-clock time, at which the render loop lets the
// view refresh (render.h): a refresh falls due a refresh period after the one
// before. Refreshes missed while the host was busy are skipped, as a display
// skips them, never made up in a burst: after a busy stretch one refresh is
// due, and the next a whole period later. The caller reads the clock, so
// that the pace can be driven by hand.

#include <chrono>

namespace host {

class RefreshPace {
public:
    using Clock = std::chrono::steady_clock;

    RefreshPace(Clock::duration period, Clock::time_point start)
        : m_period(period)
        , m_next(start + period)
    {
    }

    // True when a refresh is due at `now`, which it then takes.
    bool due(Clock::time_point now)
    {
        if (now < m_next) {
            return false;
        }
        m_next += m_period;
        if (m_next <= now) {
            m_next = now + m_period;
        }
        return true;
    }

private:
    const Clock::duration m_period;
    Clock::time_point m_next;
};

}

#endif
