// The stand-in host showing the plug-in's view while it renders: the view's
// last frame, read back from the PNG file the host writes, shows each
// channel's meter bar lit up to the level the host reads from the plug-in.
//
// A bar is found by its colours: on the meter's black background each LED
// cell shows its band's dim colour, or that and the band's lit colour added;
// the cells are 3 pixels wide with 1-pixel gaps, starting 2 pixels into the
// 300-pixel bar.
#include "hostrun.h"
#include "support/scratchdir.h"

#include <gtest/gtest.h>
#include <png.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>
#include <vector>

namespace {

using hosttest::finalReading;
using hosttest::isOneErrorLine;
using hosttest::Json;
using hosttest::Result;
using hosttest::runHost;
using hosttest::runJson;
using hosttest::SoundFile;
using qorvtest::ScratchDir;

const int RATE = 48000;
const double PI = 3.14159265358979323846;
// The meters' scale and width in the view's description.
const double MIN_DB = -48.0;
const double MAX_DB = 12.0;
const int BAR_WIDTH = 300;
const int CELL_PITCH = 4;

struct Image {
    int width = 0;
    int height = 0;
    std::vector<unsigned char> rgba;

    const unsigned char* at(int x, int y) const { return &rgba[(static_cast<size_t>(y) * width + x) * 4]; }
};

Image readPng(const std::string& path)
{
    Image image;
    png_image png;
    memset(&png, 0, sizeof png);
    png.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&png, path.c_str())) {
        ADD_FAILURE() << path << ": " << png.message;
        return image;
    }
    png.format = PNG_FORMAT_RGBA;
    std::vector<unsigned char> pixels(PNG_IMAGE_SIZE(png));
    if (!png_image_finish_read(&png, nullptr, pixels.data(), 0, nullptr)) {
        ADD_FAILURE() << path << ": " << png.message;
        return image;
    }
    image.width = static_cast<int>(png.width);
    image.height = static_cast<int>(png.height);
    image.rgba.swap(pixels);
    return image;
}

// The band colours the meter adds to its black background, dim and lit.
const double DIM[4][3] = {{0.5, 0.7, 0.5}, {0.7, 0.7, 0.5}, {0.7, 0.5, 0.5}, {0.5, 0.5, 1.0}};
const double LIT[4][3] = {{0.5, 1.0, 0.5}, {1.0, 1.0, 0.5}, {1.0, 0.5, 0.5}, {1.0, 0.5, 1.0}};

bool isColor(const unsigned char* pixel, const double (&color)[3])
{
    for (int c = 0; c < 3; ++c) {
        if (std::abs(pixel[c] - color[c] * 255.0) > 6.0) {
            return false;
        }
    }
    return true;
}

enum Cell { OTHER, DIM_CELL, LIT_CELL };

Cell classify(const unsigned char* pixel)
{
    for (int band = 0; band < 4; ++band) {
        if (isColor(pixel, LIT[band])) {
            return LIT_CELL;
        }
        if (isColor(pixel, DIM[band])) {
            return DIM_CELL;
        }
    }
    return OTHER;
}

// A meter bar as the frame shows it: its left edge and its middle row, and
// whether each of its pixels is lit.
struct Bar {
    int x = 0;
    int y = 0;
    std::vector<bool> lit;
};

// The bars from top to bottom: runs of rows in which the LED cells' colours
// make up most of a bar's width.
std::vector<Bar> findBars(const Image& image)
{
    std::vector<Bar> bars;
    int first = -1;
    for (int y = 0; y <= image.height; ++y) {
        int cells = 0;
        int left = image.width;
        for (int x = 0; y < image.height && x < image.width; ++x) {
            if (OTHER != classify(image.at(x, y))) {
                ++cells;
                left = std::min(left, x);
            }
        }
        const bool barRow = cells >= BAR_WIDTH / 2;
        if (barRow && first < 0) {
            first = y;
        }
        if (!barRow && first >= 0) {
            Bar bar;
            bar.y = (first + y - 1) / 2;
            int start = image.width;
            for (int x = 0; x < image.width; ++x) {
                if (OTHER != classify(image.at(x, bar.y))) {
                    start = std::min(start, x);
                }
            }
            // The first cell starts 2 pixels into the bar.
            bar.x = start - 2;
            for (int x = bar.x; x < bar.x + BAR_WIDTH && x < image.width; ++x) {
                bar.lit.push_back(x >= 0 && LIT_CELL == classify(image.at(x, bar.y)));
            }
            bars.push_back(bar);
            first = -1;
        }
    }
    return bars;
}

