/*
 * Tests LevelMeterUi, the delegate that sizes and paints a LevelMeter: the decibel-to-pixel
 * mapping, how bar, ticks and labels stack for each tick alignment, and the drawing calls it
 * makes. OpenUi exposes two protected steps so they can be called directly. MeasuringGraphics
 * fixes the text size so label positions can be worked out by hand. The painting tests share a
 * fixture meter and compare the recorded call strings, often filtered by prefix with
 * callsStartingWith.
 */
#include "support/componentprobes.h"
#include "support/recordinggraphics.h"
#include "ui/bufferedimage.h"
#include "util/ref.h"
#include "zntl/levelmeter.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <sstream>
#include <string>
#include <vector>

namespace {

using qorvtest::RecordingGraphics;
using zntl::LevelMeter;
using zntl::LevelMeterUi;

const float NOT_A_NUMBER = std::numeric_limits<float>::quiet_NaN();
const float INFINITE = std::numeric_limits<float>::infinity();

// The delegate's internal steps, opened up for the tests.
class OpenUi : public LevelMeterUi {
public:
    using LevelMeterUi::getLocationForDecibel;
    using LevelMeterUi::getPartBounds;
};

// Text 6 pixels a character and 14 high, so label positions can be worked
// out by hand.
class MeasuringGraphics : public RecordingGraphics {
public:
    ui::Rectangle getStringBounds(const char* text) const override
    {
        return ui::Rectangle(0, 0, 6 * static_cast<int>(strlen(text)), 14);
    }
};

// Sets the range whatever the current one; a NaN maximum is set last, since
// no minimum can be set below it.
void set_range(LevelMeter& meter, float min, float max)
{
    // Lowering the maximum below the current minimum drags the minimum along, so this first call
    // cannot fail. With the maximum now at or above min, setMinLevel's min <= max precondition
    // holds. The last call then sets the real maximum, NaN included.
    meter.setMaxLevel(std::isnan(max) ? 12.0f : max);
    meter.setMinLevel(min);
    meter.setMaxLevel(max);
}

// A meter 300 x 20 with a fresh model on -48..12 over a 300 x 20 mask,
// placed as a container places its children.
struct LevelMeterPainting : ::testing::Test {
    // Members are initialised in declaration order, and mask is declared before meter, so
    // mask.get() is valid when the meter is built.
    LevelMeterPainting()
        : mask(util::adopt(new ui::BufferedImage(300, 20)))
        , meter(util::adopt(new LevelMeter(mask.get())))
        , model(util::adopt(new zntl::LevelMeterModel(-48, 12, 0)))
    {
        meter->setBounds(0, 0, 300, 20);
        // The meter keeps its own default model unless given one; this fixture's model has range
        // -48..12 and level 0.
        meter->setModel(model.get());
        // A container clips each child to its bounds before painting it.
        g.setClipEnabled(true);
        g.setClipBounds(0, 0, 300, 20);
    }

    // Keeps, in their recorded order, the calls whose text starts with any of the prefixes; a call
    // matching several prefixes is kept once.
    std::vector<std::string> callsStartingWith(const std::vector<std::string>& prefixes) const
    {
        std::vector<std::string> result;
        for (const std::string& call : g.calls) {
            for (const std::string& prefix : prefixes) {
                if (0 == call.compare(0, prefix.size(), prefix)) {
                    result.push_back(call);
                    break;
                }
            }
        }
        return result;
    }

