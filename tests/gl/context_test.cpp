/*
 * Exercises ui::Context creation against NSOpenGLTesting and DisplayTesting, which inject failures
 * and report requests, while LogCapture records the warnings. Drawable contexts are checked for
 * attribute translation, stepwise reduction after failed attempts, size tracking, presentation,
 * preserving the current context, swap bounds and display reconfiguration. Full-screen contexts
 * are checked for capture, mode switch and fade, and every failure must leave the display
 * uncaptured in its starting mode. The control objects keep state between calls, so cases that set
 * failures reset them first.
 */
#include "support/glsurface.h"
#include "support/logcapture.h"

#include "ui/context.h"
#include "util/ref.h"

#include "display/CGDirectDisplay.h"
#include "opengl/NSOpenGL.h"
#include "view/NSView.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using qorvtest::LogCapture;

// One REDUCING line follows each failed attempt that still has attributes left to drop. The
// warnings name which step failed.
const std::string REDUCING = "INFO: Reducing pixel format requirements.";
const std::string NO_PIXEL_FORMAT = "WARNING: Context: failed to create pixel format.";
const std::string NO_CONTEXT = "WARNING: Context: failed to create context.";

ui::PixelFormatAttribute word(unsigned int value)
{
    // Casts a raw number to an attribute so that values such as a colour size can sit in an
    // attribute list.
    return static_cast<ui::PixelFormatAttribute>(value);
}

// A view and the drawable context made for it (or null).
struct Drawable {
    // view is declared before context, so it is built first and view.get() is valid when the
    // context is created. adopt takes the creation reference without adding another.
    explicit Drawable(const ui::PixelFormat& format, ui::NativePeerType type = ui::NATIVE_PEER_TYPE_NSVIEW,
                      ui::NativeContextType contextType = ui::NATIVE_CONTEXT_TYPE_NSOPENGL, int width = 64,
                      int height = 32)
        : view(new NSView(NSMakeRect(0, 0, width, height)))
        , context(util::adopt(ui::Context::createDrawableContext(contextType, format,
                                                                 ui::NativePeer{{view.get()}, type}, 0)))
    {
    }
    qorvtest::NSHolder<NSView> view;
    util::Ref<ui::Context> context;
};

// Fills a 64 x 32 surface with the colour, blending off.
void fill(ui::OglGraphics& graphics, const ui::Color& color)
{
    // ONE, ZERO replaces the destination with the source colour, alpha included. The pixel read
    // back is then the colour itself, not a blend with what was there.
    graphics.setBlendFactors(ui::BLEND_FACTOR_ONE, ui::BLEND_FACTOR_ZERO);
    graphics.setColor(color);
    graphics.fillRect(0, 0, 64, 32);
    graphics.flush();
}

// Presents the drawable, whose context the caller locked and made current,
// lets go of the context and gives what the view shows.
ViewImage present(Drawable& drawable)
{
    // The caller must have locked the context and made it current. This flushes first, then clears
    // the current context and unlocks, before reading what the view shows.
    drawable.context->flushBuffer();
    ui::Context::setCurrentContext(0);
    drawable.context->unlock();
    ViewImage image;
    drawable.view->copyPresentedImage(&image);
    return image;
}

// Concatenates the lines the given number of times. Each failed attempt logs the same pair of
// lines.
std::vector<std::string> repeat(const std::vector<std::string>& lines, int times)
{
    std::vector<std::string> result;
    for (int i = 0; i < times; ++i) {
        result.insert(result.end(), lines.begin(), lines.end());
    }
    return result;
}

TEST(Context, TheViewListIsTranslatedAndSatisfiedAtOnce)
{
    LogCapture log;
    Drawable drawable((ui::PixelFormat(qorvtest::VIEW_ATTRIBUTES)));
    ASSERT_TRUE(drawable.context);
    // A count of 1 shows that adopt kept the creation reference without adding another.
    EXPECT_EQ(1, drawable.context->getRefCount());
    EXPECT_EQ(std::vector<std::string>{}, log.lines());
    // Satisfied at the first try: one request and no log lines.
    EXPECT_EQ(1u, NSOpenGLTesting::getPixelFormatRequestCount());
    const std::vector<NSOpenGLPixelFormatAttribute> translated = {80, 5, 73, 96, 8, 24, 11, 8, 0};
    EXPECT_EQ(translated, NSOpenGLTesting::getLastPixelFormatRequest());
}