// The level meter's scale: linear in dB, at half the resolution below -24 dB.
int location(double dB)
{
    const double d = std::max(MIN_DB, std::min(MAX_DB, dB));
    const double unit = BAR_WIDTH / (MAX_DB + 24.0 + (-24.0 - MIN_DB) * 0.5);
    const double x = d <= -24.0 ? (d - MIN_DB) * unit * 0.5 : (-24.0 - MIN_DB) * unit * 0.5 + (d + 24.0) * unit;
    return static_cast<int>(x + 0.5);
}

// The lit runs of a bar as [from, to) pixel ranges, a gap between cells not
// breaking a run.
std::vector<std::pair<int, int>> litRuns(const Bar& bar)
{
    std::vector<std::pair<int, int>> runs;
    for (int x = 0; x < static_cast<int>(bar.lit.size()); ++x) {
        if (!bar.lit[x]) {
            continue;
        }
        if (!runs.empty() && x - runs.back().second < CELL_PITCH) {
            runs.back().second = x + 1;
        } else {
            runs.emplace_back(x, x + 1);
        }
    }
    return runs;
}

std::vector<float> stereoSine(double seconds, double leftDb, double rightDb)
{
    const size_t frames = static_cast<size_t>(seconds * RATE);
    std::vector<float> samples(frames * 2);
    for (size_t i = 0; i < frames; ++i) {
        const double s = std::sin(2.0 * PI * 997.0 * static_cast<double>(i) / RATE);
        samples[2 * i] = static_cast<float>(std::pow(10.0, leftDb / 20.0) * s);
        samples[2 * i + 1] = static_cast<float>(std::pow(10.0, rightDb / 20.0) * s);
    }
    return samples;
}

// Renders the file with the view; the frame it wrote and the host's final
// readings.
struct Shown {
    Image image;
    Json report;
};

Shown show(const SoundFile& sound)
{
    const ScratchDir dir;
    const std::string png = dir.path("view.png");
    Shown shown;
    shown.report = runJson({"--view", png, sound.path()});
    shown.image = readPng(png);
    return shown;
}

TEST(ZintelHostView, EachMeterIsLitUpToItsChannelsLevel)
{
    const SoundFile sound(RATE, 2, stereoSine(2.0, -20.0, -6.0));
    const Shown shown = show(sound);
    ASSERT_EQ(725, shown.image.width);
    ASSERT_EQ(300, shown.image.height);
    const std::vector<Bar> bars = findBars(shown.image);
    ASSERT_EQ(2u, bars.size());
    EXPECT_EQ(bars[0].x, bars[1].x);
    for (size_t channel = 0; channel < 2; ++channel) {
        const double peak = finalReading(shown.report, channel, "peak");
        EXPECT_NEAR(channel ? -6.0 : -20.0, peak, 0.1);
        const std::vector<std::pair<int, int>> runs = litRuns(bars[channel]);
        // One run from the bottom of the scale: the hold marker sits at its end.
        ASSERT_EQ(1u, runs.size()) << channel;
        EXPECT_EQ(2, runs[0].first) << channel;
        EXPECT_NEAR(location(peak), runs[0].second, CELL_PITCH) << channel;
    }
}

TEST(ZintelHostView, SilenceLightsNothing)
{
    const SoundFile sound(RATE, 2, std::vector<float>(RATE * 2, 0.0f));
    const Shown shown = show(sound);
    const std::vector<Bar> bars = findBars(shown.image);
    ASSERT_EQ(2u, bars.size());
    for (const Bar& bar : bars) {
        EXPECT_EQ(0u, litRuns(bar).size());
    }
}

// The colour of a clip indicator that is on, in the view's script.
const double CLIP_ON[3] = {0.82, 0.12, 0.12};

