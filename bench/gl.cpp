// What presenting a panel costs on llvmpipe: a recorded 725 x 300 frame like
// the meter view's (background and panel fills, two LED bars drawn through
// their mask image in clipped segments, tick marks, about 120 glyphs of
// labels and titles) replayed into a view's GL context and presented, as the
// repaint manager does on the display-refresh thread. The peer is a raw-GL
// probe that puts the same pixels on the surface with the fewest GL calls
// (one batch per kind, glyphs from one atlas texture) and presents them the
// same way; the ratio is what the toolkit's generality costs. An empty frame
// presented gives the floor (clearing and reading back). All run in one
// process, their repetitions interleaved.
//
// Goal: under 5 ms per replayed frame.
#include "medians.h"

#include "ui/bufferedimage.h"
#include "ui/context.h"
#include "ui/deferredgraphics.h"
#include "ui/font.h"
#include "ui/initialize.h"
#include "ui/oglgraphics.h"
#include "util/ref.h"

#include "support/viewpixelformat.h"

#include "view/NSView.h"

#include <GL/gl.h>
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

namespace {

// Geometry shared by the recorded frame and the raw-GL probe: each bar starts 60 pixels in, is 600
// by 24, and sits at y 90 or 190 inside the panels filled at y 40 and 160.
const int WIDTH = 725;
const int HEIGHT = 300;
const int BAR_X = 60;
const int BAR_WIDTH = 600;
const int BAR_HEIGHT = 24;
const int BAR_Y[2] = {90, 190};

// These names register the cases and are looked up again by summarise, so the two uses must match
// exactly.
const char REPLAY[] = "replay+present/725x300";
const char PROBE[] = "raw_gl_probe+present/725x300";
const char PRESENT[] = "clear+present/725x300";

// Reports to stderr and exits with status 1. It never returns, so a caller needs no fallback path.
[[noreturn]] void fail(const char* message)
{
    fprintf(stderr, "bench_gl: %s\n", message);
    exit(1);
}

// LED cells: 4 pixels lit, 2 dark, with soft edges in alpha.
util::Ref<ui::BufferedImage> make_led_mask()
{
    // The mask is white everywhere, so its colour comes only from colour modulation. Where y runs
    // from 2 to 21 and x % 6 is below 4 it is covered, at alpha 128 on rows 2 and 21 and 255
    // between them; rows 0, 1, 22 and 23 and columns 4 and 5 of each 6 are clear.
    util::Ref<ui::BufferedImage> mask =
        util::adopt(new ui::BufferedImage(BAR_WIDTH, BAR_HEIGHT, ui::BUFFERED_IMAGE_TYPE_INT_RGBA));
    for (int x = 0; x < BAR_WIDTH; ++x) {
        for (int y = 0; y < BAR_HEIGHT; ++y) {
            const bool cell = x % 6 < 4 && y > 1 && y < BAR_HEIGHT - 2;
            const unsigned alpha = cell ? (y == 2 || y == BAR_HEIGHT - 3 ? 128u : 255u) : 0u;
            mask->setPixel(x, y, 255u, 255u, 255u, alpha);
        }
    }
    return mask;
}

int location(float db)
{
    // Maps -60 dB to 0 and +20 dB to BAR_WIDTH, truncating: -18 dB gives 42 / 80 * 600 = 315 and 0
    // dB gives 450.
    return static_cast<int>((db + 60.0f) / 80.0f * BAR_WIDTH);
}

// Records the frame as a level meter view paints it.
void record_frame(ui::Graphics& g, ui::Image* mask)
{
    // As the native panel starts a paint.
    g.setOrigin(0, 0);
    // The whole frame is the clip, which the bar segments later narrow and restore.
    g.setClipBounds(0, 0, WIDTH, HEIGHT);
    g.setClipEnabled(true);
    g.setColor(ui::Color(0.16f, 0.17f, 0.19f, 1.0f));
    g.fillRect(0, 0, WIDTH, HEIGHT);
    g.setColor(ui::Color(0.22f, 0.23f, 0.26f, 1.0f));
    g.fillRoundRect(10, 40, WIDTH - 20, 110, 6, 6);
    g.fillRoundRect(10, 160, WIDTH - 20, 110, 6, 6);
    g.setColor(ui::Color(0.9f, 0.9f, 0.92f, 1.0f));
    g.setFont(ui::Font("SansSerif", ui::FONT_STYLE_BOLD, 12));
    g.drawString("Zintel Demo  Peak and Loudness", 14, 12);
    g.setFont(ui::Font("SansSerif", ui::FONT_STYLE_PLAIN, 10));
    g.drawString("L", 40, BAR_Y[0] + 6);
    g.drawString("R", 40, BAR_Y[1] + 6);
    g.drawString("Upsample 4x  Hold 10 s  K-14", 14, 282);

    // Bar 0 shows a level of -12.5 dB with its hold at -6 dB, and bar 1 a level of -7 dB with its
    // hold at -2.5 dB.
    const float levels[2] = {-12.5f, -7.0f};
    const float holds[2] = {-6.0f, -2.5f};
    // Indices 0, 1 and 2 of both tables are the green, yellow and red bands, dim in one table and
    // bright in the other.
    const ui::Color unlit[3] = {ui::Color(0.0f, 0.25f, 0.0f, 1.0f), ui::Color(0.25f, 0.2f, 0.0f, 1.0f),
                                ui::Color(0.3f, 0.0f, 0.0f, 1.0f)};
    const ui::Color lit[3] = {ui::Color(0.1f, 0.9f, 0.1f, 1.0f), ui::Color(0.95f, 0.75f, 0.1f, 1.0f),
                              ui::Color(1.0f, 0.1f, 0.1f, 1.0f)};
    for (int bar = 0; bar < 2; ++bar) {
        // Translating to the bar's corner lets the mask draw at 0, 0 and lets the segment clips
        // use bar coordinates. Additive blending with colour modulation adds each tinted mask draw
        // onto what is already there.
        g.translate(BAR_X, BAR_Y[bar]);
        g.setBlendFactors(ui::BLEND_FACTOR_SRC_ALPHA, ui::BLEND_FACTOR_ONE);
        g.setColorModulateEnabled(true);
        const int litEnd = location(levels[bar]);
        const int holdStart = location(holds[bar]) - 2;
        // Consecutive entries bound the segments. The hold mark is 4 pixels wide around the hold
        // level: for bar 0, holdStart is location(-6) - 2 = 405 - 2 = 403, so the mark spans 403
        // to 407.
        const int events[] = {0, location(-18.0f), litEnd, holdStart, holdStart + 4, location(-6.0f),
                              location(0.0f), BAR_WIDTH};
        // For segment i, bands[i] picks the colour band and lights[i] says whether a bright pass
        // follows the dim one.
        const int bands[] = {0, 0, 1, 1, 1, 1, 2, 2};
        const bool lights[] = {true, true, false, true, false, false, false, false};
        // Restoring the saved clip before each clipRect keeps one segment's clip from carrying
        // into the next.
        const ui::Rectangle saved = g.getClipBounds();
        // Eight edges bound seven segments.
        for (int i = 0; i + 1 < 8; ++i) {
            g.setClipBounds(saved);
            g.clipRect(events[i], 0, events[i + 1] - events[i], BAR_HEIGHT);
            g.setColor(unlit[bands[i]]);
            // Every segment gets the dim pass, and lit segments add the bright pass over it in the
            // same place.
            g.drawImage(mask, 0, 0);
            if (lights[i]) {
                g.setColor(lit[bands[i]]);
                g.drawImage(mask, 0, 0);
            }
        }
        // Undoes the clip, translation, additive blending and modulation, because the ticks and
        // labels draw in frame coordinates with ordinary alpha blending.
        g.setClipBounds(saved);
        g.translate(-BAR_X, -BAR_Y[bar]);
        g.setBlendFactors(ui::BLEND_FACTOR_SRC_ALPHA, ui::BLEND_FACTOR_ONE_MINUS_SRC_ALPHA);
        g.setColorModulateEnabled(false);
        g.setColor(ui::Color(0.5f, 0.5f, 0.5f, 1.0f));
        const int tickY = BAR_Y[bar] + BAR_HEIGHT + 2;
        // Ticks fall every 6 dB up to -24 dB and every 2 dB after that: 7 up to -24, then 21 from
        // -22 to 18, so 28 per bar.
        for (int db = -60; db <= 18; db += db < -24 ? 6 : 2) {
            g.drawLine(BAR_X + location(static_cast<float>(db)), tickY, BAR_X + location(static_cast<float>(db)),
                       tickY + 4);
        }
        // Fourteen labels per bar, each centred on its tick by half its measured width. The 8
        // bytes of label hold the longest text, -60, with room to spare.
        for (int db = -60; db <= 18; db += 6) {
            char label[8];
            snprintf(label, sizeof(label), "%d", db);
            const int w = g.getStringBounds(label).getWidth();
            g.drawString(label, BAR_X + location(static_cast<float>(db)) - w / 2, tickY + 8);
        }
    }
    g.flush();
}

// One view with its context, made as the native view makes them.
// Runs the work with the view's context locked and current, as the repaint
// manager presents a panel.
template <typename Work>
void with_context(ui::Context* context, Work work)
{
    // The order is fixed: lock, make current, work, clear the current context, unlock. As a
    // result, no context stays current once the lock is released.
    context->lock();
    context->makeCurrentContext();
    work();
    ui::Context::setCurrentContext(0);
    context->unlock();
}

struct View {
    // Members are initialised in declaration order, and these initialisers rely on it: view must
    // exist before the context is created for it, and held must be set before context copies its
    // pointer.
    View()
        : view(new NSView(NSMakeRect(0, 0, WIDTH, HEIGHT)))
        , held(util::adopt(ui::Context::createDrawableContext(ui::NATIVE_CONTEXT_TYPE_NSOPENGL,
                                                              ui::PixelFormat(qorvtest::VIEW_ATTRIBUTES),
                                                              ui::NativePeer{{view}, ui::NATIVE_PEER_TYPE_NSVIEW},
                                                              0)))
        , context(held.get())
    {
        // A null context means no GL context could be made for the view, and every case needs one.
        if (0 == context) {
            fail("no GL context");
        }
    }
    ~View()
    {
        // The context reference is dropped before the view it was made for is released.
        held.reset();
        view->release();
    }
    NSView* view;
    util::Ref<ui::Context> held;
    ui::Context* context;
};

void BM_Replay(benchmark::State& state)
{
    View view;
    const util::Ref<ui::BufferedImage> mask = make_led_mask();
    // The frame is recorded once, outside the timed loop, so only replay and present are timed.
    ui::DeferredGraphics recording;
    record_frame(recording, mask.get());
    const std::unique_ptr<ui::OglGraphics> graphics(new ui::OglGraphics(view.context));
    // The graphics' size is set with the context locked and current, before any frame is drawn.
    with_context(view.context, [&graphics] { graphics->setSize(WIDTH, HEIGHT); });
    auto present = [&view, &graphics, &recording] {
        // The repaint manager's present of one panel.
        with_context(view.context, [&view, &graphics, &recording] {
            // Each present resets the graphics, replays the recording into it, flushes, and then
            // presents the buffer.
            graphics->reset();
            recording.run(*graphics);
            graphics->flush();
            view.context->flushBuffer();
        });
    };
    // Fonts, glyph textures and the mask texture are made once per view.
    present();
    // One presented frame per iteration. No items are counted, so summarise reads only the time.
    for (auto _ : state) {
        present();
    }
}

// The floor: an empty frame cleared and presented (mostly the read-back).
void BM_Present(benchmark::State& state)
{
    View view;
    // The same graphics and present steps as the replay but without the recording, so the
    // difference between the two is the replay's cost.
    const std::unique_ptr<ui::OglGraphics> graphics(new ui::OglGraphics(view.context));
    auto present = [&view, &graphics] {
        with_context(view.context, [&view, &graphics] {
            graphics->reset();
            graphics->flush();
            view.context->flushBuffer();
        });
    };
    with_context(view.context, [&graphics] { graphics->setSize(WIDTH, HEIGHT); });
    present();
    for (auto _ : state) {
        present();
    }
}

// The same pixels with the fewest calls.
void BM_RawGlProbe(benchmark::State& state)
{
    View view;
    // A 1024 by 32 RGBA texture holding the 600 by 24 mask in its first 24 rows and 600 columns;
    // here alpha is only ever 0 or 255.
    std::vector<unsigned char> maskTexels(static_cast<size_t>(1024) * 32 * 4, 0);
    for (int y = 0; y < BAR_HEIGHT; ++y) {
        for (int x = 0; x < BAR_WIDTH; ++x) {
            const bool cell = x % 6 < 4 && y > 1 && y < BAR_HEIGHT - 2;
            // Texel (x, y) starts at byte (y * 1024 + x) * 4.
            unsigned char* texel = &maskTexels[(static_cast<size_t>(y) * 1024 + x) * 4];
            texel[0] = texel[1] = texel[2] = 255;
            texel[3] = cell ? 255 : 0;
        }
    }
    // Glyph-like coverage in an atlas of 16 x 8 cells of 16 pixels.
    std::vector<unsigned char> atlas(static_cast<size_t>(256) * 128 * 4, 255);
    // Only the alpha bytes change, each set from a scramble of its byte index so that coverage
    // varies across the atlas.
    for (size_t i = 3; i < atlas.size(); i += 4) {
        atlas[i] = static_cast<unsigned char>((i * 2654435761u) >> 24);
    }
    GLuint textures[2];
    // Textures, viewport and projection are set up once, outside the timed loop.
    with_context(view.context, [&] {
        glGenTextures(2, textures);
        const struct {
            GLuint name;
            int width;
            int height;
            const unsigned char* texels;
        } uploads[2] = {{textures[0], 1024, 32, maskTexels.data()}, {textures[1], 256, 128, atlas.data()}};
        for (const auto& upload : uploads) {
            glBindTexture(GL_TEXTURE_2D, upload.name);
            glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, upload.width, upload.height, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                         upload.texels);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        }
        glViewport(0, 0, WIDTH, HEIGHT);
        glMatrixMode(GL_PROJECTION);
        glLoadIdentity();
        // Top 0 and bottom HEIGHT put the origin at the top left, as in the toolkit's coordinates,
        // so the same x and y values land in the same place.
        glOrtho(0, WIDTH, HEIGHT, 0, -1, 1);
        glMatrixMode(GL_MODELVIEW);
        glLoadIdentity();
    });

