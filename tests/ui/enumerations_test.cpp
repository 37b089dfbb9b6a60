#include "ui/colormodel.h"
#include "ui/enumerations.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using namespace ui;

template <typename T, std::size_t N>
std::vector<int> values(const T (&array)[N])
{
    return std::vector<int>(array, array + N);
}

std::vector<int> range(int first, int count)
{
    std::vector<int> result;
    for (int i = 0; i < count; ++i) {
        result.push_back(first + i);
    }
    return result;
}

TEST(Enumerations, EventIdsFormConsecutiveRangesInClassOrder)
{
    const unsigned int ranges[][2] = {
        {ACTION_EVENT__first, ACTION_EVENT__last},   {ADJUSTMENT_EVENT__first, ADJUSTMENT_EVENT__last},
        {CHANGE_EVENT__first, CHANGE_EVENT__last},   {COMPONENT_EVENT__first, COMPONENT_EVENT__last},
        {FOCUS_EVENT__first, FOCUS_EVENT__last},     {KEY_EVENT__first, KEY_EVENT__last},
        {MOUSE_EVENT__first, MOUSE_EVENT__last},
    };
    unsigned int next = 1;
    for (const auto& r : ranges) {
        EXPECT_EQ(next, r[0]);
        EXPECT_LE(r[0], r[1]);
        next = r[1] + 1;
    }
    EXPECT_EQ(21u, next);
    EXPECT_EQ(1u, ACTION_EVENT);
    EXPECT_EQ(3u, CHANGE_EVENT);

    EXPECT_EQ(range(2, 1), values(ADJUSTMENT_EVENT_TYPE));
    EXPECT_EQ(range(4, 4), values(COMPONENT_EVENT_TYPE));
    EXPECT_EQ(range(8, 2), values(FOCUS_EVENT_TYPE));
    EXPECT_EQ(range(10, 3), values(KEY_EVENT_TYPE));
    EXPECT_EQ(range(13, 8), values(MOUSE_EVENT_TYPE));
    EXPECT_EQ(18, MOUSE_EVENT_TYPE_PRESSED);
    EXPECT_EQ(20, MOUSE_EVENT_TYPE_WHEEL);
    EXPECT_EQ(12, KEY_EVENT_TYPE_TYPED);
    EXPECT_EQ(COMPONENT_EVENT__last - COMPONENT_EVENT__first + 1, unsigned(COMPONENT_EVENT_TYPE__count));
    EXPECT_EQ(MOUSE_EVENT__last - MOUSE_EVENT__first + 1, unsigned(MOUSE_EVENT_TYPE__count));
}

TEST(Enumerations, BitFlags)
{
    EXPECT_EQ((std::vector<int>{1, 2, 4, 8, 16, 32, 64}), values(EVENT_MODIFIER));
    EXPECT_EQ((std::vector<int>{0, 1, 2, 4}), values(FONT_STYLE));
    EXPECT_EQ(7, EVENT_MODIFIER__count);
    EXPECT_EQ(4, FONT_STYLE__count);
}

TEST(Enumerations, OrderedEnumerationsRunFromZero)
{
    // Value arrays hold 0 to count - 1 in enumerator order wherever the
    // values are not ids or bits.
    const std::vector<int> arrays[] = {
        values(ALIGNMENT),           values(HORIZONTAL_ALIGNMENT), values(VERTICAL_ALIGNMENT),
        values(AXIS),                values(ORIENTATION),          values(BORDER_LAYOUT_LOCATION),
        values(UI_TYPE),             values(FOCUS_TRAVERSAL_DIRECTION), values(MOUSE_BUTTON),
        values(SCROLL_TYPE),         values(ADJUSTMENT_TYPE),      values(NATIVE_PEER_TYPE),
        values(BLEND_FACTOR),        values(FILE_DIALOG_MODE),     values(COLOR_MODEL_STORAGE),
        values(COLOR_SPACE_TYPE),    values(COLOR_SPACE_GROUP),    values(IMAGE_UPDATE_TYPE),
        values(BUFFERED_IMAGE_TYPE), values(IMAGE_HINT),           values(IMAGE_STATUS),
        values(SCROLL_DIRECTION),    values(SCROLL_BAR_POLICY),    values(SCROLL_PANE_CORNER),
        values(TAB_LAYOUT),          values(TAB_PLACEMENT),
    };
    const int counts[] = {5, 3, 3, 2, 2, 5, 15, 2, 4, 2, 5, 3, 4, 2, 7, 5, 25, 2, 2, 4, 3, 2, 3, 4, 2, 4};
    ASSERT_EQ(sizeof(counts) / sizeof(counts[0]), sizeof(arrays) / sizeof(arrays[0]));
    for (std::size_t i = 0; i < sizeof(counts) / sizeof(counts[0]); ++i) {
        EXPECT_EQ(range(0, counts[i]), arrays[i]) << i;
    }
}

TEST(Enumerations, ValuesThatOtherPartsNameExplicitly)
{
    EXPECT_EQ(6, UI_TYPE_NONE);
    EXPECT_EQ(14, UI_TYPE_VIEWPORT);
    EXPECT_EQ(0, MOUSE_BUTTON_NONE);
    EXPECT_EQ(2, NATIVE_PEER_TYPE_NSVIEW);
    EXPECT_EQ(2, BLEND_FACTOR_SRC_ALPHA);
    EXPECT_EQ(1, BLEND_FACTOR_ONE_MINUS_SRC_ALPHA);
    EXPECT_EQ(15, COLOR_SPACE_GROUP_GENERIC15);
    EXPECT_EQ(21, COLOR_SPACE_GROUP_RGB);
    EXPECT_EQ(2, SCROLL_PANE_CORNER_BOTTOM_RIGHT);
    EXPECT_EQ(3, SCROLL_PANE_CORNER_BOTTOM_LEFT);
    EXPECT_EQ(5, COLOR_MODEL_STORAGE_UNSIGNED_INT);
    EXPECT_EQ((std::vector<int>{1, 4, 4, 2, 1, 4, 2}), values(COLOR_MODEL_STORAGE_SIZE));
}

}
