/*
 * Pins the numeric layout of the UI enumerations. Event ids are checked as consecutive per-class
 * ranges starting at 1, and each event type array is checked to fill its class's range. Bit-flag
 * enumerations are checked as powers of two, ordinal ones as running from zero, and certain
 * enumerators are checked at fixed values. Value arrays are read through the support helpers
 * values and range.
 */
#include "ui/colormodel.h"
#include "ui/enumerations.h"

#include "support/valuearrays.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using namespace ui;
using qorvtest::range;
using qorvtest::values;

TEST(Enumerations, EventIdsFormConsecutiveRangesInClassOrder)
{
    // Pairs of first and last id per event class, listed in the order the ids must follow.
    const unsigned int ranges[][2] = {
        {ACTION_EVENT__first, ACTION_EVENT__last},   {ADJUSTMENT_EVENT__first, ADJUSTMENT_EVENT__last},
        {CHANGE_EVENT__first, CHANGE_EVENT__last},   {COMPONENT_EVENT__first, COMPONENT_EVENT__last},
        {FOCUS_EVENT__first, FOCUS_EVENT__last},     {KEY_EVENT__first, KEY_EVENT__last},
        {MOUSE_EVENT__first, MOUSE_EVENT__last},
    };
    // Ids start at 1, and each class must begin just after the previous class ends.
    unsigned int next = 1;
    for (const auto& r : ranges) {
        EXPECT_EQ(next, r[0]);
        EXPECT_LE(r[0], r[1]);
        next = r[1] + 1;
    }
    // The seven classes fill 1 through 20 with no gap, so the next free id is 21.
    EXPECT_EQ(21u, next);
    EXPECT_EQ(1u, ACTION_EVENT);
    EXPECT_EQ(3u, CHANGE_EVENT);

    // Each event type array, from its first id for count values: adjustment has only id 2,
    // component 4 to 7, focus 8 and 9, key 10 to 12, and mouse 13 to 20. These are the same
    // numbers the class ranges above imply.
    EXPECT_EQ(range(2, 1), values(ADJUSTMENT_EVENT_TYPE, ADJUSTMENT_EVENT_TYPE__count));
    EXPECT_EQ(range(4, 4), values(COMPONENT_EVENT_TYPE, COMPONENT_EVENT_TYPE__count));
    EXPECT_EQ(range(8, 2), values(FOCUS_EVENT_TYPE, FOCUS_EVENT_TYPE__count));
    EXPECT_EQ(range(10, 3), values(KEY_EVENT_TYPE, KEY_EVENT_TYPE__count));
    EXPECT_EQ(range(13, 8), values(MOUSE_EVENT_TYPE, MOUSE_EVENT_TYPE__count));
    EXPECT_EQ(18, MOUSE_EVENT_TYPE_PRESSED);
    EXPECT_EQ(20, MOUSE_EVENT_TYPE_WHEEL);
    EXPECT_EQ(12, KEY_EVENT_TYPE_TYPED);
    // The type count must equal the size of the class's id range, so each id in the range has
    // exactly one type.
    EXPECT_EQ(COMPONENT_EVENT__last - COMPONENT_EVENT__first + 1, unsigned(COMPONENT_EVENT_TYPE__count));
    EXPECT_EQ(MOUSE_EVENT__last - MOUSE_EVENT__first + 1, unsigned(MOUSE_EVENT_TYPE__count));
}

TEST(Enumerations, BitFlags)
{
    // Each modifier is a distinct single bit, so any combination can be ORed into one mask and
    // tested bit by bit.
    EXPECT_EQ((std::vector<int>{1, 2, 4, 8, 16, 32, 64}), values(EVENT_MODIFIER, EVENT_MODIFIER__count));
    // The first font style is 0 and the others are single bits, so styles combine by OR.
    EXPECT_EQ((std::vector<int>{0, 1, 2, 4}), values(FONT_STYLE, FONT_STYLE__count));
    EXPECT_EQ(7, EVENT_MODIFIER__count);
    EXPECT_EQ(4, FONT_STYLE__count);
}