    // quad and textured only emit vertices; callers open and close each batch with glBegin and
    // glEnd.
    auto quad = [](int x, int y, int w, int h) {
        glVertex2i(x, y);
        glVertex2i(x + w, y);
        glVertex2i(x + w, y + h);
        glVertex2i(x, y + h);
    };
    auto textured = [](int x, int y, int w, int h, float s0, float t0, float s1, float t1) {
        glTexCoord2f(s0, t0);
        glVertex2i(x, y);
        glTexCoord2f(s1, t0);
        glVertex2i(x + w, y);
        glTexCoord2f(s1, t1);
        glVertex2i(x + w, y + h);
        glTexCoord2f(s0, t1);
        glVertex2i(x, y + h);
    };
    auto present = [&] {
        with_context(view.context, [&] {
            glClear(GL_COLOR_BUFFER_BIT);
            glEnable(GL_BLEND);
            glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
            // The three solid fills go in one untextured quad batch.
            glDisable(GL_TEXTURE_2D);
            glBegin(GL_QUADS);
            glColor4f(0.16f, 0.17f, 0.19f, 1.0f);
            quad(0, 0, WIDTH, HEIGHT);
            glColor4f(0.22f, 0.23f, 0.26f, 1.0f);
            quad(10, 40, WIDTH - 20, 110);
            quad(10, 160, WIDTH - 20, 110);
            glEnd();
            glEnable(GL_TEXTURE_2D);
            // Modulation tints the white mask by the current colour, and GL_ONE makes the draws
            // additive, as in the replayed bars.
            glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
            glBindTexture(GL_TEXTURE_2D, textures[0]);
            glBlendFunc(GL_SRC_ALPHA, GL_ONE);
            glEnable(GL_SCISSOR_TEST);
            for (int bar = 0; bar < 2; ++bar) {
                for (int segment = 0; segment < 7; ++segment) {
                    // Seven equal segments of 600 / 7 = 85 pixels; segment 1 starts at 60 + 600 /
                    // 7 = 145.
                    const int x0 = BAR_X + segment * BAR_WIDTH / 7;
                    // Scissor y counts from the bottom of the window: for bar 0 it is 300 - 90 -
                    // 24 = 186.
                    glScissor(x0, HEIGHT - BAR_Y[bar] - BAR_HEIGHT, BAR_WIDTH / 7, BAR_HEIGHT);
                    // The first three segments are drawn twice, as dim and bright passes, and the
                    // rest once, giving ten quads per bar.
                    for (int pass = 0; pass < (segment < 3 ? 2 : 1); ++pass) {
                        glBegin(GL_QUADS);
                        glColor4f(0.1f, 0.9f, 0.1f, 1.0f);
                        // Texture coordinates 600 / 1024 and 24 / 32 cover just the mask's part of
                        // the texture.
                        textured(BAR_X, BAR_Y[bar], BAR_WIDTH, BAR_HEIGHT, 0.0f, 0.0f, BAR_WIDTH / 1024.0f,
                                 BAR_HEIGHT / 32.0f);
                        glEnd();
                    }
                }
            }
            glDisable(GL_SCISSOR_TEST);
            glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
            glBindTexture(GL_TEXTURE_2D, textures[1]);
            glBegin(GL_QUADS);
            glColor4f(0.9f, 0.9f, 0.92f, 1.0f);
            // 120 glyphs go in one batch from one texture: 60 per row, 11 pixels apart, with rows
            // at y 12 and 132. Each glyph samples a 7 by 11 texel patch at the top left of its
            // 16-pixel cell.
            for (int glyph = 0; glyph < 120; ++glyph) {
                // As glyph stays below 120, cell equals glyph. Column cell % 16 and row cell / 16
                // give s and t, so glyph 17 reads s = 1/16, t = 1/8.
                const int cell = glyph % 128;
                const float s = (cell % 16) / 16.0f;
                const float t = (cell / 16) / 8.0f;
                textured(14 + (glyph % 60) * 11, 12 + (glyph / 60) * 120, 7, 11, s, t, s + 7 / 256.0f,
                         t + 11 / 128.0f);
            }
            glEnd();
            glDisable(GL_TEXTURE_2D);
            glBegin(GL_LINES);
            glColor4f(0.5f, 0.5f, 0.5f, 1.0f);
            // 70 tick lines, 8 pixels apart from x 60 to 612, alternating between the two bars.
            for (int tick = 0; tick < 70; ++tick) {
                const int x = BAR_X + tick * 8;
                const int y = BAR_Y[tick % 2] + BAR_HEIGHT + 2;
                glVertex2i(x, y);
                glVertex2i(x, y + 4);
            }
            glEnd();
            // Flush then present, the same last two steps as the replay.
            glFlush();
            view.context->flushBuffer();
        });
    };
    // A warm-up present outside the timing, as in the other cases.
    present();
    for (auto _ : state) {
        present();
    }
    // Deleting the textures needs the context current, so it runs inside with_context.
    with_context(view.context, [&textures] { glDeleteTextures(2, textures); });
}