// Without an accelerated renderer the view still gets a context, after
// giving up alpha size, colour size, offline renderers and acceleration; the
// buffer keeps eight bits of alpha, as a translucent fill shows.
TEST(Context, WithoutAnAcceleratedRendererFourAttributesAreDropped)
{
    // Making acceleration unsatisfiable forces reductions. Four requests fail, each followed by
    // REDUCING, and the fifth succeeds with two attributes and a terminator.
    NSOpenGLTesting::setUnsatisfiable({NSOpenGLPFAAccelerated});
    LogCapture log;
    Drawable drawable((ui::PixelFormat(qorvtest::VIEW_ATTRIBUTES)));
    ASSERT_TRUE(drawable.context);
    EXPECT_EQ(repeat({NO_PIXEL_FORMAT, REDUCING}, 4), log.lines());
    EXPECT_EQ(5u, NSOpenGLTesting::getPixelFormatRequestCount());
    EXPECT_EQ((std::vector<NSOpenGLPixelFormatAttribute>{80, 5, 0}), NSOpenGLTesting::getLastPixelFormatRequest());

    ui::OglGraphics graphics(drawable.context.get());
    drawable.context->lock();
    drawable.context->makeCurrentContext();
    graphics.setSize(64, 32);
    graphics.reset();
    fill(graphics, ui::Color(0.25f, 0.5f, 0.75f, 0.5f));
    // 0.25, 0.5 and 0.75 of 255 round to 64, 128 and 191. An alpha of 128 shows that the buffer
    // kept alpha rather than storing the fill as opaque.
    EXPECT_TRUE(qorvtest::near({64, 128, 191, 128}, qorvtest::pixel(present(drawable), 10, 10)));
}

TEST(Context, AnEmptyListIsTriedOnce)
{
    {
        LogCapture log;
        // PixelFormat(0) gives an empty list, which succeeds with a single request.
        Drawable drawable((ui::PixelFormat(0)));
        EXPECT_TRUE(drawable.context);
        EXPECT_EQ(std::vector<std::string>{}, log.lines());
        EXPECT_EQ(1u, NSOpenGLTesting::getPixelFormatRequestCount());
    }
    NSOpenGLTesting::reset();
    // With the second argument true, even the empty list fails. Nothing is left to drop, so there
    // is one warning, no REDUCING line, and one request.
    NSOpenGLTesting::setUnsatisfiable({}, true);
    LogCapture log;
    Drawable drawable((ui::PixelFormat(0)));
    EXPECT_FALSE(drawable.context);
    EXPECT_EQ(std::vector<std::string>{NO_PIXEL_FORMAT}, log.lines());
    EXPECT_EQ(1u, NSOpenGLTesting::getPixelFormatRequestCount());
}

TEST(Context, FailuresAreWarnedAndEveryReductionTried)
{
    struct Case {
        const char* name;
        bool contextFails;
        ui::NativeContextType type;
        std::string warning;
    };
    const Case cases[] = {
        {"no context", true, ui::NATIVE_CONTEXT_TYPE_NSOPENGL, NO_CONTEXT},
        {"AGL, which is not provided", false, ui::NATIVE_CONTEXT_TYPE_AGL, NO_PIXEL_FORMAT},
    };
    for (const Case& c : cases) {
        // Resetting per case keeps one case's failure settings and request count out of the next.
        NSOpenGLTesting::reset();
        NSOpenGLTesting::setContextCreationFails(c.contextFails);
        LogCapture log;
        Drawable drawable(ui::PixelFormat(qorvtest::VIEW_ATTRIBUTES), ui::NATIVE_PEER_TYPE_NSVIEW, c.type);
        EXPECT_FALSE(drawable.context) << c.name;
        // Six attributes: seven tries, the last with the empty list.
        std::vector<std::string> expected = repeat({c.warning, REDUCING}, 6);
        // The seventh attempt, with an empty list, has nothing left to drop, so it ends with the
        // warning alone.
        expected.push_back(c.warning);
        EXPECT_EQ(expected, log.lines()) << c.name;
    }
}