    util::Ref<ui::BufferedImage> mask;
    util::Ref<LevelMeter> meter;
    util::Ref<zntl::LevelMeterModel> model;
    // A separate delegate instance; tests call its paint and getPreferredSize directly with the
    // meter.
    util::Ref<OpenUi> ui = util::adopt(new OpenUi());
    MeasuringGraphics g;
};

struct LocationCase {
    float min;
    float max;
    int width;
    float decibel;
    int location;
};

TEST(LevelMeterUi, DecibelToPixel)
{
    // On -48..12 over 300 pixels, -24 dB is at 75. Above it, 36 dB cover 225 pixels, or 6.25 a dB;
    // below it, 24 dB cover 75 pixels, or 3.125 a dB. So -6 gives 75 + 18 * 6.25 = 187.5, rounded
    // to 188, and -36 gives 75 - 12 * 3.125 = 37.5, rounded to 38. Values beyond the range are
    // clamped to 0 or the width.
    const LocationCase cases[] = {
        // 6.25 pixels a dB above -24 dB, half that below.
        {-48, 12, 300, -60, 0},
        {-48, 12, 300, -48, 0},
        {-48, 12, 300, -36, 38},
        {-48, 12, 300, -24, 75},
        {-48, 12, 300, -12, 150},
        {-48, 12, 300, -6, 188},
        {-48, 12, 300, -3, 206},
        {-48, 12, 300, 0, 225},
        {-48, 12, 300, 12, 300},
        {-48, 12, 300, 20, 300},
        // A level that is not a number lights the whole bar.
        {-48, 12, 300, NOT_A_NUMBER, 300},
        {-48, 12, 300, INFINITE, 300},
        {-48, 12, 300, -INFINITE, 0},
        {-48, 12, 0, -12, 0},
        // Ranges wholly above or below -24 dB are spread over the whole bar.
        {-20, 0, 300, -20, 0},
        {-20, 0, 300, -10, 150},
        {-20, 0, 300, 0, 300},
        {-60, -30, 300, -60, 0},
        {-60, -30, 300, -45, 150},
        {-60, -30, 300, -30, 300},
        {-60, -30, 300, -24, 300},
        // An empty range, and bounds that are not finite numbers, put
        // everything at the bar's start.
        {-24, -24, 300, -24, 0},
        {-24, -24, 300, 0, 0},
        {-24, -24, 300, NOT_A_NUMBER, 0},
        {5, 5, 300, 5, 0},
        {-48, NOT_A_NUMBER, 300, -12, 0},
        {-48, NOT_A_NUMBER, 300, NOT_A_NUMBER, 0},
        {-INFINITE, 12, 300, -12, 0},
        {-INFINITE, 12, 300, 12, 0},
        {-48, INFINITE, 300, -12, 0},
        {-48, INFINITE, 300, INFINITE, 0},
        {-INFINITE, -INFINITE, 300, -12, 0},
        {-INFINITE, INFINITE, 300, 0, 0},
    };
    util::Ref<OpenUi> ui = util::adopt(new OpenUi());
    for (const LocationCase& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.min << ".." << c.max << " width " << c.width << ": " << c.decibel);
        // A fresh meter per row, with only its width and range set, since the mapping reads them
        // from the meter.
        util::Ref<LevelMeter> meter = util::adopt(new LevelMeter());
        meter->setBounds(0, 0, c.width, 20);
        set_range(*meter.get(), c.min, c.max);
        EXPECT_EQ(c.location, ui->getLocationForDecibel(c.decibel, *meter.get()));
    }
}

struct LayoutCase {
    ui::VerticalAlignment alignment;
    bool ticks;
    bool labels;
    double ledY;
    double tickY;
    double tickHeight;
    double labelY;
    double labelHeight;
    double preferredHeight;
};

// With centre alignment, ticks and labels overlay the bar at y 0 and the height is the mask's 20.
// With bottom, the bar comes first, then the 4-pixel gap, ticks and labels. With top, labels come
// first, then the gap, ticks and bar. The gap is added even with no ticks or labels, which gives
// the 24.
TEST(LevelMeterUi, PartsStackByTheTickAlignment)
{
    qorvtest::ToolkitScope toolkit;
    // Mask 300 x 20, tick width 4, gap 4; SansSerif 12 lines are 14 high.
    const LayoutCase cases[] = {
        {ui::ALIGN_VERTICAL_CENTER, false, false, 0, 0, 0, 0, 0, 20},
        {ui::ALIGN_VERTICAL_CENTER, true, true, 0, 0, 4, 0, 14, 20},
        {ui::ALIGN_VERTICAL_BOTTOM, false, false, 0, 20, 0, 24, 0, 24},
        {ui::ALIGN_VERTICAL_BOTTOM, true, false, 0, 20, 4, 28, 0, 28},
        {ui::ALIGN_VERTICAL_BOTTOM, false, true, 0, 20, 0, 24, 14, 38},
        {ui::ALIGN_VERTICAL_BOTTOM, true, true, 0, 20, 4, 28, 14, 42},
        {ui::ALIGN_VERTICAL_TOP, false, false, 4, 4, 0, 0, 0, 24},
        {ui::ALIGN_VERTICAL_TOP, true, false, 8, 4, 4, 0, 0, 28},
        {ui::ALIGN_VERTICAL_TOP, false, true, 18, 18, 0, 0, 14, 38},
        {ui::ALIGN_VERTICAL_TOP, true, true, 22, 18, 4, 0, 14, 42},
    };
    util::Ref<ui::BufferedImage> mask = util::adopt(new ui::BufferedImage(300, 20));
    util::Ref<OpenUi> ui = util::adopt(new OpenUi());
    for (const LayoutCase& c : cases) {
        SCOPED_TRACE(::testing::Message() << "alignment " << c.alignment << " ticks " << c.ticks << " labels "
                                          << c.labels);
        util::Ref<LevelMeter> meter = util::adopt(new LevelMeter(mask.get()));
        meter->setTickAlignment(c.alignment);
        meter->setTicksEnabled(c.ticks);
        meter->setTickLabelsEnabled(c.labels);
        ui::Rectangle led;
        ui::Rectangle ticks;
        ui::Rectangle labels;
        ui->getPartBounds(*meter.get(), led, ticks, labels);
        EXPECT_EQ(ui::Rectangle(0.0, c.ledY, 300.0, 20.0), led);
        EXPECT_EQ(ui::Rectangle(0.0, c.tickY, 300.0, c.tickHeight), ticks);
        EXPECT_EQ(ui::Rectangle(0.0, c.labelY, 300.0, c.labelHeight), labels);
        EXPECT_EQ(ui::Dimension(300.0, c.preferredHeight), ui->getPreferredSize(*meter.get()));
    }
}