// A mono stream has no right channel: its meter lights nothing and its clip
// indicator stays off, while the left one shows the signal.
TEST(ZintelHostView, AMonoStreamShowsNothingOnTheRightMeter)
{
    std::vector<float> samples = stereoSine(1.0, -20.0, -20.0);
    for (size_t i = 0; i < samples.size() / 2; ++i) {
        samples[i] = samples[2 * i];
    }
    samples.resize(samples.size() / 2);
    const SoundFile sound(RATE, 1, samples);
    const Shown shown = show(sound);
    const std::vector<Bar> bars = findBars(shown.image);
    ASSERT_EQ(2u, bars.size());
    const std::vector<std::pair<int, int>> left = litRuns(bars[0]);
    ASSERT_EQ(1u, left.size());
    EXPECT_NEAR(location(-20.0), left[0].second, CELL_PITCH);
    EXPECT_EQ(0u, litRuns(bars[1]).size());
    int clipPixels = 0;
    for (int y = 0; y < shown.image.height; ++y) {
        for (int x = 0; x < shown.image.width; ++x) {
            clipPixels += isColor(shown.image.at(x, y), CLIP_ON) ? 1 : 0;
        }
    }
    EXPECT_EQ(0, clipPixels);
}

// The peak falls through a second of silence while the hold stays at the
// burst's level.
TEST(ZintelHostView, TheHoldMarkerStaysAboveTheFallenLevel)
{
    std::vector<float> samples = stereoSine(0.5, -6.0, -6.0);
    samples.resize(samples.size() + RATE * 2, 0.0f);
    const SoundFile sound(RATE, 2, samples);
    const Shown shown = show(sound);
    const std::vector<Bar> bars = findBars(shown.image);
    ASSERT_EQ(2u, bars.size());
    for (size_t channel = 0; channel < 2; ++channel) {
        const double peak = finalReading(shown.report, channel, "peak");
        const double hold = finalReading(shown.report, channel, "hold");
        EXPECT_NEAR(-6.0, hold, 0.1);
        EXPECT_LT(peak, hold - 6.0);
        const std::vector<std::pair<int, int>> runs = litRuns(bars[channel]);
        ASSERT_EQ(2u, runs.size()) << channel;
        EXPECT_NEAR(location(peak), runs[0].second, CELL_PITCH) << channel;
        // The marker spans 2 pixels either side of the hold level.
        EXPECT_NEAR(location(hold), (runs[1].first + runs[1].second) / 2.0, CELL_PITCH) << channel;
    }
}

TEST(ZintelHostView, AViewThatCannotBeShownOrWrittenIsAnError)
{
    const SoundFile sound(RATE, 2, stereoSine(0.1, -20.0, -20.0));
    const Result unwritable = runHost({"--view", "/nonexistent/folder/view.png", sound.path()});
    EXPECT_EQ(1, unwritable.status);
    EXPECT_NE(std::string::npos, unwritable.err.find("zintel-host: cannot write the view's image")) << unwritable.err;

    const Result empty = runHost({"--view", "", sound.path()});
    EXPECT_TRUE(isOneErrorLine(empty)) << empty.err;
    EXPECT_EQ(2, empty.status);
}

// A copy of the plug-in in a bundle whose Info.plist names no executable
// that is there: the host finds no view factory and says so last.
TEST(ZintelHostView, ABundleThatCannotBeLoadedGivesNoView)
{
    const ScratchDir dir;
    const std::string library = hosttest::copyPluginInBundle(dir, "Elsewhere");
    const std::string bundle = dir.path("Copy.component");
    const SoundFile sound(RATE, 2, stereoSine(0.1, -20.0, -20.0));
    const Result result = runHost({"--plugin", library, "--view", dir.path("view.png"), sound.path()});
    EXPECT_EQ(1, result.status);
    EXPECT_TRUE(result.out.empty()) << result.out;
    const std::string last = result.err.substr(result.err.rfind('\n', result.err.size() - 2) + 1);
    EXPECT_EQ("zintel-host: cannot load the plug-in's view bundle '" + bundle + "'\n", last);
}