TEST(Context, OnlyAViewTakesADrawable)
{
    LogCapture log;
    // A peer of the HIView type fails when the drawable is set. The single log line shows that no
    // attribute reduction follows.
    Drawable drawable(ui::PixelFormat(qorvtest::VIEW_ATTRIBUTES), ui::NATIVE_PEER_TYPE_HIVIEW);
    EXPECT_FALSE(drawable.context);
    EXPECT_EQ(std::vector<std::string>{"WARNING: Context: failed to set drawable."}, log.lines());
}

TEST(ContextDeathTest, OnlyTheTwoKindsAreAccepted)
{
    const ui::NativePeer peer = {{0}, ui::NATIVE_PEER_TYPE_NSVIEW};
    // Type 1 is neither accepted kind. A negative width or bpp trips an assertion whose message
    // names createFullScreenContext.
    EXPECT_DEATH(ui::Context::createDrawableContext(static_cast<ui::NativeContextType>(1), ui::PixelFormat(0),
                                                    peer, 0),
                 "\\(NATIVE_CONTEXT_TYPE_AGL == type \\|\\| NATIVE_CONTEXT_TYPE_NSOPENGL == type\\)");
    EXPECT_DEATH(ui::Context::createFullScreenContext(ui::NATIVE_CONTEXT_TYPE_NSOPENGL, ui::PixelFormat(0), -1,
                                                      600, 32, 0),
                 "\\(width >= 0\\), function createFullScreenContext");
    EXPECT_DEATH(ui::Context::createFullScreenContext(ui::NATIVE_CONTEXT_TYPE_NSOPENGL, ui::PixelFormat(0), 800,
                                                      600, -8, 0),
                 "\\(bpp >= 0\\), function createFullScreenContext");
}

TEST(Context, SizeFollowsTheViewUntilTheViewGoes)
{
    Drawable drawable(ui::PixelFormat(qorvtest::VIEW_ATTRIBUTES), ui::NATIVE_PEER_TYPE_NSVIEW,
                      ui::NATIVE_CONTEXT_TYPE_NSOPENGL, 300, 150);
    ASSERT_TRUE(drawable.context);
    EXPECT_EQ(300, drawable.context->getWidth());
    EXPECT_EQ(150, drawable.context->getHeight());
    // A 320.7 x 10.2 frame truncates to 320 x 10. The origin has no effect on the size.
    drawable.view->setFrame(NSMakeRect(5, 5, 320.7, 10.2));
    EXPECT_EQ(320, drawable.context->getWidth());
    EXPECT_EQ(10, drawable.context->getHeight());
    // Once the view is released, the size drops to 0 x 0. The lock, update and flushBuffer that
    // follow must still run without a view.
    drawable.view.reset();
    EXPECT_EQ(0, drawable.context->getWidth());
    EXPECT_EQ(0, drawable.context->getHeight());
    // Nothing to present into, nothing to follow.
    drawable.context->lock();
    drawable.context->update();
    drawable.context->flushBuffer();
    drawable.context->unlock();
}

// The read-back gives rows from the top whether GL turns them over or the
// stand-in does.
TEST(Context, PresentedRowsRunFromTheTop)
{
    for (bool refused : {false, true}) {
        // Runs with the pack-invert request honoured and with it refused. In both cases row 0 must
        // be red, row 3 blue, and row 1 transparent black, with zero tolerance.
        NSOpenGLTesting::setPackInvertRefused(refused);
        qorvtest::GlSurface surface(3, 4);
        const ViewImage image = surface.frame([](ui::OglGraphics& g) {
            g.setColor(ui::Color(1.0f, 0.0f, 0.0f, 1.0f));
            g.fillRect(0, 0, 3, 1);
            g.setColor(ui::Color(0.0f, 0.0f, 1.0f, 1.0f));
            g.fillRect(0, 3, 3, 1);
        });
        EXPECT_TRUE(qorvtest::near({255, 0, 0, 255}, qorvtest::pixel(image, 1, 0), 0)) << refused;
        EXPECT_TRUE(qorvtest::near({0, 0, 0, 0}, qorvtest::pixel(image, 1, 1), 0)) << refused;
        EXPECT_TRUE(qorvtest::near({0, 0, 255, 255}, qorvtest::pixel(image, 1, 3), 0)) << refused;
    }
}