// Bottom alignment, ticks only: 20 bar + 10 gap + 6 ticks = 36.
TEST(LevelMeterUi, TickWidthAndGapTakePart)
{
    util::Ref<ui::BufferedImage> mask = util::adopt(new ui::BufferedImage(300, 20));
    util::Ref<LevelMeter> meter = util::adopt(new LevelMeter(mask.get()));
    meter->setTickAlignment(ui::ALIGN_VERTICAL_BOTTOM);
    meter->setTicksEnabled(true);
    meter->setTickWidth(6);
    meter->setTickLabelGap(10);
    EXPECT_EQ(ui::Dimension(300.0, 36.0), meter->getPreferredSize());
}

// Without a mask the preferred size is 0 x 0 and only the background fill is drawn, whatever the
// tick settings.
TEST_F(LevelMeterPainting, WithoutAMaskOnlyTheBackgroundIsPainted)
{
    meter->setLedMaskImage(0);
    meter->setTicksEnabled(true);
    meter->setTickLabelsEnabled(true);
    EXPECT_EQ(ui::Dimension(0, 0), meter->getPreferredSize());
    ui->paint(g, *meter.get());
    EXPECT_EQ((std::vector<std::string>{"fillRect 0 0 300 20 at 0 0 clip 0 0 300 20"}), g.calls);
}

TEST_F(LevelMeterPainting, LitUpToTheLevelAndOnTheHoldMarker)
{
    // -12 dB lies at 150, -6 dB at 188: the marker covers 186 to 189.
    meter->setLevel(-12);
    meter->setHoldLevel(-6);
    ui->paint(g, *meter.get());
    const std::vector<std::string> expected = {
        "fillRect 0 0 300 20 at 0 0 clip 0 0 300 20",
        // Lit: dim and lit colours.
        "drawImage 0 0 0 0 at 0 0 clip 0 0 150 20",
        "drawImage 0 0 0 0 at 0 0 clip 0 0 150 20",
        // Dim.
        "drawImage 0 0 0 0 at 0 0 clip 150 0 36 20",
        // The hold marker, lit.
        "drawImage 0 0 0 0 at 0 0 clip 186 0 4 20",
        "drawImage 0 0 0 0 at 0 0 clip 186 0 4 20",
        "drawImage 0 0 0 0 at 0 0 clip 190 0 110 20",
    };
    EXPECT_EQ(expected, g.calls);
}

