// Labels, buttons, check boxes and dials drawn by the OpenGL back end and
// read back. Each widget is painted as its parent would paint it: clipped to
// its bounds, in its own font.
#include "support/glsurface.h"

#include "ui/bufferedimage.h"
#include "ui/button.h"
#include "ui/checkbox.h"
#include "ui/dial.h"
#include "ui/imageicon.h"
#include "ui/label.h"
#include "util/ref.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

using qorvtest::GlSurface;
using qorvtest::near;
using qorvtest::pixel;
using qorvtest::Rgba;
using qorvtest::unorm;

Rgba grey(double level)
{
    return {unorm(level), unorm(level), unorm(level), 255};
}

// With the default alignments the text sits flush with the right edge,
// centred down the label, and nothing is drawn outside its rectangle.
TEST(WidgetPixels, LabelTextLiesInItsRectangleAtTheRightEdge)
{
    const util::Ref<ui::Label> label = util::adopt(new ui::Label("Meters"));
    label->setBounds(0, 0, 100, 30);
    label->setBackgroundColor(ui::Color(0.0f, 0.0f, 0.0f, 0.0f));
    label->setForegroundColor(ui::Color(0.0f, 1.0f, 0.0f, 1.0f));
    const ui::Rectangle text = label->getFont().getStringBounds("Meters");
    ASSERT_EQ(40, text.getWidth());
    ASSERT_EQ(14, text.getHeight());

    GlSurface surface(100, 30);
    const ViewImage shown = surface.frameOf(*label);
    int lit = 0;
    int outside = 0;
    int offColour = 0;
    int rightmost = 0;
    for (int y = 0; y < shown.height; ++y) {
        for (int x = 0; x < shown.width; ++x) {
            const Rgba p = pixel(shown, x, y);
            if (0 == p.a) {
                continue;
            }
            ++lit;
            outside += x < 60 || y < 8 || y >= 22;
            offColour += 0 != p.r || 0 != p.b;
            rightmost = std::max(rightmost, x);
        }
    }
    EXPECT_GT(lit, 40);
    EXPECT_EQ(0, outside) << "the text rectangle is 60, 8 to 100, 22";
    EXPECT_EQ(0, offColour);
    EXPECT_LE(96, rightmost) << "flush right";
}

// The background runs from the colour under the border to that colour two
// steps darker at its bottom, exactly as GL interpolates it at pixel centres.
TEST(WidgetPixels, PushButtonGradientDarkensRowByRowInsideItsBorder)
{
    const util::Ref<ui::Button> button = util::adopt(new ui::Button(nullptr));
    button->setBounds(0, 0, 60, 24);
    button->setBackgroundColor(ui::Color(0.7f, 0.7f, 0.7f, 1.0f));

    GlSurface surface(60, 24);
    const ViewImage shown = surface.frameOf(*button);
    for (int y = 1; y < 23; ++y) {
        const double t = (y + 0.5 - 1) / 22;
        for (int x : {1, 30, 58}) {
            EXPECT_TRUE(near(grey(0.7 + (0.5 - 0.7) * t), pixel(shown, x, y))) << x << ", " << y;
        }
    }
    // The border's outline, in the foreground colour (black) smoothed to
    // half coverage, darkens the edge below it to half.
    for (const Rgba& edge : {pixel(shown, 30, 0), pixel(shown, 0, 12), pixel(shown, 59, 12), pixel(shown, 30, 23)}) {
        EXPECT_GE(unorm(0.7 / 2), edge.r);
    }
}

// The check mark: two strokes 2 pixels wide in the outline's colour across
// the box's gradient.
TEST(WidgetPixels, CheckMarkCrossesTheBoxWhenSelected)
{
    const util::Ref<ui::CheckBox> box = util::adopt(new ui::CheckBox(nullptr));
    box->setBounds(0, 0, 20, 16);
    GlSurface surface(20, 16);
    const ViewImage clear = surface.frameOf(*box);
    box->setSelected(true);
    const ViewImage checked = surface.frameOf(*box);
    // On each stroke, away from the outline and the corner where they meet.
    const int marked[][2] = {{5, 6}, {6, 7}, {9, 6}, {10, 5}, {11, 4}};
    for (const auto& at : marked) {
        const Rgba before = pixel(clear, at[0], at[1]);
        const Rgba after = pixel(checked, at[0], at[1]);
        EXPECT_LT(140, before.g) << "the box's gradient at " << at[0] << ", " << at[1];
        EXPECT_GT(60, after.g) << "the mark at " << at[0] << ", " << at[1];
    }
    // Elsewhere in the box: the selected box's lighter gradient, 0.8 down to
    // 0.6 over its 14 rows.
    EXPECT_TRUE(near(grey(0.8 - 0.2 * (11.5 / 14)), pixel(checked, 3, 11)));
    EXPECT_TRUE(near(grey(0.7 - 0.2 * (11.5 / 14)), pixel(clear, 3, 11)));
}

// An opaque image of one colour.
util::Ref<ui::BufferedImage> solid(int width, int height, unsigned int r, unsigned int g, unsigned int b)
{
    util::Ref<ui::BufferedImage> image =
        util::adopt(new ui::BufferedImage(width, height, ui::BUFFERED_IMAGE_TYPE_INT_RGBA));
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            image->setPixel(x, y, r, g, b, 255u);
        }
    }
    return image;
}

TEST(WidgetPixels, DialShowsTheSelectedTicksImageAtItsTopLeft)
{
    const util::Ref<ui::Dial> dial = util::adopt(new ui::Dial());
    dial->setBounds(0, 0, 12, 12);
    dial->setBackgroundColor(ui::Color(0.0f, 0.0f, 0.0f, 0.0f));
    dial->setTickCount(2);
    dial->setIcon(0, util::adopt(new ui::ImageIcon(solid(8, 8, 255u, 0u, 0u).get())).get());
    dial->setIcon(1, util::adopt(new ui::ImageIcon(solid(6, 4, 0u, 0u, 255u).get())).get());
    GlSurface surface(12, 12);
    const ViewImage first = surface.frameOf(*dial);
    EXPECT_TRUE(near({254, 0, 0, 254}, pixel(first, 0, 0), 2));
    EXPECT_TRUE(near({254, 0, 0, 254}, pixel(first, 7, 7), 2));
    EXPECT_EQ(0, pixel(first, 8, 8).a);
    dial->setSelectedTick(1);
    const ViewImage second = surface.frameOf(*dial);
    EXPECT_TRUE(near({0, 0, 254, 254}, pixel(second, 5, 3), 2));
    EXPECT_EQ(0, pixel(second, 6, 3).a);
    EXPECT_EQ(0, pixel(second, 0, 4).a);
}

}
