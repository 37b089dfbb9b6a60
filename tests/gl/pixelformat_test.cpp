#include "ui/pixelformat.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

using ui::PixelFormat;
using ui::PixelFormatAttribute;

PixelFormatAttribute word(unsigned int value)
{
    return static_cast<PixelFormatAttribute>(value);
}

std::vector<unsigned int> words(const PixelFormat& format)
{
    std::vector<unsigned int> result;
    for (unsigned int i = 0; i <= format.getCount(); ++i) {
        result.push_back(format.getAttributes()[i]);
    }
    return result;
}

// A value word may look like an attribute: the walk goes by kind.
TEST(PixelFormat, CopiesTheListByAttributeKind)
{
    const PixelFormatAttribute list[] = {ui::PIXEL_FORMAT_ATTRIBUTE_DEPTH_SIZE, word(16),
                                         ui::PIXEL_FORMAT_ATTRIBUTE_WINDOW, ui::PIXEL_FORMAT_ATTRIBUTE_ALPHA_SIZE,
                                         word(11), word(0)};
    const PixelFormat format(list);
    EXPECT_EQ(5u, format.getCount());
    EXPECT_EQ((std::vector<unsigned int>{5, 16, 11, 3, 11, 0}), words(format));
    EXPECT_NE(list, format.getAttributes());

    const PixelFormat empty(0);
    EXPECT_EQ(0u, empty.getCount());
    EXPECT_EQ(std::vector<unsigned int>{0}, words(empty));
}

// The first 0 word ends a list, also where an integer attribute's value
// should stand: the list is not read past it. Each list is allocated to its
// length, so the address sanitizer sees any read beyond.
TEST(PixelFormatDeathTest, AnIntegerAttributeWithoutItsValueIsAContractViolation)
{
    const std::vector<std::vector<unsigned int>> lists = {
        {3, 0},              // alpha size alone
        {11, 6, 4, 0},       // colour size last, after two flags
        {5, 0, 11, 3, 8, 0}, // depth size whose value would be 0
    };
    for (const std::vector<unsigned int>& list : lists) {
        const std::unique_ptr<PixelFormatAttribute[]> words(new PixelFormatAttribute[list.size()]);
        for (std::size_t i = 0; i < list.size(); ++i) {
            words[i] = word(list[i]);
        }
        EXPECT_DEATH(PixelFormat format(words.get()), "\\(iAttribute < nAttributes - 1\\), function copy")
            << list.size() << " words";
    }
}

TEST(PixelFormat, CopiesAndAssignsByValue)
{
    const PixelFormatAttribute list[] = {ui::PIXEL_FORMAT_ATTRIBUTE_COLOR_SIZE, word(24), word(0)};
    PixelFormat format(list);
    PixelFormat copy(format);
    EXPECT_EQ(words(format), words(copy));
    EXPECT_NE(format.getAttributes(), copy.getAttributes());

    PixelFormat other(0);
    other = format;
    EXPECT_EQ(words(format), words(other));
    const PixelFormatAttribute* before = format.getAttributes();
    PixelFormat& self = format;
    format = self;
    EXPECT_EQ(before, format.getAttributes());
    EXPECT_EQ((std::vector<unsigned int>{4, 24, 0}), words(format));
}

TEST(PixelFormat, GetValuesByAttributeKind)
{
    const PixelFormatAttribute list[] = {ui::PIXEL_FORMAT_ATTRIBUTE_ALPHA_SIZE,  word(8),
                                         ui::PIXEL_FORMAT_ATTRIBUTE_DOUBLE_BUFFER, ui::PIXEL_FORMAT_ATTRIBUTE_ALPHA_SIZE,
                                         word(16), word(0)};
    const PixelFormat format(list);
    struct Case {
        PixelFormatAttribute attribute;
        int expected;
    };
    // -1: nothing written.
    const Case cases[] = {
        {ui::PIXEL_FORMAT_ATTRIBUTE_ALPHA_SIZE, 8},    // the first occurrence
        {ui::PIXEL_FORMAT_ATTRIBUTE_DOUBLE_BUFFER, 1}, // the boolean, held
        {ui::PIXEL_FORMAT_ATTRIBUTE_DEPTH_SIZE, -1},   // an integer the list lacks
        {ui::PIXEL_FORMAT_ATTRIBUTE_WINDOW, -1},       // a plain flag
    };
    for (const Case& c : cases) {
        int value = -1;
        format.getValues(c.attribute, &value);
        EXPECT_EQ(c.expected, value) << "attribute " << c.attribute;
    }
    int value = -1;
    PixelFormat(0).getValues(ui::PIXEL_FORMAT_ATTRIBUTE_DOUBLE_BUFFER, &value);
    EXPECT_EQ(0, value);
}

TEST(PixelFormat, KindsOfAttributes)
{
    for (unsigned int a = 1; a <= 11; ++a) {
        const PixelFormatAttribute attribute = word(a);
        const bool integer = 3 == a || 4 == a || 5 == a || 8 == a || 9 == a || 10 == a;
        EXPECT_EQ(integer, PixelFormat::isInteger(attribute)) << a;
        EXPECT_EQ(6 == a, PixelFormat::isBoolean(attribute)) << a;
    }
}

}
