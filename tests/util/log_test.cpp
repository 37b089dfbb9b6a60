/*
 * Tests the UTIL_LOG line format for each level, that a message below the reporting level is never
 * evaluated, what an unused Log writes, and the assertion on an unknown level, all through
 * captured stderr.
 */
#include "util/log.h"

#include <gtest/gtest.h>

#include <regex>
#include <string>

namespace {

class LogTest : public ::testing::Test {
protected:
    // Restores the reporting level after each test so that a changed level does not leak into
    // later tests.
    void TearDown() override { util::Log::setReportingLevel(util::LOG_LEVEL_INFO); }
};

TEST_F(LogTest, LineFormatPerLevel)
{
    // Each line reads "- LEVEL hh:mm:ss: message", since the parentheses are regex groups and not
    // literal. Every debug level prints as DEBUG, with DEBUG1, DEBUG3 and DEBUG4 indenting the
    // message by one, three and four tabs.
    struct Case {
        util::LogLevel level;
        const char* expected;
    } cases[] = {
        {util::LOG_LEVEL_ERROR, "- ERROR ([0-9]{2}:[0-9]{2}:[0-9]{2}): boom 42\n"},
        {util::LOG_LEVEL_WARNING, "- WARNING ([0-9]{2}:[0-9]{2}:[0-9]{2}): boom 42\n"},
        {util::LOG_LEVEL_INFO, "- INFO ([0-9]{2}:[0-9]{2}:[0-9]{2}): boom 42\n"},
        {util::LOG_LEVEL_DEBUG, "- DEBUG ([0-9]{2}:[0-9]{2}:[0-9]{2}): boom 42\n"},
        {util::LOG_LEVEL_DEBUG1, "- DEBUG ([0-9]{2}:[0-9]{2}:[0-9]{2}): \tboom 42\n"},
        {util::LOG_LEVEL_DEBUG3, "- DEBUG ([0-9]{2}:[0-9]{2}:[0-9]{2}): \t\t\tboom 42\n"},
        {util::LOG_LEVEL_DEBUG4, "- DEBUG ([0-9]{2}:[0-9]{2}:[0-9]{2}): \t\t\t\tboom 42\n"},
    };
    util::Log::setReportingLevel(util::LOG_LEVEL_DEBUG4);
    for (const Case& c : cases) {
        testing::internal::CaptureStderr();
        UTIL_LOG(c.level) << "boom " << 42;
        const std::string line = testing::internal::GetCapturedStderr();
        EXPECT_TRUE(std::regex_match(line, std::regex(c.expected))) << line;
    }
}

int g_built = 0;
const char* built()
{
    ++g_built;
    return "x";
}

TEST_F(LogTest, MessageIsBuiltOnlyWhenAdmitted)
{
    g_built = 0;
    testing::internal::CaptureStderr();
    UTIL_LOG(util::LOG_LEVEL_DEBUG1) << built();
    UTIL_LOG(util::LOG_LEVEL_WARNING) << built();
    const std::string out = testing::internal::GetCapturedStderr();
    // At the default INFO level the DEBUG1 line never evaluates built(), so only the WARNING line
    // counts.
    EXPECT_EQ(1, g_built);
    EXPECT_NE(std::string::npos, out.find("- WARNING "));
    EXPECT_EQ(std::string::npos, out.find("DEBUG"));
    EXPECT_EQ(util::LOG_LEVEL_INFO, util::Log::getReportingLevel());
}

TEST_F(LogTest, UnusedStreamWritesALineBreak)
{
    testing::internal::CaptureStderr();
    { util::Log log(util::LOG_LEVEL_WARNING); }
    // A Log given nothing to print writes only the line break, with no prefix.
    EXPECT_EQ("\n", testing::internal::GetCapturedStderr());
}

TEST_F(LogTest, BadLevelIsAContractViolation)
{
    EXPECT_DEATH(util::Log log(static_cast<util::LogLevel>(8)), "Assertion failed: \\(0\\), function level_name");
}

}
