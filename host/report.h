#ifndef HOST_REPORT_H
#define HOST_REPORT_H

// What the host prints: in text a header, the readings at every interval as
// they come and at the end; in JSON one object, written at the end, with the
// progress on a terminal meanwhile.

#include "options.h"
#include "plugin.h"
#include "source.h"

#include <chrono>
#include <cstdint>
#include <vector>

namespace host {

// With --json nothing reaches standard output before the end, so on a
// terminal the standard error stream shows how far the render is, on one
// line that is rewritten in place (at most ten times a second) and cleared
// when the render ends or fails.
class Progress {
public:
    Progress(bool wanted, double rate, uint64_t frames);
    Progress(const Progress&) = delete;
    Progress& operator=(const Progress&) = delete;
    ~Progress() { clear(); }

    void update(uint64_t position);
    void clear();

private:
    const bool m_shown;
    const double m_rate;
    const uint64_t m_frames;
    bool m_written = false;
    std::chrono::steady_clock::time_point m_last;
};

// What the view did while the host ran: its refreshes, and the frames it
// drew in them.
struct ViewCounts {
    unsigned long long refreshes;
    unsigned long long frames;
};

class Report {
public:
    Report(const Options& options, const Source& source, SInt32 version);

    void begin();
    void interval(const Reading& reading, uint64_t position);
    // Writes what is left and checks that the output got all of it; `view`
    // is null without a view.
    void end(const Reading& final, uint64_t frames, const ViewCounts* view);

private:
    void writeJson(const Reading& final, uint64_t frames, const ViewCounts* view) const;

    const Options& m_options;
    const Source& m_source;
    const SInt32 m_version;
    std::vector<Reading> m_readings;
    Progress m_progress;
};

}

#endif