// Presenting one view from a thread that has another context current, with
// the presented context's lock taken by the caller or only by the
// presentation, leaves that other context current: drawing goes on into it.
// A thread with nothing current still has nothing bound afterwards.
TEST(Context, PresentingAnotherContextLeavesTheCurrentOneCurrent)
{
    Drawable first((ui::PixelFormat(qorvtest::VIEW_ATTRIBUTES)));
    Drawable second((ui::PixelFormat(qorvtest::VIEW_ATTRIBUTES)));
    ASSERT_TRUE(first.context);
    ASSERT_TRUE(second.context);
    // graphics draws only into first; second is only flushed.
    ui::OglGraphics graphics(first.context.get());
    for (bool heldByCaller : {false, true}) {
        SCOPED_TRACE(heldByCaller ? "the caller holds the presented context" : "only the presentation locks it");
        first.context->lock();
        first.context->makeCurrentContext();
        graphics.setSize(64, 32);
        graphics.reset();
        if (heldByCaller) {
            second.context->lock();
        }
        // second is flushed while first is current. If that left second current, the green fill
        // would go to second and presenting first would not show green.
        second.context->flushBuffer();
        fill(graphics, ui::Color(0.0f, 1.0f, 0.0f, 1.0f));
        if (heldByCaller) {
            second.context->unlock();
        }
        EXPECT_TRUE(qorvtest::near({0, 255, 0, 255}, qorvtest::pixel(present(first), 10, 10)));
    }
    // With no context current, flushing second must leave nothing bound.
    second.context->lock();
    second.context->flushBuffer();
    EXPECT_EQ(nullptr, NSOpenGLTesting::getBoundContext());
    second.context->unlock();
}

TEST(Context, SwapBoundsRoundTrip)
{
    Drawable drawable(ui::PixelFormat(qorvtest::VIEW_ATTRIBUTES), ui::NATIVE_PEER_TYPE_NSVIEW,
                      ui::NATIVE_CONTEXT_TYPE_NSOPENGL, 200, 100);
    ASSERT_TRUE(drawable.context);
    // The fractional origin truncates: 10.9 becomes 10 and 20.2 becomes 20.
    drawable.context->setSwapBounds(ui::Rectangle(10.9, 20.2, 30, 40));
    EXPECT_EQ(ui::Rectangle(10, 20, 30, 40), drawable.context->getSwapBounds());
    EXPECT_FALSE(drawable.context->isSwapBoundsEnabled());
    drawable.context->setSwapBoundsEnabled(true);
    EXPECT_TRUE(drawable.context->isSwapBoundsEnabled());
    drawable.context->setSwapBoundsEnabled(false);
    EXPECT_FALSE(drawable.context->isSwapBoundsEnabled());
}

TEST(Context, DrawablesFollowReconfigurationsAndAreClampedToTheLargestPbuffer)
{
    // Each GlSurface adds one reconfiguration callback and removes it when destroyed, so the count
    // returns to its starting value after the block.
    const unsigned before = DisplayTesting::getReconfigurationCallbackCount();
    {
        qorvtest::GlSurface surface(40, 20);
        EXPECT_EQ(before + 1, DisplayTesting::getReconfigurationCallbackCount());
        surface.view()->setFrame(NSMakeRect(0, 0, 50, 30));
        // A reconfiguration with the moved flag makes the drawable take the view's new 50 x 30
        // size.
        DisplayTesting::reconfigure(kCGDisplayMovedFlag);
        ViewImage image = surface.frame([](ui::OglGraphics&) {});
        EXPECT_EQ(50, image.width);
        EXPECT_EQ(30, image.height);

        surface.view()->setFrame(NSMakeRect(0, 0, 5000, 3));
        LogCapture log;
        // A width of 5000 is above 4096, so the width is clamped and logged while the height of 3
        // is kept.
        DisplayTesting::reconfigure(kCGDisplayMovedFlag);
        EXPECT_EQ(std::vector<std::string>{"NSOpenGLContext: a drawable of 5000 x 3 pixels is clamped to 4096 x 3."},
                  log.lines());
        image = surface.frame([](ui::OglGraphics&) {});
        EXPECT_EQ(4096, image.width);
        EXPECT_EQ(3, image.height);
    }
    EXPECT_EQ(before, DisplayTesting::getReconfigurationCallbackCount());
}

// Full screen ----------------------------------------------------------------

const ui::PixelFormatAttribute FULL_SCREEN_ATTRIBUTES[] = {ui::PIXEL_FORMAT_ATTRIBUTE_FULL_SCREEN,
                                                           ui::PIXEL_FORMAT_ATTRIBUTE_DOUBLE_BUFFER,
                                                           ui::PIXEL_FORMAT_ATTRIBUTE_COLOR_SIZE, word(24), word(0)};

