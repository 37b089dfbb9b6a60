// Contexts used from two threads, as the native view (main thread) and the
// display-refresh thread use them. Plain fills only: under the thread
// sanitizer llvmpipe rasterises on the calling thread and textures are slow.
#include "support/glsurface.h"

#include "opengl/NSOpenGL.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

namespace {

using qorvtest::GlSurface;

ViewImage present_fill(GlSurface& surface, const ui::Color& color)
{
    return surface.frame([&color](ui::OglGraphics& g) {
        g.setColor(color);
        g.fillRect(0, 0, 16, 16);
    });
}

// The view makes its context current outside the lock; the display thread
// must still be able to draw with it.
TEST(ContextThreads, CurrentOnOneThreadWithoutTheLockDrawnOnAnotherUnderIt)
{
    GlSurface surface(16, 16);
    surface.context()->makeCurrentContext();
    EXPECT_EQ(nullptr, NSOpenGLTesting::getBoundContext());
    ViewImage shown;
    std::thread display([&surface, &shown] {
        shown = present_fill(surface, ui::Color(0.0f, 1.0f, 0.0f, 1.0f));
        EXPECT_EQ(nullptr, NSOpenGLTesting::getBoundContext());
    });
    display.join();
    EXPECT_TRUE(qorvtest::near({0, 255, 0, 255}, qorvtest::pixel(shown, 8, 8), 0));
    // Made current before, bound now that this thread holds the lock.
    surface.context()->lock();
    EXPECT_NE(nullptr, NSOpenGLTesting::getBoundContext());
    surface.context()->lock();
    surface.context()->unlock();
    EXPECT_NE(nullptr, NSOpenGLTesting::getBoundContext());
    surface.context()->unlock();
    EXPECT_EQ(nullptr, NSOpenGLTesting::getBoundContext());
    ui::Context::setCurrentContext(0);
}

// Frames presented from two threads in turn, each checked under the lock
// right after it was presented.
TEST(ContextThreads, TwoThreadsTakeTurnsPresenting)
{
    GlSurface surface(16, 16);
    std::atomic<int> wrong(0);
    auto painter = [&surface, &wrong](float red) {
        for (int i = 0; i < 30; ++i) {
            surface.context()->lock();
            const ViewImage shown = present_fill(surface, ui::Color(red, 0.0f, 1.0f - red, 1.0f));
            const qorvtest::Rgba p = qorvtest::pixel(shown, 3, 3);
            wrong += p.r != qorvtest::unorm(red) || p.b != qorvtest::unorm(1.0f - red);
            surface.context()->unlock();
        }
    };
    std::thread other(painter, 1.0f);
    painter(0.0f);
    other.join();
    EXPECT_EQ(0, wrong.load());
    EXPECT_EQ(60u, surface.view()->getPresentedFrameCount());
}

// The native view may drop its context while it holds the context's lock.
TEST(ContextThreads, TheThreadHoldingTheLockMayReleaseTheContext)
{
    const qorvtest::NSHolder<NSView> view(new NSView(NSMakeRect(0, 0, 8, 8)));
    util::Ref<ui::Context> context = util::adopt(ui::Context::createDrawableContext(
        ui::NATIVE_CONTEXT_TYPE_NSOPENGL, ui::PixelFormat(qorvtest::VIEW_ATTRIBUTES),
        ui::NativePeer{{view.get()}, ui::NATIVE_PEER_TYPE_NSVIEW}, 0));
    ASSERT_TRUE(context);
    context->lock();
    context->lock();
    context->makeCurrentContext();
    EXPECT_NE(nullptr, NSOpenGLTesting::getBoundContext());
    context.reset();
    EXPECT_EQ(nullptr, NSOpenGLTesting::getBoundContext());
    EXPECT_EQ(nullptr, NSOpenGLContext::currentContext());
}

TEST(ContextThreads, ADestroyedContextIsNoThreadsCurrentContext)
{
    NSOpenGLContext* seen = 0;
    {
        GlSurface surface(4, 4);
        surface.context()->makeCurrentContext();
        seen = NSOpenGLContext::currentContext();
        EXPECT_NE(nullptr, seen);
        std::thread other([&surface] {
            surface.context()->makeCurrentContext();
            EXPECT_NE(nullptr, NSOpenGLContext::currentContext());
        });
        other.join();
    }
    EXPECT_EQ(nullptr, NSOpenGLContext::currentContext());
}

}