void summarise(const qorvbench::MedianReporter& reporter)
{
    // Times are in milliseconds because every case is registered with that unit.
    printf("\nmilliseconds per presented frame:\n");
    for (const auto& entry : reporter.medians()) {
        printf("  %-32s %8.3f\n", entry.first.c_str(), entry.second.time);
    }
    const qorvbench::MedianReporter::Median* replay = reporter.find(REPLAY);
    const qorvbench::MedianReporter::Median* probe = reporter.find(PROBE);
    // The ratio is printed only when both cases ran, so a filtered run still prints its medians.
    if (replay && probe) {
        // The goal compares the replay's median alone against 5 ms.
        printf("ratio replay / raw-GL probe: %.2f (goal: replay under 5 ms: %s)\n", replay->time / probe->time,
               replay->time < 5.0 ? "met" : "not met");
    }
}

}

int main(int argc, char** argv)
{
    // Sets 9 interleaved repetitions and stops on an unrecognised flag.
    if (!qorvbench::initialize(argc, argv)) {
        return 1;
    }
    // The toolkit is initialised before any view or graphics exists and is released only after the
    // summary.
    ui::Initialize();
    benchmark::RegisterBenchmark(REPLAY, BM_Replay)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark(PROBE, BM_RawGlProbe)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark(PRESENT, BM_Present)->Unit(benchmark::kMillisecond);
    qorvbench::MedianReporter reporter;
    // The reporter prints the usual console report and keeps each case's median for summarise.
    benchmark::RunSpecifiedBenchmarks(&reporter);
    summarise(reporter);
    ui::Release();
    return 0;
}
