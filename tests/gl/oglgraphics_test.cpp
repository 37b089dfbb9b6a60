// What the back end draws, read back from llvmpipe's rendering. Expected
// pixels come from formulas (the blend equation, the gradient's projection,
// circle geometry), never from an earlier run.
#include "support/glsurface.h"
#include "support/logcapture.h"

#include "ui/bufferedimage.h"
#include "ui/colormodel.h"
#include "ui/font.h"
#include "ui/glyphvector.h"
#include "ui/gradient.h"
#include "ui/graphicsstate.h"
#include "ui/linemetrics.h"

#include "util/ref.h"

#include <GL/gl.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>

namespace {

using qorvtest::near;
using qorvtest::pixel;
using qorvtest::Rgba;
using qorvtest::GlSurface;
using qorvtest::unorm;

// Colours given as floats in [0, 1]. CLEAR is the Rgba of an untouched pixel.
const ui::Color RED(1.0f, 0.0f, 0.0f, 1.0f);
const ui::Color WHITE(1.0f, 1.0f, 1.0f, 1.0f);
const Rgba CLEAR = {0, 0, 0, 0};

// Turns unit channels into the 0 to 255 values that pixel() returns.
Rgba rgba(double r, double g, double b, double a)
{
    return Rgba{unorm(r), unorm(g), unorm(b), unorm(a)};
}

// Pixels of the image whose channels are not all 0.
int count_lit(const ViewImage& image)
{
    int count = 0;
    for (std::size_t i = 0; i < image.rgba.size(); i += 4) {
        if (image.rgba[i] || image.rgba[i + 1] || image.rgba[i + 2] || image.rgba[i + 3]) {
            ++count;
        }
    }
    return count;
}


TEST(OglGraphics, FillsCoverExactlyTheirRectangle)
{
    GlSurface surface(40, 20);
    const ViewImage image = surface.frame([](ui::OglGraphics& g) {
        g.setColor(RED);
        g.fillRect(10, 5, 20, 8);
    });
    // 20 × 8 = 160 pixels. The corners (10, 5) and (29, 12) are inside, and the pixel just past
    // each edge is clear, with no tolerance allowed.
    EXPECT_EQ(160, count_lit(image));
    EXPECT_TRUE(near({255, 0, 0, 255}, pixel(image, 10, 5), 0));
    EXPECT_TRUE(near({255, 0, 0, 255}, pixel(image, 29, 12), 0));
    EXPECT_TRUE(near(CLEAR, pixel(image, 9, 5), 0));
    EXPECT_TRUE(near(CLEAR, pixel(image, 30, 12), 0));
    EXPECT_TRUE(near(CLEAR, pixel(image, 10, 4), 0));
    EXPECT_TRUE(near(CLEAR, pixel(image, 29, 13), 0));
}

// Gives the weight of the factors these cases use. Any other factor, ZERO among them, weighs 0.
double factor(ui::BlendFactor factor, double sourceAlpha)
{
    switch (factor) {
    case ui::BLEND_FACTOR_ONE:
        return 1.0;
    case ui::BLEND_FACTOR_ONE_MINUS_SRC_ALPHA:
        return 1.0 - sourceAlpha;
    case ui::BLEND_FACTOR_SRC_ALPHA:
        return sourceAlpha;
    default:
        return 0.0;
    }
}

// result = source x source factor + destination x destination factor, per
// channel (alpha included), clamped to [0, 1].
TEST(OglGraphics, BlendingFollowsTheBlendEquation)
{
    struct Case {
        ui::BlendFactor source;
        ui::BlendFactor destination;
        ui::Color under;
        ui::Color over;
    };
    // In the first case, at alpha 0.25, red is 1 × 0.25 + 0.2 × 0.75 = 0.4 and alpha is 0.25 ×
    // 0.25 + 1 × 0.75 = 0.8125.
    const Case cases[] = {
        {ui::BLEND_FACTOR_SRC_ALPHA, ui::BLEND_FACTOR_ONE_MINUS_SRC_ALPHA, ui::Color(0.2f, 0.4f, 0.6f, 1.0f),
         ui::Color(1.0f, 0.5f, 0.0f, 0.25f)},
        {ui::BLEND_FACTOR_SRC_ALPHA, ui::BLEND_FACTOR_ONE_MINUS_SRC_ALPHA, ui::Color(1.0f, 1.0f, 1.0f, 1.0f),
         ui::Color(0.0f, 0.0f, 0.0f, 0.5f)},
        {ui::BLEND_FACTOR_SRC_ALPHA, ui::BLEND_FACTOR_ONE_MINUS_SRC_ALPHA, ui::Color(0.0f, 0.0f, 0.0f, 0.0f),
         ui::Color(0.8f, 0.6f, 0.4f, 0.5f)},
        {ui::BLEND_FACTOR_ONE, ui::BLEND_FACTOR_ZERO, ui::Color(1.0f, 1.0f, 1.0f, 1.0f),
         ui::Color(0.1f, 0.2f, 0.3f, 0.4f)},
        {ui::BLEND_FACTOR_SRC_ALPHA, ui::BLEND_FACTOR_ONE, ui::Color(0.2f, 0.2f, 0.7f, 1.0f),
         ui::Color(0.5f, 0.5f, 0.5f, 0.5f)},
        {ui::BLEND_FACTOR_ZERO, ui::BLEND_FACTOR_ONE_MINUS_SRC_ALPHA, ui::Color(0.8f, 0.4f, 0.2f, 1.0f),
         ui::Color(0.3f, 0.3f, 0.3f, 0.75f)},
    };
    const int n = sizeof(cases) / sizeof(cases[0]);
    // One 10 × 10 square per case, side by side. Each square is read at its centre.
    GlSurface surface(10 * n, 10);
    const ViewImage image = surface.frame([&cases](ui::OglGraphics& g) {
        for (int i = 0; i < n; ++i) {
            // Opaque or transparent black: the default pair writes it as is.
            g.setBlendFactors(ui::BLEND_FACTOR_ONE, ui::BLEND_FACTOR_ZERO);
            g.setColor(cases[i].under);
            g.fillRect(10 * i, 0, 10, 10);
            g.setBlendFactors(cases[i].source, cases[i].destination);
            g.setColor(cases[i].over);
            g.fillRect(10 * i, 0, 10, 10);
        }
    });
    for (int i = 0; i < n; ++i) {
        const Case& c = cases[i];
        // Both factors are weighed by the source's alpha, the over colour's.
        const double as = c.over.getAlpha();
        const double fs = factor(c.source, as);
        const double fd = factor(c.destination, as);
        const float* s = c.over.getComponents();
        const float* d = c.under.getComponents();
        Rgba expected;
        int* channels[4] = {&expected.r, &expected.g, &expected.b, &expected.a};
        for (int k = 0; k < 4; ++k) {
            *channels[k] = unorm(std::min(1.0, s[k] * fs + d[k] * fd));
        }
        EXPECT_TRUE(near(expected, pixel(image, 10 * i + 5, 5))) << "case " << i;
    }
}

TEST(OglGraphics, ColorMaskKeepsMaskedChannelsAndResetClearsThemAll)
{
    GlSurface surface(20, 20);
    ViewImage image = surface.frame([](ui::OglGraphics& g) {
        g.setColor(ui::Color(0.2f, 0.4f, 0.6f, 1.0f));
        g.fillRect(0, 0, 20, 20);
        // Only green and alpha are written. The left half's green becomes 1, while its red and
        // blue stay at 0.2 and 0.6.
        g.setColorMask(false, true, false, true);
        g.setColor(WHITE);
        g.fillRect(0, 0, 10, 20);
    });
    EXPECT_TRUE(near(rgba(0.2, 1.0, 0.6, 1.0), pixel(image, 5, 5)));
    EXPECT_TRUE(near(rgba(0.2, 0.4, 0.6, 1.0), pixel(image, 15, 5)));
    // The mask stays set: the next frame still starts from a clear surface.
    image = surface.frame([](ui::OglGraphics&) {});
    // No pixel is lit: the clear at the start of a frame wrote every channel, although the mask
    // was still set.
    EXPECT_EQ(0, count_lit(image));
}

TEST(OglGraphics, ClipsToItsBoundsCountedFromTheTop)
{
    GlSurface surface(100, 200);
    const ViewImage image = surface.frame([](ui::OglGraphics& g) {
        // Bounds are counted from the surface's top-left corner. The red fill covers only 30 × 40
        // = 1200 pixels, from (10, 20) to (39, 59).
        g.setClipBounds(10, 20, 30, 40);
        g.setClipEnabled(true);
        g.setColor(RED);
        g.fillRect(0, 0, 100, 200);
        // Drawing coordinates: the origin moves the rectangle; the result is
        // the intersection with the bounds.
        g.setOrigin(50, 0);
        // With the origin at (50, 0), the clip is (30, 50, 100, 100) on the surface. Its
        // intersection with the bounds is (30, 50) to (39, 59), 10 × 10 pixels.
        g.clipRect(-20, 50, 100, 100);
        g.setColor(WHITE);
        g.fillRect(-50, 0, 100, 200);
    });
    // The white square lies inside the red area, so the count of lit pixels stays 1200.
    EXPECT_EQ(30 * 40, count_lit(image));
    EXPECT_TRUE(near({255, 0, 0, 255}, pixel(image, 10, 20), 0));
    EXPECT_TRUE(near({255, 0, 0, 255}, pixel(image, 39, 49), 0));
    EXPECT_TRUE(near({255, 255, 255, 255}, pixel(image, 30, 50), 0));
    EXPECT_TRUE(near({255, 255, 255, 255}, pixel(image, 39, 59), 0));
    EXPECT_TRUE(near(CLEAR, pixel(image, 9, 20), 0));
    // The bounds' bottom row is 59, so row 60 is outside.
    EXPECT_TRUE(near(CLEAR, pixel(image, 10, 60), 0));
    EXPECT_TRUE(near(CLEAR, pixel(image, 40, 30), 0));
    EXPECT_TRUE(near(CLEAR, pixel(image, 20, 19), 0));
}

// glClear obeys the scissor box: a reset with clipping on still clears all.
TEST(OglGraphics, ResetClearsTheWholeSurfaceWhateverTheClip)
{
    GlSurface surface(50, 50);
    surface.frame([](ui::OglGraphics& g) {
        g.setColor(WHITE);
        g.fillRect(0, 0, 50, 50);
        g.setClipBounds(0, 0, 10, 10);
        g.setClipEnabled(true);
    });
    // The clip from the last frame is still on, yet the new frame starts wholly clear.
    EXPECT_EQ(0, count_lit(surface.frame([](ui::OglGraphics&) {})));
    // After a resize, the whole new size is filled and then cleared. Clipping is left on again for
    // the next frame's clear.
    surface.resize(80, 60);
    const ViewImage image = surface.frame([](ui::OglGraphics& g) {
        g.setClipEnabled(false);
        g.setColor(WHITE);
        g.fillRect(0, 0, 80, 60);
        g.setClipEnabled(true);
    });
    EXPECT_EQ(80 * 60, count_lit(image));
    EXPECT_EQ(0, count_lit(surface.frame([](ui::OglGraphics&) {})));
}

// Shapes move with the origin; paint patterns are evaluated where the caller
// draws, before the origin is added.
TEST(OglGraphics, OriginMovesShapesButNotPatterns)
{
    GlSurface surface(40, 10);
    const ViewImage image = surface.frame([](ui::OglGraphics& g) {
        g.setOrigin(5, 7);
        g.setColor(RED);
        // With the origin at (5, 7), the 3 × 2 rectangle covers (5, 7) to (7, 8).
        g.fillRect(0, 0, 3, 2);
        g.setOrigin(0, 0);
        // The two translations add up to an origin of (20, 2).
        g.translate(20, 0);
        g.translate(0, 2);
        g.setPaintPattern(ui::Gradient(0, 0, ui::Color(0.0f, 0.0f, 0.0f, 1.0f), 10, 0, WHITE));
        // The gradient runs from 0 to 10 in drawing coordinates. The first pixel's centre, 0.5,
        // gives 0.05, and the last pixel's, 9.5, gives 0.95, although the pixels lie at x 20 to
        // 29.
        g.fillRect(0, 0, 10, 1);
    });
    // 6 red pixels and one row of 10 gradient pixels.
    EXPECT_EQ(6 + 10, count_lit(image));
    EXPECT_TRUE(near({255, 0, 0, 255}, pixel(image, 5, 7), 0));
    EXPECT_TRUE(near({255, 0, 0, 255}, pixel(image, 7, 8), 0));
    EXPECT_TRUE(near(rgba(0.05, 0.05, 0.05, 1.0), pixel(image, 20, 2)));
    EXPECT_TRUE(near(rgba(0.95, 0.95, 0.95, 1.0), pixel(image, 29, 2)));
}

// Colours travel with the vertices and GL interpolates them; for a linear
// gradient that is exact at every pixel centre.
TEST(OglGraphics, GradientsFollowTheirProjection)
{
    const int width = 64;
    const int height = 16;
    GlSurface surface(width, height);
    const ViewImage image = surface.frame([](ui::OglGraphics& g) {
        g.setPaintPattern(ui::Gradient(0, 0, RED, 64, 0, ui::Color(0.0f, 0.0f, 1.0f, 1.0f)));
        g.fillRect(0, 0, 64, 8);
        g.setPaintPattern(
            ui::Gradient(0, 8, ui::Color(0.0f, 0.0f, 0.0f, 1.0f), 64, 16, ui::Color(0.0f, 1.0f, 0.0f, 1.0f)));
        g.fillRect(0, 8, 64, 8);
    });
    for (int x = 0; x < width; ++x) {
        // t is a pixel centre's share of the 64 pixels. Pixel 0 gives 0.0078, mostly red.
        const double t = (x + 0.5) / 64;
        EXPECT_TRUE(near(rgba(1.0 - t, 0.0, t, 1.0), pixel(image, x, 3))) << x;
        for (int y = 8; y < height; ++y) {
            // u projects the centre, taken from (0, 8), onto the direction (64, 8) and divides by
            // its squared length. For x 31 and y 11: (31.5 × 64 + 3.5 × 8) / 4160 = 2044 / 4160,
            // about 0.49.
            const double u = ((x + 0.5) * 64 + (y + 0.5 - 8) * 8) / (64.0 * 64 + 8 * 8);
            EXPECT_TRUE(near(rgba(0.0, u, 0.0, 1.0), pixel(image, x, y))) << x << ", " << y;
        }
    }
}

TEST(OglGraphics, ImagesShowTheirTopRowAtTheTop)
{
    const util::Ref<ui::BufferedImage> held = util::adopt(new ui::BufferedImage(4, 3));
    ui::BufferedImage* image = held.get();
    // Each image row gets its own colour, so the check can tell where each row lands.
    for (int x = 0; x < 4; ++x) {
        image->setPixel(x, 2, 200u, 0u, 0u, 255u);
        image->setPixel(x, 1, 0u, 200u, 0u, 255u);
        image->setPixel(x, 0, 0u, 0u, 200u, 255u);
    }
    GlSurface surface(10, 10);
    const ViewImage shown = surface.frame([image](ui::OglGraphics& g) { g.drawImage(image, 3, 2); });
    // The 4 × 3 image lights 12 pixels, starting at (3, 2).
    EXPECT_EQ(12, count_lit(shown));
    EXPECT_TRUE(near({200, 0, 0, 255}, pixel(shown, 3, 2)));
    EXPECT_TRUE(near({0, 200, 0, 255}, pixel(shown, 6, 3)));
    EXPECT_TRUE(near({0, 0, 200, 255}, pixel(shown, 4, 4)));
}

TEST(OglGraphics, ModulationMultipliesImagesByThePaint)
{
    const util::Ref<ui::BufferedImage> image =
        util::adopt(new ui::BufferedImage(2, 2, ui::BUFFERED_IMAGE_TYPE_INT_RGBA));
    for (int i = 0; i < 4; ++i) {
        image->setPixel(i % 2, i / 2, 128u, 128u, 128u, 255u);
    }
    // What the image holds, as its colour model reads it back.
    const ui::ColorModel* model = image->getColorModel();
    // Read through the colour model, for comparison with the drawn pixels.
    const double grey = model->getRed(image->getPixel(0, 0));
    GlSurface surface(4, 2);
    const ViewImage shown = surface.frame([&image](ui::OglGraphics& g) {
        // Blending is off, so each copy writes its texels as they are.
        g.setBlendFactors(ui::BLEND_FACTOR_ONE, ui::BLEND_FACTOR_ZERO);
        g.setColor(ui::Color(1.0f, 0.5f, 0.0f, 1.0f));
        g.drawImage(image.get(), 0, 0);
        g.setColorModulateEnabled(true);
        // The second copy lies at x 2 and 3. Modulation multiplies its red by 1, its green by 0.5
        // and its blue by 0.
        g.drawImage(image.get(), 2, 0);
    });
    const double alpha = model->getAlpha(image->getPixel(0, 0));
    EXPECT_TRUE(near(rgba(grey, grey, grey, alpha), pixel(shown, 0, 0)));
    EXPECT_TRUE(near(rgba(grey, grey * 0.5, 0.0, alpha), pixel(shown, 3, 1)));
}

// Texels outside the image are transparent black, not leftover memory: a
// source rectangle beyond the image's right and bottom edge shows them.
TEST(OglGraphics, TexelsOutsideTheImageAreTransparentBlack)
{
    const util::Ref<ui::BufferedImage> image =
        util::adopt(new ui::BufferedImage(3, 3, ui::BUFFERED_IMAGE_TYPE_INT_RGBA));
    for (int i = 0; i < 9; ++i) {
        image->setPixel(i % 3, i / 3, 90u, 160u, 230u, 255u);
    }
    GlSurface surface(3, 1);
    const ViewImage shown = surface.frame([&image](ui::OglGraphics& g) {
        // The white underneath shows that a clear result can only come from the draw, which
        // replaces it with blending off.
        g.setColor(WHITE);
        g.fillRect(0, 0, 3, 1);
        g.setBlendFactors(ui::BLEND_FACTOR_ONE, ui::BLEND_FACTOR_ZERO);
        // One pixel each, sampling one texel at its centre.
        g.drawImage(image.get(), 0, 0, 1, 1, 2, 0, 3, 1);
        // A source column right of the image.
        g.drawImage(image.get(), 1, 0, 2, 1, 3, 0, 4, 1);
        // A source row below the image.
        g.drawImage(image.get(), 2, 0, 3, 1, 0, 3, 1, 4);
    });
    EXPECT_TRUE(near({90, 160, 230, 255}, pixel(shown, 0, 0)));
    EXPECT_TRUE(near(CLEAR, pixel(shown, 1, 0), 0));
    EXPECT_TRUE(near(CLEAR, pixel(shown, 2, 0), 0));
}

TEST(OglGraphics, ImagesTooLargeForATextureAreSkippedWithOneWarning)
{
    // 16385 pixels need a texture of 32768, beyond llvmpipe's 16384.
    const util::Ref<ui::BufferedImage> image = util::adopt(new ui::BufferedImage(16385, 1));
    GlSurface surface(8, 8);
    qorvtest::LogCapture log;
    const ViewImage shown = surface.frame([&image](ui::OglGraphics& g) {
        g.drawImage(image.get(), 0, 0);
        // The part-image form hits the same limit. The log holds exactly one warning for both
        // draws.
        g.drawImage(image.get(), 0, 2, 8, 3, 0, 0, 10, 1);
    });
    EXPECT_EQ(std::vector<std::string>{"WARNING: OglImageCache: an image of 16385 x 1 pixels exceeds the largest "
                                       "texture (16384 pixels a side); it is not drawn."},
              log.lines());
    EXPECT_EQ(0, count_lit(shown));
}

TEST(OglGraphics, TextLiesInsideItsGlyphBoundsInThePaintColour)
{
    const ui::Font font("SansSerif", ui::FONT_STYLE_PLAIN, 16);
    std::unique_ptr<ui::GlyphVector> glyphs(font.createGlyphVector("Hello"));
    ASSERT_NE(nullptr, glyphs);
    // The glyphs' box for a string set at (0, 0). Its y is counted upward from the baseline, which
    // is why top and bottom below subtract it from the baseline.
    const ui::Rectangle box = glyphs->getPixelBounds(ui::Point(0, 0));
    const ui::LineMetrics metrics = font.getLineMetrics();
    // drawString's y of 10 is taken as the line's top. The baseline lies the ascent plus the
    // leading below it.
    const int baseline = 10 + static_cast<int>(metrics.getAscent() + metrics.getLeading());
    const int left = 10 + box.getX();
    const int right = left + box.getWidth();
    const int top = baseline - (box.getY() + box.getHeight());
    const int bottom = baseline - box.getY();

    GlSurface surface(100, 40);
    const ViewImage shown = surface.frame([&font](ui::OglGraphics& g) {
        g.setFont(font);
        g.setColor(ui::Color(0.0f, 1.0f, 0.0f, 1.0f));
        g.drawString("Hello", 10, 10);
    });
    int lit = 0;
    int outside = 0;
    int offColour = 0;
    for (int y = 0; y < shown.height; ++y) {
        for (int x = 0; x < shown.width; ++x) {
            const Rgba p = pixel(shown, x, y);
            // Untouched pixels are all zero and do not count.
            if (0 == p.r && 0 == p.g && 0 == p.b && 0 == p.a) {
                continue;
            }
            ++lit;
            outside += x < left || x >= right || y < top || y >= bottom;
            // Text drawn in pure green may show no red or blue at any coverage.
            offColour += 0 != p.r || 0 != p.b;
        }
    }
    EXPECT_GT(lit, 40);
    EXPECT_EQ(0, outside) << "box " << left << ", " << top << " to " << right << ", " << bottom;
    EXPECT_EQ(0, offColour);
    // Solid stems reach full coverage.
    int brightest = 0;
    // Starts at byte 1 so that each step reads a pixel's green.
    for (std::size_t i = 1; i < shown.rgba.size(); i += 4) {
        brightest = std::max<int>(brightest, shown.rgba[i]);
    }
    EXPECT_GE(brightest, 250);
}

TEST(OglGraphics, DrawingTextKeepsTheState)
{
    GlSurface surface(60, 30);
    surface.withContext([&surface] {
        // Works inside the context but outside surface.frame, so the state can be read right after
        // the draw.
        ui::OglGraphics& g = surface.graphics();
        g.setFont(ui::Font("SansSerif", ui::FONT_STYLE_BOLD, 12));
        g.setBlendFactors(ui::BLEND_FACTOR_SRC_ALPHA, ui::BLEND_FACTOR_ONE);
        g.setOrigin(3, 4);
        g.setColor(ui::Color(0.5f, 0.25f, 1.0f, 1.0f));
        g.drawString("Abc", 1, 1);
        // After drawString, every setting reads back as it was set before the draw. The tracked
        // state still matches GL, and no GL error is pending.
        EXPECT_EQ(ui::BLEND_FACTOR_SRC_ALPHA, g.getSourceBlendFactor());
        EXPECT_EQ(ui::BLEND_FACTOR_ONE, g.getDestinationBlendFactor());
        EXPECT_FALSE(g.isColorModulateEnabled());
        EXPECT_EQ(3.0, g.getOrigin().x);
        EXPECT_EQ(4.0, g.getOrigin().y);
        EXPECT_TRUE(ui::Color(0.5f, 0.25f, 1.0f, 1.0f) == g.getColor());
        EXPECT_TRUE(g.isSynced());
        EXPECT_FALSE(g.hasError());
    });
}

TEST(OglGraphics, AFontThatCannotBeFoundDrawsNothing)
{
    GlSurface surface(60, 30);
    qorvtest::LogCapture log;
    // Starts non-zero, so a zero result shows that getStringBounds wrote it.
    ui::Rectangle bounds(1, 1, 1, 1);
    const ViewImage shown = surface.frame([&bounds](ui::OglGraphics& g) {
        g.setFont(ui::Font("No Such Family Anywhere", ui::FONT_STYLE_PLAIN, 12));
        g.drawString("Abc", 1, 1);
        bounds = g.getStringBounds("Abc");
    });
    EXPECT_EQ(0, count_lit(shown));
    EXPECT_EQ(ui::Rectangle(0, 0, 0, 0), bounds);
    EXPECT_EQ(std::vector<std::string>{"WARNING: Font: Failed to locate font file for 'No Such Family Anywhere'."},
              log.lines());
}

// White lines on black: the red channel is each pixel's coverage.
TEST(OglGraphics, LinesCoverTheirLengthWithAndWithoutSmoothing)
{
    struct Case {
        int x1, y1, x2, y2;
        bool smooth;
    };
    // A horizontal, a diagonal and a vertical line, each drawn with and without smoothing.
    const Case cases[] = {
        {10, 20, 60, 20, false}, {10, 20, 60, 20, true}, {10, 10, 50, 40, false}, {10, 10, 50, 40, true},
        {30, 5, 30, 45, false},  {30, 5, 30, 45, true},
    };
    GlSurface surface(70, 50);
    for (const Case& c : cases) {
        const ViewImage shown = surface.frame([&c](ui::OglGraphics& g) {
            g.setLineSmoothingEnabled(c.smooth);
            g.setColor(WHITE);
            g.drawLine(c.x1, c.y1, c.x2, c.y2);
        });
        // The diagonal from (10, 10) to (50, 40) is 50 long and takes max(40, 30) = 40 steps.
        const double length = std::hypot(c.x2 - c.x1, c.y2 - c.y1);
        const int steps = std::max(std::abs(c.x2 - c.x1), std::abs(c.y2 - c.y1));
        double coverage = 0.0;
        int lit = 0;
        int outside = 0;
        for (int y = 0; y < shown.height; ++y) {
            for (int x = 0; x < shown.width; ++x) {
                const Rgba p = pixel(shown, x, y);
                if (0 == p.r) {
                    continue;
                }
                ++lit;
                coverage += p.r / 255.0;
                // A lit pixel may lie one pixel beyond the line's box on each side, or two above
                // it.
                outside += x < std::min(c.x1, c.x2) - 1 || x > std::max(c.x1, c.x2) + 1
                           || y < std::min(c.y1, c.y2) - 2 || y > std::max(c.y1, c.y2) + 1;
                if (!c.smooth) {
                    // Without smoothing, every lit pixel is at full coverage.
                    EXPECT_EQ(255, p.r) << x << ", " << y;
                }
            }
        }
        const std::string name = std::to_string(c.x1) + "," + std::to_string(c.y1) + " to " + std::to_string(c.x2)
                                 + "," + std::to_string(c.y2) + (c.smooth ? " smooth" : "");
        EXPECT_EQ(0, outside) << name;
        if (c.smooth) {
            // About one pixel of coverage per pixel of length.
            EXPECT_NEAR(length, coverage, 0.2 * length) << name;
        } else {
            // One pixel per step along the major axis.
            EXPECT_NEAR(steps, lit, 1) << name;
        }
    }
}

// Three rectangles and four quarter ellipses make a round rectangle: its
// area is the box less the corners' (4 - pi) a b, and its outline stays
// on the edge.
TEST(OglGraphics, RoundRectanglesAreRectanglesWithEllipticCorners)
{
    GlSurface surface(80, 60);
    const ViewImage filled = surface.frame([](ui::OglGraphics& g) {
        g.setColor(WHITE);
        g.fillRoundRect(10, 10, 60, 40, 10, 8);
    });
    // 2400 - (4 - π) × 80 is about 2331.3 pixels. The ± 20 allows for the pixels the ellipses'
    // edges cut.
    const double area = 60.0 * 40 - (4 - M_PI) * 10 * 8;
    EXPECT_NEAR(area, count_lit(filled), 20);
    EXPECT_TRUE(near({255, 255, 255, 255}, pixel(filled, 40, 30), 0));
    EXPECT_TRUE(near({255, 255, 255, 255}, pixel(filled, 10, 30), 0));
    EXPECT_TRUE(near({255, 255, 255, 255}, pixel(filled, 40, 10), 0));
    // The box's corner pixels, (10, 10) and (69, 49), lie outside the rounded corners.
    EXPECT_TRUE(near(CLEAR, pixel(filled, 10, 10), 0));
    EXPECT_TRUE(near(CLEAR, pixel(filled, 69, 49), 0));

    const ViewImage outline = surface.frame([](ui::OglGraphics& g) {
        g.setLineSmoothingEnabled(false);
        g.setColor(WHITE);
        g.drawRoundRect(10, 10, 60, 40, 10, 8);
    });
    int inside = 0;
    // Three pixels in from every edge, the outline has no pixel.
    for (int y = 13; y < 47; ++y) {
        for (int x = 13; x < 67; ++x) {
            inside += 0 != pixel(outline, x, y).r;
        }
    }
    EXPECT_EQ(0, inside);
    // About the perimeter: straight parts and a whole ellipse of radii 10, 8.
    const double perimeter = 2 * (60 - 20) + 2 * (40 - 16) + M_PI * (3 * 18 - std::sqrt((30 + 8) * (10 + 24)));
    EXPECT_NEAR(perimeter, count_lit(outline), 0.15 * perimeter);
}

// A circle of radius 400 has more than 4096 points: the polygon is sent in
// two pieces that must join.
TEST(OglGraphics, AFilledCircleOfRadius400HasNoHoles)
{
    GlSurface surface(820, 820);
    const ViewImage shown = surface.frame([](ui::OglGraphics& g) {
        g.setColor(WHITE);
        // The oval is centred at (410, 410) with both radii 400. The surface of 820 holds it with
        // 10 pixels to spare.
        g.fillOval(410, 410, 400, 400);
    });
    int holes = 0;
    int spills = 0;
    for (int y = 0; y < shown.height; ++y) {
        for (int x = 0; x < shown.width; ++x) {
            const double d = std::hypot(x + 0.5 - 410, y + 0.5 - 410);
            const int value = pixel(shown, x, y).r;
            // Pixels more than two pixels inside the edge must be full, and pixels more than two
            // outside must be empty. The band in between may go either way.
            holes += d < 398.0 && 255 != value;
            spills += d > 402.0 && 0 != value;
        }
    }
    EXPECT_EQ(0, holes);
    EXPECT_EQ(0, spills);
}

TEST(OglGraphics, DegenerateShapesDrawNothing)
{
    GlSurface surface(40, 40);
    const int xs[] = {5, 30};
    const int ys[] = {5, 30};
    const ViewImage shown = surface.frame([&xs, &ys](ui::OglGraphics& g) {
        g.setColor(WHITE);
        // Fewer than two points give no line.
        g.drawPolyline(xs, ys, 1);
        g.drawPolyline(xs, ys, 0);
        g.drawPolygon(xs, ys, 0);
        g.fillPolygon(xs, ys, 0);
        // Zero radii: one point (and the centre).
        g.fillArc(20, 20, 0, 0, 0, 90);
        g.fillArc(20, 20, 0, 10, 0, 360);
        g.drawArc(20, 20, 0, 10, 45, 180);
        // Negative radii: nothing at all.
        g.fillOval(20, 20, -10, 10);
        g.drawOval(20, 20, 10, -10);
    });
    EXPECT_EQ(0, count_lit(shown));
}

TEST(OglGraphics, ScissorBoxIsCountedFromTheBottomAndNeverNegative)
{
    GlSurface surface(100, 200);
    surface.withContext([&surface] {
        ui::OglGraphics& g = surface.graphics();
        GLint box[4];
        g.setClipBounds(ui::Rectangle(10, 20, 30, 40));
        // GL counts the box's y from the bottom: 200 - 20 - 40 = 140.
        glGetIntegerv(GL_SCISSOR_BOX, box);
        EXPECT_EQ((std::vector<GLint>{10, 140, 30, 40}), std::vector<GLint>(box, box + 4));
        g.setClipBounds(10, 20, -30, -40);
        glGetIntegerv(GL_SCISSOR_BOX, box);
        // Negative sizes become 0, and y becomes 200 - 20 - 0 = 180.
        EXPECT_EQ((std::vector<GLint>{10, 180, 0, 0}), std::vector<GLint>(box, box + 4));
        EXPECT_FALSE(g.hasError());
        // A new size keeps the bounds where they are from the top.
        g.setClipBounds(10, 20, 30, 40);
        g.setSize(100, 100);
        glGetIntegerv(GL_SCISSOR_BOX, box);
        // At a height of 100, the same bounds give 100 - 20 - 40 = 40.
        EXPECT_EQ((std::vector<GLint>{10, 40, 30, 40}), std::vector<GLint>(box, box + 4));
        g.setClipEnabled(true);
        // Turning clipping on leaves the tracked state in step with GL.
        EXPECT_TRUE(g.isSynced());
    });
}

TEST(OglGraphics, SizeZeroGivesAnEmptyViewportAndAUnitProjection)
{
    GlSurface surface(10, 10);
    surface.withContext([&surface] {
        surface.graphics().setSize(0, 0);
        GLint viewport[4];
        glGetIntegerv(GL_VIEWPORT, viewport);
        EXPECT_EQ((std::vector<GLint>{0, 0, 0, 0}), std::vector<GLint>(viewport, viewport + 4));
        // gluOrtho2D(0, 1, 1, 0).
        GLdouble m[16];
        glGetDoublev(GL_PROJECTION_MATRIX, m);
        // Column-major order: x scale 2, y scale -2, translation (-1, 1). This is the projection
        // of a unit size, not one that divides by a zero width.
        const std::vector<GLdouble> expected = {2, 0, 0, 0, 0, -2, 0, 0, 0, 0, -1, 0, -1, 1, 0, 1};
        EXPECT_EQ(expected, std::vector<GLdouble>(m, m + 16));
    });
}

TEST(OglGraphics, BlendingIsOffOnlyForOneAndZero)
{
    GlSurface surface(10, 10);
    surface.withContext([&surface] {
        ui::OglGraphics& g = surface.graphics();
        // Blending starts on.
        EXPECT_TRUE(glIsEnabled(GL_BLEND));
        // Tries every ordered pair of the BLEND_FACTOR__count factors in ui::BLEND_FACTOR.
        for (int s = 0; s < ui::BLEND_FACTOR__count; ++s) {
            for (int d = 0; d < ui::BLEND_FACTOR__count; ++d) {
                const ui::BlendFactor source = ui::BLEND_FACTOR[s];
                const ui::BlendFactor destination = ui::BLEND_FACTOR[d];
                g.setBlendFactors(source, destination);
                const bool off = ui::BLEND_FACTOR_ONE == source && ui::BLEND_FACTOR_ZERO == destination;
                EXPECT_EQ(!off, GL_FALSE != glIsEnabled(GL_BLEND)) << source << ", " << destination;
                EXPECT_TRUE(g.isSynced()) << source << ", " << destination;
            }
        }
        EXPECT_FALSE(g.hasError());
    });
}

TEST(OglGraphicsDeathTest, ContractViolations)
{
    // Each statement runs in a child process, and its message is matched as a regular expression,
    // so parentheses and the asterisk are escaped. The first three need no surface.
    EXPECT_DEATH(ui::OglGraphics(0), "\\(0 != context\\), function OglGraphics");
    EXPECT_DEATH(ui::OglGraphics::getGlBlendFactor(static_cast<ui::BlendFactor>(4)),
                 "\\(0\\), function getGlBlendFactor");
    EXPECT_DEATH(ui::PrimitiveStream::getVertexCount(static_cast<ui::PrimitiveType>(6)),
                 "\\(0\\), function getVertexCount");
    GlSurface surface(10, 10);
    ui::OglGraphics& g = surface.graphics();
    // 360 lies outside the start angle's range of [0, 360).
    EXPECT_DEATH(g.drawArc(0, 0, 5, 5, 360, 10), "\\(0 <= startAngle && startAngle < 360\\), function drawArc");
    EXPECT_DEATH(g.fillArc(0, 0, 5, 5, 0, 361), "\\(0 <= arcAngle && arcAngle <= 360\\), function fillArc");
    // Arcs of 6 across a width of 10 would need 12.
    EXPECT_DEATH(g.fillRoundRect(0, 0, 10, 10, 6, 2), "\\(2 \\* arcWidth <= width\\), function fillRoundRect");
    EXPECT_DEATH(g.drawRoundRect(0, 0, 10, 10, 2, 6), "\\(2 \\* arcHeight <= height\\), function drawRoundRect");
    EXPECT_DEATH(g.drawImage(0, 0, 0), "\\(0 != image\\), function drawImage");
    const util::Ref<ui::BufferedImage> image = util::adopt(new ui::BufferedImage(2, 2));
    // The five-argument form gives the destination's width and height.
    EXPECT_DEATH(g.drawImage(image.get(), 0, 0, -1, 2), "\\(width >= 0\\), function drawImage");
    // The destination's x runs from 5 back to 4.
    EXPECT_DEATH(g.drawImage(image.get(), 5, 0, 4, 2, 0, 0, 2, 2), "\\(dx2 >= dx1\\), function drawImage");
    // The source's y runs from 2 back to 1.
    EXPECT_DEATH(g.drawImage(image.get(), 0, 0, 4, 2, 0, 2, 2, 1), "\\(sy2 >= sy1\\), function drawImage");
}

}