TEST_F(LevelMeterPainting, EachBandInItsColours)
{
    // Amber at -18 dB (pixel 113), red at -6 (188), headroom from 6 (263);
    // level and hold at 9 (281).
    meter->setAmberLevel(-18);
    meter->setRedLevel(-6);
    meter->setHeadroom(6);
    meter->setLevel(9);
    meter->setHoldLevel(9);
    // With recordState on, state changes such as setColor appear in the calls as well.
    g.recordState = true;
    ui->paint(g, *meter.get());
    const std::vector<std::string> expected = {
        "setColor 0.5 0.5 0.5 1",
        "fillRect 0 0 300 20 at 0 0 clip 0 0 300 20",
        "setColor 0.5 0.7 0.5 1",
        "drawImage 0 0 0 0 at 0 0 clip 0 0 113 20",
        "setColor 0 1 0 1",
        "drawImage 0 0 0 0 at 0 0 clip 0 0 113 20",
        "setColor 0.7 0.7 0.5 1",
        "drawImage 0 0 0 0 at 0 0 clip 113 0 75 20",
        "setColor 1 1 0 1",
        "drawImage 0 0 0 0 at 0 0 clip 113 0 75 20",
        "setColor 0.7 0.5 0.5 1",
        "drawImage 0 0 0 0 at 0 0 clip 188 0 75 20",
        "setColor 1 0 0 1",
        "drawImage 0 0 0 0 at 0 0 clip 188 0 75 20",
        // The lit part stops where the headroom starts; the marker is lit.
        "setColor 0.5 0.5 1 1",
        "drawImage 0 0 0 0 at 0 0 clip 263 0 16 20",
        "setColor 0.5 0.5 1 1",
        "drawImage 0 0 0 0 at 0 0 clip 279 0 4 20",
        "setColor 1 0 0 1",
        "drawImage 0 0 0 0 at 0 0 clip 279 0 4 20",
        "setColor 0.5 0.5 1 1",
        "drawImage 0 0 0 0 at 0 0 clip 283 0 17 20",
        "setColor 0.5 0.5 0.5 1",
    };
    EXPECT_EQ(expected, callsStartingWith({"setColor ", "fillRect", "drawImage"}));
}

TEST_F(LevelMeterPainting, DefaultBandsAreAllGreen)
{
    // Amber and red start at the model's maximum, so with neither set the whole bar is the green
    // band.
    meter->setLevel(-12);
    meter->setHoldLevel(-12);
    g.recordState = true;
    ui->paint(g, *meter.get());
    // The marker starts where the lit part ends and reaches 2 past the hold.
    const std::vector<std::string> expected = {
        "setColor 0.5 0.5 0.5 1",
        "fillRect 0 0 300 20 at 0 0 clip 0 0 300 20",
        "setColor 0.5 0.7 0.5 1",
        "drawImage 0 0 0 0 at 0 0 clip 0 0 150 20",
        "setColor 0 1 0 1",
        "drawImage 0 0 0 0 at 0 0 clip 0 0 150 20",
        "setColor 0.5 0.7 0.5 1",
        "drawImage 0 0 0 0 at 0 0 clip 150 0 2 20",
        "setColor 0 1 0 1",
        "drawImage 0 0 0 0 at 0 0 clip 150 0 2 20",
        "setColor 0.5 0.7 0.5 1",
        "drawImage 0 0 0 0 at 0 0 clip 152 0 148 20",
        "setColor 0.5 0.5 0.5 1",
    };
    EXPECT_EQ(expected, callsStartingWith({"setColor ", "fillRect", "drawImage"}));
}

// The bar sits at y 8, below the 4-pixel ticks and the 4-pixel gap, so painting translates there
// and back. Afterwards the graphics' blend factors, modulation, origin and clip are checked.
TEST_F(LevelMeterPainting, BlendingIsAdditiveOnTheBarAndRestoredAfterwards)
{
    meter->setTickAlignment(ui::ALIGN_VERTICAL_TOP);
    meter->setTicksEnabled(true);
    meter->setLevel(-12);
    meter->setHoldLevel(-12);
    meter->setBounds(0, 0, 300, 28);
    g.setClipBounds(0, 0, 300, 28);
    g.setColorModulateEnabled(true);
    g.recordState = true;
    ui->paint(g, *meter.get());
    // The bar lies below the gap and the ticks.
    const std::vector<std::string> expected = {
        "setBlendFactors 2 1 0 0",
        "setColorModulateEnabled 0 0 0 0",
        "translate 0 8 0 0",
        "setBlendFactors 2 0 0 0",
        "setColorModulateEnabled 1 0 0 0",
        "drawImage 0 0 0 0 at 0 8 clip 0 8 150 20",
        "translate 0 -8 0 0",
        "setBlendFactors 2 1 0 0",
        "setColorModulateEnabled 0 0 0 0",
    };
    std::vector<std::string> calls =
        callsStartingWith({"setBlendFactors", "setColorModulateEnabled", "translate", "drawImage"});
    // Keeps the first six and last three filtered calls, dropping the per-section calls in
    // between.
    calls.erase(calls.begin() + 6, calls.end() - 3);
    EXPECT_EQ(expected, calls);
    EXPECT_EQ(ui::BLEND_FACTOR_SRC_ALPHA, g.getSourceBlendFactor());
    EXPECT_EQ(ui::BLEND_FACTOR_ONE_MINUS_SRC_ALPHA, g.getDestinationBlendFactor());
    EXPECT_FALSE(g.isColorModulateEnabled());
    EXPECT_EQ(0.0, g.getOrigin().x);
    EXPECT_EQ(0.0, g.getOrigin().y);
    EXPECT_EQ(ui::Rectangle(0, 0, 300, 28), g.getClipBounds());
}

