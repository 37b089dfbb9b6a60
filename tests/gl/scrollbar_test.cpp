// The scroll bar drawn by the OpenGL back end and read back: a translucent
// red knob on the bar's background.
#include "support/glsurface.h"

#include "ui/scrollbar.h"
#include "util/ref.h"

#include <gtest/gtest.h>

namespace {

using qorvtest::GlSurface;
using qorvtest::near;
using qorvtest::pixel;
using qorvtest::Rgba;
using qorvtest::unorm;

TEST(ScrollBarPixels, TheKnobIsTranslucentRedOverTheTrack)
{
    const util::Ref<ui::ScrollBar> bar = util::adopt(new ui::ScrollBar(ui::ORIENT_HORIZONTAL, 10, 10, 0, 100));
    bar->setBounds(0, 0, 200, 12);
    GlSurface surface(200, 12);
    const ViewImage shown = surface.frame([&bar](ui::OglGraphics& g) {
        g.setClipEnabled(true);
        g.setClipBounds(0, 0, 200, 12);
        bar->paint(g);
    });
    // The track is the bar's opaque grey background; the knob, red at 0.8
    // over it, covers 20 to 40 with corners of radius 4.
    const double grey = 0.5;
    const Rgba track = {unorm(grey), unorm(grey), unorm(grey), 255};
    const Rgba knob = {unorm(0.8 + grey * 0.2), unorm(grey * 0.2), unorm(grey * 0.2), unorm(0.8 * 0.8 + 0.2)};
    for (int y = 0; y < 12; ++y) {
        for (int x : {0, 10, 19, 40, 100, 199}) {
            ASSERT_TRUE(near(track, pixel(shown, x, y))) << "track at " << x << ", " << y;
        }
    }
    for (int y = 4; y < 8; ++y) {
        for (int x = 20; x < 40; ++x) {
            ASSERT_TRUE(near(knob, pixel(shown, x, y))) << "knob at " << x << ", " << y;
        }
    }
    for (int x = 24; x < 36; ++x) {
        ASSERT_TRUE(near(knob, pixel(shown, x, 0))) << "knob top at " << x;
        ASSERT_TRUE(near(knob, pixel(shown, x, 11))) << "knob bottom at " << x;
    }
    ASSERT_FALSE(near(knob, pixel(shown, 20, 0))) << "a rounded corner";
}

}