// Adopts the created reference. The default format asks for full screen, a double buffer and
// 24-bit colour.
util::Ref<ui::Context> full_screen(int width, int height, int bpp,
                                   const ui::PixelFormat& format = ui::PixelFormat(FULL_SCREEN_ATTRIBUTES))
{
    return util::adopt(
        ui::Context::createFullScreenContext(ui::NATIVE_CONTEXT_TYPE_NSOPENGL, format, width, height, bpp, 0));
}

bool current_mode_is(int width, int height, int bpp)
{
    // Compares the mode DisplayTesting lists for these numbers with the main display's current
    // mode. The display starts in 1440 x 900 x 32.
    return DisplayTesting::getMode(width, height, bpp) == CGDisplayCurrentMode(CGMainDisplayID());
}

TEST(FullScreenContext, SwitchesTheCapturedDisplayAndSwitchesBack)
{
    LogCapture log;
    util::Ref<ui::Context> context = full_screen(800, 600, 32);
    ASSERT_TRUE(context);
    EXPECT_EQ(800, context->getWidth());
    EXPECT_EQ(600, context->getHeight());
    EXPECT_TRUE(DisplayTesting::isCaptured());
    EXPECT_TRUE(current_mode_is(800, 600, 32));
    // The fade ended with the creation: the display is back from black.
    EXPECT_FALSE(DisplayTesting::hasFadeReservation());
    EXPECT_EQ(0.0f, DisplayTesting::getFadeBlend());
    // The main display's mask follows the list.
    EXPECT_EQ((std::vector<NSOpenGLPixelFormatAttribute>{54, 5, 8, 24, 84, 1, 0}),
              NSOpenGLTesting::getLastPixelFormatRequest());
    // Dropping the only reference releases the capture and restores 1440 x 900 x 32.
    context.reset();
    EXPECT_FALSE(DisplayTesting::isCaptured());
    EXPECT_TRUE(current_mode_is(1440, 900, 32));
    EXPECT_FALSE(DisplayTesting::hasFadeReservation());
    EXPECT_EQ(std::vector<std::string>{}, log.lines());
}

TEST(FullScreenContext, TheCurrentModeIsNoSuitableMode)
{
    LogCapture log;
    // Asking for the current mode fails with a warning before anything is captured or any pixel
    // format is requested. 4000 x 3000 has no larger mode, so its best match is the current mode
    // too.
    EXPECT_FALSE(full_screen(1440, 900, 32));
    // Too large for every mode: the best is the current one too.
    EXPECT_FALSE(full_screen(4000, 3000, 32));
    EXPECT_EQ(repeat({"WARNING: Context: failed to find suitable display mode."}, 2), log.lines());
    EXPECT_FALSE(DisplayTesting::isCaptured());
    EXPECT_EQ(0u, NSOpenGLTesting::getPixelFormatRequestCount());
}

TEST(FullScreenContext, FailuresLeaveTheDisplayAsItWas)
{
    struct Case {
        const char* name;
        DisplayCall call;
        bool noRenderer;
        ui::PixelFormat format;
        std::vector<std::string> lines;
    };
    const Case cases[] = {
        {"capture refused", DISPLAY_CALL_CAPTURE, false, ui::PixelFormat(FULL_SCREEN_ATTRIBUTES),
         {"WARNING: Context: A general failure occurred."}},
        {"mode switch refused", DISPLAY_CALL_SWITCH_TO_MODE, false, ui::PixelFormat(FULL_SCREEN_ATTRIBUTES),
         {"WARNING: Context: The requested operation could not be completed as the indicated resources were not "
          "found."}},
        {"no renderer", DISPLAY_CALL__count, true, ui::PixelFormat(0), {NO_PIXEL_FORMAT}},
        {"format without full screen", DISPLAY_CALL__count, false, ui::PixelFormat(0),
         {"WARNING: Context: failed to make context full screen."}},
    };
    for (const Case& c : cases) {
        DisplayTesting::reset();
        NSOpenGLTesting::reset();
        // DISPLAY_CALL__count marks a case with no display failure. The capture case gets code
        // 1000 and the mode-switch case 1011, and each logs its text from the table.
        if (DISPLAY_CALL__count != c.call) {
            DisplayTesting::setFailure(c.call, DISPLAY_CALL_CAPTURE == c.call ? 1000 : 1011);
        }
        // The no-renderer case makes even the empty list fail. The last case gets a format but no
        // full-screen attribute, so making it full screen fails.
        NSOpenGLTesting::setUnsatisfiable({}, c.noRenderer);
        LogCapture log;
        EXPECT_FALSE(full_screen(640, 480, 32, c.format)) << c.name;
        EXPECT_EQ(c.lines, log.lines()) << c.name;
        EXPECT_FALSE(DisplayTesting::isCaptured()) << c.name;
        EXPECT_TRUE(current_mode_is(1440, 900, 32)) << c.name;
        EXPECT_FALSE(DisplayTesting::hasFadeReservation()) << c.name;
    }
}

