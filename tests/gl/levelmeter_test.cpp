// The level meter drawn by the OpenGL back end and read back. Expected pixels
// come from the blend equation: each run of the bar adds the mask, multiplied
// by the paint colour and the source alpha, to what lies below it.
#include "support/glsurface.h"

#include "ui/bufferedimage.h"
#include "ui/colormodel.h"

#include "util/ref.h"
#include "zntl/levelmeter.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

using qorvtest::GlSurface;
using qorvtest::near;
using qorvtest::pixel;
using qorvtest::Rgba;
using qorvtest::unorm;

// An opaque white image.
util::Ref<ui::BufferedImage> white_image(int width, int height)
{
    util::Ref<ui::BufferedImage> image = util::adopt(new ui::BufferedImage(width, height, ui::BUFFERED_IMAGE_TYPE_INT_RGBA));
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            image->setPixel(x, y, 255u, 255u, 255u, 255u);
        }
    }
    return image;
}

TEST(LevelMeterPixels, LitAndDimColumnsAddUpOnTheBackground)
{
    const util::Ref<ui::BufferedImage> mask = white_image(300, 20);
    // White and opaque as the mask's colour model reads them back.
    const ui::ColorModel* model = mask->getColorModel();
    const double white = model->getRed(mask->getPixel(0, 0));
    const double maskAlpha = model->getAlpha(mask->getPixel(0, 0));

    const util::Ref<zntl::LevelMeter> meter = util::adopt(new zntl::LevelMeter(mask.get()));
    const util::Ref<zntl::LevelMeterModel> levels = util::adopt(new zntl::LevelMeterModel(-48, 12, -12));
    meter->setModel(levels.get());
    meter->setHoldLevel(-6);
    meter->setBounds(0, 0, 300, 20);
    const double background = 0.2;
    meter->setBackgroundColor(ui::Color(0.2f, 0.2f, 0.2f, 1.0f));

    GlSurface surface(300, 20);
    const ViewImage shown = surface.frame([&meter](ui::OglGraphics& g) {
        // As a container paints its child.
        g.setClipEnabled(true);
        g.setClipBounds(0, 0, 300, 20);
        meter->paint(g);
    });

    // Band 0: the dim run adds (0.5, 0.7, 0.5) to the background, the lit
    // run adds (0, 1, 0) on top; each sum is clamped to 1.
    const auto add = [white, maskAlpha](double below, double paint) {
        return std::min(1.0, below + white * paint * maskAlpha);
    };
    const double dimRed = add(background, 0.5);
    const double dimGreen = add(background, 0.7);
    const double dimBlue = add(background, 0.5);
    const Rgba dim = {unorm(dimRed), unorm(dimGreen), unorm(dimBlue), 255};
    const Rgba lit = {unorm(add(dimRed, 0.0)), unorm(add(dimGreen, 1.0)), unorm(add(dimBlue, 0.0)), 255};

    struct Run {
        int from;
        int to;
        const Rgba* color;
    };
    // -12 dB lies at 150, -6 dB at 188: the hold marker covers 186 to 189.
    const Run runs[] = {{0, 150, &lit}, {150, 186, &dim}, {186, 190, &lit}, {190, 300, &dim}};
    for (const Run& run : runs) {
        for (int x = run.from; x < run.to; ++x) {
            for (int y : {0, 10, 19}) {
                ASSERT_TRUE(near(*run.color, pixel(shown, x, y))) << "at " << x << ", " << y;
            }
        }
    }
}

// The delegate leaves colour modulation as it found it: an icon drawn after a
// meter in the same frame keeps its own colours.
TEST(LevelMeterPixels, AnImageDrawnAfterTheMeterIsNotTinted)
{
    const util::Ref<ui::BufferedImage> mask = white_image(40, 10);
    const util::Ref<ui::BufferedImage> icon = white_image(4, 4);
    const ui::ColorModel* model = icon->getColorModel();
    const double white = model->getRed(icon->getPixel(0, 0));
    const double alpha = model->getAlpha(icon->getPixel(0, 0));
    const util::Ref<zntl::LevelMeter> meter = util::adopt(new zntl::LevelMeter(mask.get()));
    meter->setBounds(0, 0, 40, 10);
    meter->setTicksEnabled(true);
    const util::Ref<zntl::LevelMeterUi> ui = util::adopt(new zntl::LevelMeterUi());

    GlSurface surface(40, 14);
    const ViewImage shown = surface.frame([&](ui::OglGraphics& g) {
        g.setClipEnabled(true);
        g.setClipBounds(0, 0, 40, 10);
        ui->paint(g, *meter);
        g.setClipBounds(0, 0, 40, 14);
        g.drawImage(icon.get(), 0, 10);
    });
    // Blended over the cleared surface with the source alpha; tinted, the
    // colour channels would take the ticks' grey and come out at half.
    const Rgba untinted = {unorm(white * alpha), unorm(white * alpha), unorm(white * alpha), unorm(alpha * alpha)};
    for (int y = 10; y < 14; ++y) {
        for (int x = 0; x < 4; ++x) {
            ASSERT_TRUE(near(untinted, pixel(shown, x, y))) << "at " << x << ", " << y;
        }
    }
}

}
