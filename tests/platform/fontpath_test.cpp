#include "fontpath/fontpath.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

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

}
