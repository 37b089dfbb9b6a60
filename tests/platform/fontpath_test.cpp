#include "fontpath/fontpath.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

namespace {

std::string take(char* heap)
{
    std::string result = heap ? heap : "<null>";
    free(heap);
    return result;
}

std::string base_name(const std::string& path)
{
    const std::string::size_type slash = path.rfind('/');
    return std::string::npos == slash ? path : path.substr(slash + 1);
}

// Relies on the fonts that scripts/packages installs (DejaVu, Bitstream Vera,
// Liberation 2) and on the metric aliases that fontconfig ships.
TEST(FontPath, InstalledFamiliesAndTheirMetricAliases)
{
    struct Case {
        const char* family;
        const char* file;
    } cases[] = {
        {"DejaVu Sans", "DejaVuSans.ttf"},
        {"dejavu sans", "DejaVuSans.ttf"},
        {"Bitstream Vera Sans", "Vera.ttf"},
        {"Bitstream Vera Serif", "VeraSe.ttf"},
        {"Liberation Mono", "LiberationMono-Regular.ttf"},
        {"Arial", "LiberationSans-Regular.ttf"},
        {"Times New Roman", "LiberationSerif-Regular.ttf"},
        {"Courier New", "LiberationMono-Regular.ttf"},
        {"NoSuchFamily Qorv", "<null>"},
        {"sans-serif", "<null>"},
        {"Verdana", "<null>"},
        {"", "<null>"},
    };
    for (const Case& c : cases) {
        const std::string path = take(platform::copy_font_file_path(c.family));
        EXPECT_EQ(c.file, base_name(path)) << c.family;
        if ("<null>" != path) {
            EXPECT_EQ('/', path[0]) << path;
        }
    }
    EXPECT_EQ(nullptr, platform::copy_font_file_path(0));
}

// A description may name a family on every label: the process loads its
// font configuration once and searches it once per family, found or not.
// The families are this test's own, asked nowhere else in the process.
TEST(FontPath, TheConfigurationIsLoadedOnceAndEachFamilySearchedOnce)
{
    const unsigned int searches = platform::FontPathTesting::getSearchCount();
    for (int round = 0; round < 3; ++round) {
        EXPECT_EQ("DejaVuSerif.ttf", base_name(take(platform::copy_font_file_path("DejaVu Serif")))) << round;
        EXPECT_EQ("<null>", take(platform::copy_font_file_path("NoSuchFamily Once Qorv"))) << round;
    }
    EXPECT_EQ(searches + 2, platform::FontPathTesting::getSearchCount());
    EXPECT_EQ(1u, platform::FontPathTesting::getConfigurationLoadCount());
}

// The font cache asks from the main thread and the display-refresh thread.
TEST(FontPathThreads, ConcurrentLookUpsAgreeAndSearchEachFamilyOnce)
{
    const char* const families[] = {"Liberation Serif", "NoSuchFamily Threads Qorv", "Bitstream Vera Sans Mono"};
    const char* const files[] = {"LiberationSerif-Regular.ttf", "<null>", "VeraMono.ttf"};
    const unsigned int searches = platform::FontPathTesting::getSearchCount();
    std::vector<std::vector<std::string>> answers(4);
    std::vector<std::thread> threads;
    for (std::vector<std::string>& answer : answers) {
        threads.emplace_back([&families, &answer] {
            for (int round = 0; round < 20; ++round) {
                for (const char* family : families) {
                    answer.push_back(base_name(take(platform::copy_font_file_path(family))));
                }
            }
        });
    }
    for (std::thread& thread : threads) {
        thread.join();
    }
    for (const std::vector<std::string>& answer : answers) {
        ASSERT_EQ(60u, answer.size());
        for (size_t i = 0; i < answer.size(); ++i) {
            EXPECT_EQ(files[i % 3], answer[i]) << families[i % 3];
        }
    }
    EXPECT_EQ(searches + 3, platform::FontPathTesting::getSearchCount());
}

}
