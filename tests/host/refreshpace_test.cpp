// The screen's pace at which the host lets the view refresh, on a clock
// driven by hand: at most one refresh per refresh period, and refreshes the
// host was too busy for skipped, not made up in a burst.
#include "host/refreshpace.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstddef>
#include <string>
#include <vector>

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

// The edges of a due refresh, each on a new pace whose first refresh falls
// due one period after the start: asked exactly then it is due, a clock tick
// before it is not; asked a whole number of periods late it is due once,
// and the next a period after the ask. Less than a whole period late, the
// refreshes keep their beat.
TEST(RefreshPace, IsDueOnTimeAndOnceWhenWholePeriodsLate)
{
    const Clock::duration period = std::chrono::microseconds(16667);
    const Clock::duration tick(1);
    const Clock::duration none(0);
    // An ask at a number of periods after the start, moved by an offset.
    struct Ask {
        long periods;
        Clock::duration offset;
        bool due;
    };
    const struct {
        const char* what;
        std::vector<Ask> asks;
    } cases[] = {
        {"exactly on time", {{1, none, true}, {1, none, false}, {2, -tick, false}, {2, none, true}}},
        {"a tick before", {{1, -tick, false}, {1, none, true}}},
        {"a tick under a period late", {{2, -tick, true}, {2, none, true}, {2, none, false}}},
        {"exactly one period late", {{2, none, true}, {2, none, false}, {3, -tick, false}, {3, none, true}}},
        {"exactly four periods late", {{5, none, true}, {5, none, false}, {6, -tick, false}, {6, none, true}}},
    };
    const Clock::time_point start = Clock::now();
    for (const auto& c : cases) {
        RefreshPace pace(period, start);
        for (std::size_t i = 0; i < c.asks.size(); ++i) {
            const Ask& ask = c.asks[i];
            EXPECT_EQ(ask.due, pace.due(start + ask.periods * period + ask.offset))
                << c.what << ", ask " << i + 1 << ": " << ask.periods << " periods "
                << (ask.offset < none ? "less a tick" : "exactly");
        }
    }
}

}