// Returns the x of each recorded drawLine call, in order, and fails the test if a line is not
// vertical.
std::vector<int> tick_positions(const std::vector<std::string>& calls)
{
    std::vector<int> xs;
    for (const std::string& call : calls) {
        if (0 != call.compare(0, 9, "drawLine ")) {
            continue;
        }
        std::istringstream in(call.substr(9));
        int x1 = 0, y1 = 0, x2 = 0, y2 = 0;
        in >> x1 >> y1 >> x2 >> y2;
        EXPECT_EQ(x1, x2);
        xs.push_back(x1);
    }
    return xs;
}

TEST_F(LevelMeterPainting, TicksEvery10DecibelsBelowMinus30AndEveryDecibelAbove)
{
    meter->setTicksEnabled(true);
    meter->setTickAlignment(ui::ALIGN_VERTICAL_BOTTOM);
    ui->paint(g, *meter.get());
    // -30 and -40 dB, then -24 to +12 dB at 75 + 6.25 (dB + 24), rounded;
    // +13 to +18 fall on the bar's end, where +12 already lies.
    const std::vector<int> expected = {56,  25,  75,  81,  88,  94,  100, 106, 113, 119, 125, 131, 138,
                                       144, 150, 156, 163, 169, 175, 181, 188, 194, 200, 206, 213, 219,
                                       225, 231, 238, 244, 250, 256, 263, 269, 275, 281, 288, 294, 300};
    EXPECT_EQ(expected, tick_positions(g.calls));
    const std::vector<std::string> lines = callsStartingWith({"drawLine"});
    ASSERT_FALSE(lines.empty());
    // Below the bar, 4 high, in the surface's clip.
    EXPECT_EQ("drawLine 56 20 56 24 at 0 0 clip 0 0 300 20", lines[0]);
}

TEST_F(LevelMeterPainting, HalfDecibelTicksAbove18)
{
    // -24..26 on 300 pixels: 6 pixels a dB, no half-resolution part.
    set_range(*meter.get(), -24, 26);
    meter->setTicksEnabled(true);
    ui->paint(g, *meter.get());
    std::vector<int> expected;
    for (int decibel = -24; decibel <= 18; ++decibel) {
        expected.push_back(6 * (decibel + 24));
    }
    for (int half = 37; half <= 52; ++half) {
        expected.push_back(3 * (half + 48));
    }
    EXPECT_EQ(expected, tick_positions(g.calls));
}

struct WideRangeCase {
    float min;
    float max;
    unsigned int ticks;
};

TEST_F(LevelMeterPainting, VastAndInfiniteRangesDrawAtMostATickAPixel)
{
    // Finite vast ranges still give more than 200 ticks but none repeated on one pixel. Ranges
    // with an infinite or NaN bound put the single tick at the start of the bar.
    const WideRangeCase cases[] = {
        {-1e9f, 1e9f, 0},
        {-1e37f, 1e37f, 0},
        // Everything maps to the start of the bar.
        {-INFINITE, 12, 1},
        {-48, INFINITE, 1},
        {-INFINITE, INFINITE, 1},
        {-48, NOT_A_NUMBER, 1},
    };
    for (const WideRangeCase& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.min << ".." << c.max);
        set_range(*meter.get(), c.min, c.max);
        meter->setTicksEnabled(true);
        meter->setTickLabelsEnabled(true);
        g.calls.clear();
        ui->paint(g, *meter.get());
        const std::vector<int> xs = tick_positions(g.calls);
        if (0 != c.ticks) {
            EXPECT_EQ(c.ticks, xs.size());
        } else {
            // Three series, each at most once on each of the 301 positions.
            EXPECT_GT(xs.size(), 200u);
            EXPECT_LE(xs.size(), 3u * 301u);
        }
        for (std::size_t i = 0; i < xs.size(); ++i) {
            EXPECT_TRUE(0 <= xs[i] && xs[i] <= 300) << xs[i];
            if (i > 0) {
                // Neighbouring ticks never share a pixel, which bounds the count by the 301
                // positions a series can reach.
                EXPECT_NE(xs[i - 1], xs[i]);
            }
        }
        EXPECT_LE(callsStartingWith({"drawString"}).size(), 2u * 301u);
    }
}