TEST(FullScreenContext, FadeFailuresAreWarnedAndTheContextIsMade)
{
    struct Case {
        DisplayCall call;
        std::string line;
    };
    const Case cases[] = {
        {DISPLAY_CALL_ACQUIRE_FADE_RESERVATION, "WARNING: Failed to acquire fade reservation: 1011."},
        {DISPLAY_CALL_FADE, "WARNING: Failed to fade out display: 1001."},
        {DISPLAY_CALL_RELEASE_FADE_RESERVATION, "WARNING: Error fading in display: -1."},
    };
    for (const Case& c : cases) {
        DisplayTesting::reset();
        // Each failing fade step gets its own code, which its warning prints as a number. The
        // context is still made in the requested 640 x 480 x 8 mode.
        DisplayTesting::setFailure(c.call, DISPLAY_CALL_ACQUIRE_FADE_RESERVATION == c.call ? 1011
                                           : DISPLAY_CALL_FADE == c.call                    ? 1001
                                                                                            : -1);
        LogCapture log;
        util::Ref<ui::Context> context = full_screen(640, 480, 8);
        EXPECT_TRUE(context);
        EXPECT_TRUE(current_mode_is(640, 480, 8));
        EXPECT_EQ(std::vector<std::string>{c.line}, log.lines());
        // Clears the failure before the context is destroyed at the end of the iteration, so its
        // teardown runs without the injected error.
        DisplayTesting::setFailure(c.call, kCGErrorSuccess);
    }
}

TEST(FullScreenContext, DisplayErrorsAreLoggedFromTheTable)
{
    struct Case {
        CGError code;
        const char* text;
    };
    // Null: the code is not in the table and logs nothing.
    const Case cases[] = {
        {1000, "A general failure occurred."},
        {1001, "One or more of the parameters passed to a function were invalid.  Check for NULL pointers."},
        {1002, "The parameter representing a connection to the window server is invalid."},
        {1003, "The CPSProcessSerNum or context identifier parameter is not valid."},
        {1004, "The requested operation is inappropriate for the parameters passed in, or the current system "
               "state."},
        {1005, "A parameter, typically a C string, is too long to be used without truncation."},
        {1006, "Return value from obsolete function stubs present for binary compatability, but not normally "
               "called."},
        {1007, "A parameter passed in has a value that is inappropriate, or which does not map to a useful "
               "operation value."},
        {1008, "A data type or token was encountered that did not match the expected type or token."},
        {1009, "An operation relative to a known point or coordinate could not be done, as there is no known "
               "point."},
        {1010, "The requested operation is not valid for the parameters passed in, or the current system state."},
        {1011, "The requested operation could not be completed as the indicated resources were not found."},
        {1012, 0},
        {1013, 0},
        {1014, 0},
        {1015, "The application being launched requires a newer version of Mac OS X."},
        {1016, "Macintosh Manager is active, and this application is not permitted to run."},
        {-1, 0},
    };
    for (const Case& c : cases) {
        // Each code is injected at capture, so creation always fails. Codes with text log
        // "WARNING: Context: " followed by it; codes with null text log nothing.
        DisplayTesting::setFailure(DISPLAY_CALL_CAPTURE, c.code);
        LogCapture log;
        EXPECT_FALSE(full_screen(800, 600, 16));
        const std::vector<std::string> expected =
            c.text ? std::vector<std::string>{std::string("WARNING: Context: ") + c.text} : std::vector<std::string>{};
        EXPECT_EQ(expected, log.lines()) << c.code;
    }
    EXPECT_FALSE(DisplayTesting::isCaptured());
}

}
