/*
 * Builds one log line in a string stream, prefixed with the level name and local time. The line
 * goes to stderr in one fputs when the Log is destroyed, and the reporting level is a shared
 * static.
 */
#include "util/log.h"

#include "util/assert.h"

#include <cstdio>
#include <ctime>
#include <string>

namespace util {

LogLevel Log::m_reportingLevel = LOG_LEVEL_INFO;

namespace {

const char* level_name(LogLevel level)
{
    switch (level) {
    case LOG_LEVEL_ERROR:
        return "ERROR";
    case LOG_LEVEL_WARNING:
        return "WARNING";
    case LOG_LEVEL_INFO:
        return "INFO";
    case LOG_LEVEL_DEBUG:
    case LOG_LEVEL_DEBUG1:
    case LOG_LEVEL_DEBUG2:
    case LOG_LEVEL_DEBUG3:
    case LOG_LEVEL_DEBUG4:
        return "DEBUG";
    default:
        UTIL_ASSERT(0);
    }
}

}

Log::Log(LogLevel level)
    : m_level(level)
    , m_levelName(level_name(level))
{
}

Log::~Log()
{
    m_stream << '\n';
    const std::string line = m_stream.str();
    fputs(line.c_str(), stderr);
    fflush(stderr);
}

std::ostream& Log::getOutputStream()
{
    // localtime_r: lines come from the main and the display-refresh thread.
    char buffer[32] = "";
    const time_t now = time(0);
    struct tm local;
    // If localtime_r fails, the time part stays empty.
    if (localtime_r(&now, &local)) {
        strftime(buffer, sizeof buffer, "%H:%M:%S", &local);
    }
    // Each call adds the prefix again; UTIL_LOG calls it once per Log.
    m_stream << "- " << m_levelName << " " << buffer << ": ";
    // Indents debug levels by their depth: DEBUG gets no tab and DEBUG2 (5) gets two, while lower
    // levels get none.
    for (int i = LOG_LEVEL_DEBUG; i < m_level; ++i) {
        m_stream << '\t';
    }
    return m_stream;
}

void Log::setReportingLevel(LogLevel level)
{
    UTIL_ASSERT(0 <= level && level < LOG_LEVEL__count);
    m_reportingLevel = level;
}

}
