/*
 * Writes from four threads at once through UTIL_LOG. Every captured line must match the full
 * pattern, each thread's line numbers must arrive in order, and all 1200 lines must be present.
 */
#include "util/log.h"

#include <gtest/gtest.h>

#include <regex>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace {

// Lines come from the main and the display-refresh thread: each must arrive
// whole, with its own time stamp.
TEST(LogThreads, LinesFromSeveralThreadsDoNotInterleave)
{
    const int threads = 4;
    const int lines = 300;
    testing::internal::CaptureStderr();
    std::vector<std::thread> writers;
    for (int t = 0; t < threads; ++t) {
        writers.emplace_back([t] {
            for (int i = 0; i < lines; ++i) {
                UTIL_LOG(util::LOG_LEVEL_WARNING) << "writer " << t << " line " << i << " "
                                                  << std::string(100, static_cast<char>('a' + t));
            }
        });
    }
    for (std::thread& writer : writers) {
        writer.join();
    }
    const std::string out = testing::internal::GetCapturedStderr();
    // The backreference \3{99} demands 99 more copies of the first letter, so a line with another
    // thread's text spliced into it fails to match.
    const std::regex line("- WARNING [0-9]{2}:[0-9]{2}:[0-9]{2}: writer ([0-9]) line ([0-9]+) ([a-z])\\3{99}");
    std::istringstream in(out);
    std::string text;
    std::vector<int> next(threads, 0);
    int count = 0;
    while (std::getline(in, text)) {
        std::smatch match;
        ASSERT_TRUE(std::regex_match(text, match, line)) << text;
        const int t = std::stoi(match[1]);
        EXPECT_EQ(next[t], std::stoi(match[2])) << "each thread's lines keep their order";
        EXPECT_EQ('a' + t, match[3].str()[0]);
        ++next[t];
        ++count;
    }
    // 4 threads times 300 lines gives 1200 whole lines.
    EXPECT_EQ(threads * lines, count);
}

}
