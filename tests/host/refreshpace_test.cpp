// The screen's pace at which the host lets the view refresh, on a clock
// driven by hand: at most one refresh per refresh period, and refreshes the
// host was too busy for skipped, not made up in a burst.
#include "host/refreshpace.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>

namespace {

using host::RefreshPace;
using Clock = RefreshPace::Clock;

TEST(RefreshPace, SkipsTheRefreshesTheHostWasTooBusyFor)
{
    const Clock::duration period = std::chrono::microseconds(16667);
    const Clock::time_point start = Clock::now();
    RefreshPace pace(period, start);
    // The times the host asks, in refresh periods after the start, and
    // whether a refresh is due then.
    const struct {
        double at;
        bool due;
    } asks[] = {
        {0.0, false}, {0.5, false}, {1.0, true}, {1.0, false}, {1.9, false}, {2.0, true}, {2.5, false},
        // Busy for seven periods: one refresh, none of the missed ones after
        // it, and the next a whole period later.
        {10.5, true}, {10.5, false}, {10.6, false}, {11.0, false}, {11.4, false}, {11.5, true}, {12.0, false},
        {12.5, true},
    };
    for (const auto& ask : asks) {
        const Clock::time_point now = start + std::chrono::duration_cast<Clock::duration>(ask.at * period);
        EXPECT_EQ(ask.due, pace.due(now)) << "at " << ask.at << " periods";
    }
}

}