// The last frame shows the file's end, however short the file: the view's
// timers run and it presents once more after the last block. A file of no
// frames shows the view of no signal.
TEST(ZintelHostView, TheLastFrameShowsTheEndOfTheFile)
{
    const struct {
        const char* name;
        double seconds;
        size_t litRuns;
    } cases[] = {{"5 ms at -6 dBFS", 0.005, 1}, {"no frames", 0.0, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const SoundFile sound(RATE, 2, stereoSine(c.seconds, -6.0, -6.0));
        const Shown shown = show(sound);
        const std::vector<Bar> bars = findBars(shown.image);
        ASSERT_EQ(2u, bars.size());
        for (size_t channel = 0; channel < 2; ++channel) {
            const std::vector<std::pair<int, int>> runs = litRuns(bars[channel]);
            ASSERT_EQ(c.litRuns, runs.size()) << channel;
            if (c.litRuns) {
                const double peak = finalReading(shown.report, channel, "peak");
                EXPECT_NEAR(-6.0, peak, 0.1);
                EXPECT_NEAR(location(peak), runs[0].second, CELL_PITCH) << channel;
            }
        }
    }
}

// The band a lit cell belongs to, told by its colour alone: green, amber
// (yellow) or red, each at full brightness. Dim cells and the blue band
// above full scale are none of these.
enum Band { NO_BAND, GREEN, AMBER, RED };

Band litBand(const unsigned char* pixel)
{
    const bool redOn = pixel[0] >= 230;
    const bool greenOn = pixel[1] >= 230;
    const bool redOff = pixel[0] <= 160;
    const bool greenOff = pixel[1] <= 160;
    const bool blueOff = pixel[2] <= 160;
    if (greenOn && redOff && blueOff) {
        return GREEN;
    }
    if (redOn && greenOn && blueOff) {
        return AMBER;
    }
    if (redOn && greenOff && blueOff) {
        return RED;
    }
    return NO_BAND;
}

// The view's meters light green up to -12 dB, amber up to -3 dB and red up to
// full scale; a sine lights the bands its level reaches and no other.
TEST(ZintelHostView, EachBandLightsInItsOwnColour)
{
    const struct {
        double level;
        bool amber;
        bool red;
    } cases[] = {{-20.0, false, false}, {-4.0, true, false}, {-1.0, true, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.level);
        const SoundFile sound(RATE, 2, stereoSine(1.0, c.level, c.level));
        const Shown shown = show(sound);
        const std::vector<Bar> bars = findBars(shown.image);
        ASSERT_EQ(2u, bars.size());
        for (const Bar& bar : bars) {
            // The bands lit from left to right, each counted once.
            std::vector<Band> lit;
            int lastLit = -1;
            for (int x = bar.x; x < bar.x + BAR_WIDTH; ++x) {
                const Band band = litBand(shown.image.at(x, bar.y));
                if (NO_BAND != band) {
                    lastLit = x - bar.x;
                    if (lit.empty() || lit.back() != band) {
                        lit.push_back(band);
                    }
                }
            }
            std::vector<Band> expected = {GREEN};
            if (c.amber) {
                expected.push_back(AMBER);
            }
            if (c.red) {
                expected.push_back(RED);
            }
            EXPECT_EQ(expected, lit);
            EXPECT_NEAR(location(c.level), lastLit + 1, CELL_PITCH);
        }
    }
}

// White noise, readings that change at every poll of the view.
std::vector<float> noise(double seconds)
{
    std::vector<float> samples(static_cast<size_t>(seconds * RATE));
    uint32_t state = 12345;
    for (float& sample : samples) {
        state = state * 1664525u + 1013904223u;
        sample = static_cast<float>(0.5 * (static_cast<double>(state) / 2147483648.0 - 1.0));
    }
    return samples;
}

// What the README promises of the view's clock, seen from outside: the view
// refreshes at most once per 1/60 s of wall-clock time; each refresh moves
// its clock on by 1/60 s, so that a view polling 30 times a second draws a
// frame every other refresh while its readings change, and none while they do
// not; after the last block it runs 0.1 s more, six refreshes. Host blocks of
// one frame make the render take long enough for many refreshes.
TEST(ZintelHostView, TheViewRefreshesAtTheScreensPaceAndDrawsWhatChanged)
{
    const int AFTER_END = 6;
    const ScratchDir dir;
    const SoundFile silence(RATE, 1, std::vector<float>(8 * RATE, 0.0f));
    const Result quiet = runHost({"--json", "--block", "1", "--view", dir.path("quiet.png"), silence.path()});
    ASSERT_EQ(0, quiet.status) << quiet.err;
    const Json quietView = Json::parse(quiet.out).at("view");
    // A machine fast enough to render the noise in a few refreshes gets a
    // longer file.
    Result busy;
    Json busyView;
    for (double seconds = 8.0; seconds <= 128.0; seconds *= 4.0) {
        const SoundFile changing(RATE, 1, noise(seconds));
        busy = runHost({"--json", "--block", "1", "--view", dir.path("busy.png"), changing.path()});
        ASSERT_EQ(0, busy.status) << busy.err;
        busyView = Json::parse(busy.out).at("view");
        if (busyView.at("refreshes").get<double>() >= 12.0 + AFTER_END) {
            break;
        }
    }
    // No faster than the screen, in the wall-clock time of the whole run.
    using Run = std::pair<const Result*, const Json*>;
    for (const Run& run : {Run(&quiet, &quietView), Run(&busy, &busyView)}) {
        const double refreshes = run.second->at("refreshes").get<double>();
        EXPECT_LE(refreshes, 60.0 * run.first->seconds + AFTER_END + 1) << run.first->seconds << " s";
        EXPECT_LE(AFTER_END, refreshes);
    }
    // The first frames show the view as it opens; nothing changes afterwards.
    const double firstFrames = quietView.at("frames").get<double>();
    EXPECT_GE(4.0, firstFrames);

    const double refreshes = busyView.at("refreshes").get<double>() - AFTER_END;
    ASSERT_LE(12.0, refreshes) << "the render ended too soon to see the view's clock";
    // The readings change at every poll.
    const double drawn = busyView.at("frames").get<double>() - firstFrames;
    EXPECT_NEAR(refreshes / 2.0, drawn, 2.0) << refreshes << " refreshes";
}

// After the last block the view runs on for 0.1 s of its clock, six
// refreshes of 1/60 s: a file of no frames has no block after which the
// screen's pace could add one, so those are all it gets.
TEST(ZintelHostView, AfterTheLastBlockTheViewRunsOnForATenthOfASecond)
{
    const ScratchDir dir;
    const SoundFile sound(RATE, 2, {});
    const Json report = runJson({"--view", dir.path("view.png"), sound.path()});
    EXPECT_EQ(6, report.at("view").at("refreshes").get<int>());
}

// A plug-in whose view factory makes no view: the host says so and fails.
TEST(ZintelHostView, APlugInThatMakesNoViewIsAnError)
{
    const ScratchDir dir;
    const Result result =
        runHost({"--plugin", QORV_NOVIEW_PLUGIN, "--duration", "0.1", "--view", dir.path("view.png")});
    EXPECT_TRUE(isOneErrorLine(result)) << result.err;
    EXPECT_EQ(1, result.status);
    EXPECT_EQ("zintel-host: the plug-in made no view\n", result.err);
    EXPECT_NE(0, access(dir.path("view.png").c_str(), F_OK));
}

}

// The view is built from the description in the data folder beside the
// plug-in the host loads, not from the one the build installed.
TEST(ZintelHostView, TheViewIsTheDescriptionBesideThePlugIn)
{
    const ScratchDir dir;
    const std::string library = hosttest::stagePluginWithData(
        dir, {{"zintel.xml", "<qorvui><panel name='red' background-color='#f00'/></qorvui>\n"}});
    const SoundFile sound(RATE, 2, stereoSine(0.05, -20.0, -20.0));
    const std::string png = dir.path("view.png");
    const Result result = runHost({"--plugin", library, "--view", png, sound.path()});
    ASSERT_EQ(0, result.status) << result.err;
    const Image image = readPng(png);
    ASSERT_LT(0, image.width);
    ASSERT_LT(0, image.height);
    const unsigned char* centre = image.at(image.width / 2, image.height / 2);
    EXPECT_EQ(255, centre[0]);
    EXPECT_EQ(0, centre[1]);
    EXPECT_EQ(0, centre[2]);
}
