/*
 * Captures standard error with googletest from construction until lines() first runs. The
 * destructor calls lines(), so a capture nobody reads still ends.
 */
#include "support/logcapture.h"

#include <gtest/gtest.h>

#include <regex>
#include <sstream>

namespace qorvtest {

LogCapture::LogCapture()
    : m_capturing(true)
{
    ::testing::internal::CaptureStderr();
}

LogCapture::~LogCapture()
{
    lines();
}

std::vector<std::string> LogCapture::lines()
{
    if (m_capturing) {
        m_capturing = false;
        std::istringstream text(::testing::internal::GetCapturedStderr());
        // A line such as "- WARN 12:03:45: \tlow" becomes "WARN: low"; tabs that open the message
        // are dropped.
        const std::regex logLine("- ([A-Z]+) [0-9]{2}:[0-9]{2}:[0-9]{2}: \t*(.*)");
        std::string line;
        while (std::getline(text, line)) {
            std::smatch match;
            if (std::regex_match(line, match, logLine)) {
                m_lines.push_back(match[1].str() + ": " + match[2].str());
            } else {
                m_lines.push_back(line);
            }
        }
    }
    return m_lines;
}

}
