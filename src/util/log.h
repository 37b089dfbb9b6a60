#ifndef UTIL_LOG_H
#define UTIL_LOG_H

#include <sstream>

namespace util {

enum LogLevel {
    LOG_LEVEL_ERROR = 0,
    LOG_LEVEL_WARNING = 1,
    LOG_LEVEL_INFO = 2,
    LOG_LEVEL_DEBUG = 3,
    LOG_LEVEL_DEBUG1 = 4,
    LOG_LEVEL_DEBUG2 = 5,
    LOG_LEVEL_DEBUG3 = 6,
    LOG_LEVEL_DEBUG4 = 7,
    LOG_LEVEL__count = 8
};

// One diagnostic line on the standard error stream, written with one write
// when the object goes out of scope. Build a message only when the reporting
// level admits it: use UTIL_LOG, which tests the level before a Log exists.
class Log {
public:
    explicit Log(LogLevel level = LOG_LEVEL_INFO);
    Log(const Log&) = delete;
    Log& operator=(const Log&) = delete;
    ~Log();

    std::ostream& getOutputStream();

    static LogLevel getReportingLevel() { return m_reportingLevel; }
    static void setReportingLevel(LogLevel level = LOG_LEVEL_INFO);

private:
    std::ostringstream m_stream;
    LogLevel m_level;
    const char* m_levelName;

    static LogLevel m_reportingLevel;
};

}

// UTIL_LOG(util::LOG_LEVEL_WARNING) << "Class: message.";
#define UTIL_LOG(level)                                 \
    if (::util::Log::getReportingLevel() < (level)) {   \
    } else                                              \
        ::util::Log(level).getOutputStream()

#endif