TEST(Enumerations, OrderedEnumerationsRunFromZero)
{
    // Value arrays hold 0 to count - 1 in enumerator order wherever the
    // values are not ids or bits.
    qorvtest::expect_from_zero({
        {"ALIGNMENT", values(ALIGNMENT, ALIGN__count), 5},
        {"HORIZONTAL_ALIGNMENT", values(HORIZONTAL_ALIGNMENT, ALIGN_HORIZONTAL__count), 3},
        {"VERTICAL_ALIGNMENT", values(VERTICAL_ALIGNMENT, ALIGN_VERTICAL__count), 3},
        {"AXIS", values(AXIS, AXIS__count), 2},
        {"ORIENTATION", values(ORIENTATION, ORIENT__count), 2},
        {"BORDER_LAYOUT_LOCATION", values(BORDER_LAYOUT_LOCATION, BORDER_LAYOUT_LOCATION__count), 5},
        {"UI_TYPE", values(UI_TYPE, UI_TYPE__count), 15},
        {"FOCUS_TRAVERSAL_DIRECTION", values(FOCUS_TRAVERSAL_DIRECTION, FOCUS_TRAVERSAL_DIRECTION__count), 2},
        {"MOUSE_BUTTON", values(MOUSE_BUTTON, MOUSE_BUTTON__count), 4},
        {"SCROLL_TYPE", values(SCROLL_TYPE, SCROLL_TYPE__count), 2},
        {"ADJUSTMENT_TYPE", values(ADJUSTMENT_TYPE, ADJUSTMENT_TYPE__count), 5},
        {"NATIVE_PEER_TYPE", values(NATIVE_PEER_TYPE, NATIVE_PEER_TYPE__count), 3},
        {"BLEND_FACTOR", values(BLEND_FACTOR, BLEND_FACTOR__count), 4},
        {"FILE_DIALOG_MODE", values(FILE_DIALOG_MODE, FILE_DIALOG__count), 2},
        {"COLOR_MODEL_STORAGE", values(COLOR_MODEL_STORAGE, COLOR_MODEL_STORAGE__count), 7},
        {"COLOR_SPACE_TYPE", values(COLOR_SPACE_TYPE, COLOR_SPACE_TYPE__count), 5},
        {"COLOR_SPACE_GROUP", values(COLOR_SPACE_GROUP, COLOR_SPACE_GROUP__count), 25},
        {"IMAGE_UPDATE_TYPE", values(IMAGE_UPDATE_TYPE, IMAGE_UPDATE_TYPE__count), 2},
        {"BUFFERED_IMAGE_TYPE", values(BUFFERED_IMAGE_TYPE, BUFFERED_IMAGE_TYPE__count), 2},
        {"IMAGE_HINT", values(IMAGE_HINT, IMAGE_HINT__count), 4},
        {"IMAGE_STATUS", values(IMAGE_STATUS, IMAGE_STATUS__count), 3},
        {"SCROLL_DIRECTION", values(SCROLL_DIRECTION, SCROLL_DIRECTION__count), 2},
        {"SCROLL_BAR_POLICY", values(SCROLL_BAR_POLICY, SCROLL_BAR_POLICY__count), 3},
        {"SCROLL_PANE_CORNER", values(SCROLL_PANE_CORNER, SCROLL_PANE_CORNER__count), 4},
        {"TAB_LAYOUT", values(TAB_LAYOUT, TAB_LAYOUT__count), 2},
        {"TAB_PLACEMENT", values(TAB_PLACEMENT, TAB_PLACEMENT__count), 4},
    });
}

TEST(Enumerations, ValuesThatOtherPartsNameExplicitly)
{
    // Enumerators checked by exact value; reordering their enumerations would change these values
    // even if the counts stayed the same.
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
    // One entry per storage kind, in enumerator order, indexed by storage value.
    EXPECT_EQ((std::vector<int>{1, 4, 4, 2, 1, 4, 2}), values(COLOR_MODEL_STORAGE_SIZE, COLOR_MODEL_STORAGE__count));
}

}
