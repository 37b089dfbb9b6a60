#ifndef BENCH_MEDIANS_H
#define BENCH_MEDIANS_H

// What the benchmark programs share: their cases are repeated in a random
// interleaved order and reported as medians, so that a machine whose speed
// drifts (other work, clock changes) slows every case alike instead of one
// of them; each program's summary reads the medians kept here.

#include <benchmark/benchmark.h>

#include <initializer_list>
#include <map>
#include <string>
#include <vector>

namespace qorvbench {

// Starts Google Benchmark with 9 interleaved repetitions, aggregates only,
// and the program's own defaults; the caller's flags come last and win.
// False (after saying so) if a flag was not understood.
inline bool initialize(int argc, char** argv, std::initializer_list<const char*> defaults = {})
{
    std::vector<std::string> flags = {"--benchmark_repetitions=9", "--benchmark_enable_random_interleaving=true",
                                      "--benchmark_display_aggregates_only=true"};
    flags.insert(flags.end(), defaults.begin(), defaults.end());
    std::vector<char*> arguments(argv, argv + 1);
    for (std::string& flag : flags) {
        arguments.push_back(&flag[0]);
    }
    arguments.insert(arguments.end(), argv + 1, argv + argc);
    int count = static_cast<int>(arguments.size());
    arguments.push_back(nullptr);
    benchmark::Initialize(&count, arguments.data());
    return !benchmark::ReportUnrecognizedArguments(count, arguments.data());
}

// The console report, keeping each case's median (or its single run when
// there are no repetitions) by name.
class MedianReporter : public benchmark::ConsoleReporter {
public:
    struct Median {
        // Real time per iteration, in the case's unit.
        double time;
        // Zero for a case that counts no items.
        double itemsPerSecond;
    };

    void ReportRuns(const std::vector<Run>& runs) override
    {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs) {
            if (run.error_occurred || (run.run_type == Run::RT_Aggregate && run.aggregate_name != "median")) {
                continue;
            }
            const auto items = run.counters.find("items_per_second");
            m_medians[run.run_name.str()] =
                Median{run.GetAdjustedRealTime(), items != run.counters.end() ? items->second.value : 0.0};
        }
    }

    const std::map<std::string, Median>& medians() const { return m_medians; }

    // The case's median, or null if it did not run.
    const Median* find(const std::string& name) const
    {
        const auto found = m_medians.find(name);
        return found != m_medians.end() ? &found->second : nullptr;
    }

private:
    std::map<std::string, Median> m_medians;
};

}

#endif