TEST_F(LevelMeterPainting, LabelsCentredOnTheirDecibelsAndKeptInside)
{
    meter->setTickLabelsEnabled(true);
    meter->setTickAlignment(ui::ALIGN_VERTICAL_BOTTOM);
    ui->paint(g, *meter.get());
    // Labels lie below the bar and the gap; text is 6 pixels a character.
    // The +12 label would reach past the end and is moved back inside.
    const std::vector<std::string> expected = {
        "drawString -30 47 24 0 0 at 0 0 clip 0 0 300 20", "drawString -40 16 24 0 0 at 0 0 clip 0 0 300 20",
        "drawString -24 66 24 0 0 at 0 0 clip 0 0 300 20", "drawString -20 91 24 0 0 at 0 0 clip 0 0 300 20",
        "drawString -16 116 24 0 0 at 0 0 clip 0 0 300 20", "drawString -12 141 24 0 0 at 0 0 clip 0 0 300 20",
        "drawString -8 169 24 0 0 at 0 0 clip 0 0 300 20",  "drawString -4 194 24 0 0 at 0 0 clip 0 0 300 20",
        "drawString 0 222 24 0 0 at 0 0 clip 0 0 300 20",   "drawString 4 247 24 0 0 at 0 0 clip 0 0 300 20",
        "drawString 8 272 24 0 0 at 0 0 clip 0 0 300 20",   "drawString 12 288 24 0 0 at 0 0 clip 0 0 300 20",
    };
    EXPECT_EQ(expected, callsStartingWith({"drawString"}));

    // -42..17 on 300 pixels: 6 pixels a dB above -24, 3 below; the -40
    // label at 6 would start left of the strip, the +16 label at 294 ends
    // on the strip's right edge.
    set_range(*meter.get(), -42, 17);
    g.calls.clear();
    ui->paint(g, *meter.get());
    const std::vector<std::string> labels = callsStartingWith({"drawString"});
    // -30, -40, and every 4 dB from -24 to 16 make 13 labels. The -40 label would start at 6 - 9 =
    // -3 and is moved to 0.
    ASSERT_EQ(13u, labels.size());
    EXPECT_EQ("drawString -30 27 24 0 0 at 0 0 clip 0 0 300 20", labels[0]);
    EXPECT_EQ("drawString -40 0 24 0 0 at 0 0 clip 0 0 300 20", labels[1]);
    EXPECT_EQ("drawString -24 45 24 0 0 at 0 0 clip 0 0 300 20", labels[2]);
    EXPECT_EQ("drawString 16 288 24 0 0 at 0 0 clip 0 0 300 20", labels[12]);
}

using LevelMeterUiDeathTest = ::testing::Test;

// The delegate asserts its component is a LevelMeter, in both getPreferredSize and paint. An
// alignment outside the enumeration fails the assertion in getPartBounds, which getPreferredSize
// reaches through the meter.
TEST_F(LevelMeterUiDeathTest, ContractViolations)
{
    util::Ref<LevelMeterUi> ui = util::adopt(new LevelMeterUi());
    util::Ref<ui::Component> component = util::adopt(new ui::Component(0));
    RecordingGraphics g;
    EXPECT_DEATH(ui->getPreferredSize(*component.get()), "\\(0 != meter\\), function getPreferredSize");
    EXPECT_DEATH(ui->paint(g, *component.get()), "\\(0 != meter\\), function paint");

    util::Ref<ui::BufferedImage> mask = util::adopt(new ui::BufferedImage(300, 20));
    util::Ref<LevelMeter> meter = util::adopt(new LevelMeter(mask.get()));
    meter->setTickAlignment(static_cast<ui::VerticalAlignment>(ui::ALIGN_VERTICAL__count));
    EXPECT_DEATH(meter->getPreferredSize(), "ALIGN_VERTICAL_TOP == alignment\\), function getPartBounds");
}

}
