// The tabbed pane's strip, the popup's box and the armed item's highlight
// drawn by the OpenGL back end and read back. Expected pixels come from the
// delegates' colours and the gradient's projection.
#include "support/glsurface.h"

#include "ui/buttonmodel.h"
#include "ui/menuitem.h"
#include "ui/popupmenu.h"
#include "ui/tabbedpane.h"

#include "util/ref.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

namespace {

using qorvtest::GlSurface;
using qorvtest::near;
using qorvtest::pixel;
using qorvtest::Rgba;
using qorvtest::unorm;

Rgba rgba(double r, double g, double b, double a)
{
    return Rgba{unorm(r), unorm(g), unorm(b), unorm(a)};
}

TEST(TabbedPanePixels, TheSelectedTabIsFilledDarkerThanTheOthers)
{
    const util::Ref<ui::TabbedPane> pane = util::adopt(new ui::TabbedPane());
    pane->add(util::adopt(new ui::Component(0)).get(), "A");
    pane->add(util::adopt(new ui::Component(0)).get(), "B");
    pane->add(util::adopt(new ui::Component(0)).get(), "C");
    pane->setSelectedIndex(1);
    pane->setBounds(0, 0, 160, 40);
    pane->setBackgroundColor(ui::Color(0.5, 0.5, 0.5, 1));
    GlSurface surface(160, 40);
    const ViewImage shown = surface.frameOf(*pane);
    // Inside each tab, clear of its outline and its centred title.
    for (int y = 2; y < 13; ++y) {
        for (int x : {3, 8}) {
            EXPECT_TRUE(near(rgba(0.5, 0.5, 0.5, 1), pixel(shown, x, y))) << "tab 0 at " << x << ", " << y;
            EXPECT_TRUE(near(rgba(0.4, 0.4, 0.4, 1), pixel(shown, 50 + x, y))) << "tab 1 at " << x << ", " << y;
            EXPECT_TRUE(near(rgba(0.5, 0.5, 0.5, 1), pixel(shown, 100 + x, y))) << "tab 2 at " << x << ", " << y;
        }
    }
    // Below the strip, where no tab component lies, and past the last tab:
    // the pane's background.
    EXPECT_TRUE(near(rgba(0.5, 0.5, 0.5, 1), pixel(shown, 20, 30)));
    EXPECT_TRUE(near(rgba(0.5, 0.5, 0.5, 1), pixel(shown, 155, 7)));
    // The title is drawn in the pane's foreground, black: the darkest pixel
    // of tab 1's middle is the text's.
    int darkest = 255;
    for (int y = 2; y < 13; ++y) {
        for (int x = 60; x < 90; ++x) {
            darkest = std::min(darkest, pixel(shown, x, y).r);
        }
    }
    EXPECT_LT(darkest, unorm(0.2));
}

TEST(PopupMenuPixels, TheBoxIsOffWhiteWithRoundedCornersAndAGreyOutline)
{
    const util::Ref<ui::PopupMenu> popup = util::adopt(new ui::PopupMenu());
    popup->setBounds(0, 0, 90, 40);
    GlSurface surface(90, 40);
    const ViewImage shown = surface.frameOf(*popup);
    const Rgba box = rgba(0.98, 0.98, 0.98, 1);
    EXPECT_TRUE(near(box, pixel(shown, 45, 20)));
    EXPECT_TRUE(near(box, pixel(shown, 5, 5)));
    EXPECT_TRUE(near(box, pixel(shown, 84, 34)));
    // The corners are arcs of radius 4: the corner pixels lie outside them.
    for (const auto& corner : {std::make_pair(0, 0), std::make_pair(89, 0), std::make_pair(0, 39),
                               std::make_pair(89, 39)}) {
        EXPECT_LT(pixel(shown, corner.first, corner.second).a, 128) << corner.first << ", " << corner.second;
    }
    // The outline runs along each edge, darker than the box.
    const auto darkest = [&shown](int x0, int y0, int x1, int y1) {
        int value = 255;
        for (int y = y0; y <= y1; ++y) {
            for (int x = x0; x <= x1; ++x) {
                value = std::min(value, pixel(shown, x, y).r);
            }
        }
        return value;
    };
    const int box8 = unorm(0.98);
    EXPECT_LT(darkest(45, 0, 45, 1), box8 - 40) << "top";
    EXPECT_LT(darkest(45, 38, 45, 39), box8 - 40) << "bottom";
    EXPECT_LT(darkest(0, 20, 1, 20), box8 - 40) << "left";
    EXPECT_LT(darkest(88, 20, 89, 20), box8 - 40) << "right";
}

// Narrower or lower than two corners, empty or of a negative size: the box
// covers the popup, clipped to it as its container paints it, or nothing.
TEST(PopupMenuPixels, PopupsSmallerThanTheirCornersArePaintedWithinTheirBounds)
{
    const int sizes[][2] = {{0, 0}, {1, 1}, {1, 21}, {21, 1}, {7, 30}, {30, 7}, {-3, 10}};
    for (const auto& size : sizes) {
        SCOPED_TRACE(std::to_string(size[0]) + " x " + std::to_string(size[1]));
        const util::Ref<ui::PopupMenu> popup = util::adopt(new ui::PopupMenu());
        popup->setBounds(0, 0, size[0], size[1]);
        GlSurface surface(40, 40);
        const ViewImage shown = surface.frameOf(*popup);
        for (int y = 0; y < 40; ++y) {
            for (int x = 0; x < 40; ++x) {
                const bool inside = x < size[0] && y < size[1];
                const int alpha = pixel(shown, x, y).a;
                if (inside) {
                    EXPECT_GT(alpha, 0) << x << ", " << y;
                } else {
                    EXPECT_EQ(0, alpha) << x << ", " << y;
                }
            }
        }
    }
}

TEST(MenuItemPixels, AnArmedItemShowsTheHighlightGradientAndNearWhiteText)
{
    const util::Ref<ui::MenuItem> item = util::adopt(new ui::MenuItem("Meters"));
    item->setBounds(0, 0, 100, 22);
    GlSurface surface(100, 22);
    const ViewImage unarmed = surface.frameOf(*item);
    EXPECT_TRUE(near(Rgba{0, 0, 0, 0}, pixel(unarmed, 5, 11))) << "nothing behind the text";

    item->getModel()->setArmed(true);
    const ViewImage armed = surface.frameOf(*item);
    // The gradient runs from y = -3 in the highlight to y = 25 in it made
    // darker twice (0.2 off each colour), over the item's whole height.
    const ui::Color top(0.37, 0.53, 0.98, 1);
    for (int y = 0; y < 22; ++y) {
        const double t = (y + 0.5 + 3) / 28;
        const Rgba expected = rgba(top.getRed() - 0.2 * t, top.getGreen() - 0.2 * t, top.getBlue() - 0.2 * t, 1);
        for (int x : {2, 15, 97}) {
            EXPECT_TRUE(near(expected, pixel(armed, x, y))) << x << ", " << y;
        }
    }
    // The text, 20 pixels in, is near-white over the blue.
    int brightest = 0;
    for (int y = 0; y < 22; ++y) {
        for (int x = 20; x < 80; ++x) {
            brightest = std::max(brightest, pixel(armed, x, y).r);
        }
    }
    EXPECT_GT(brightest, unorm(0.85));
}

}
