#ifndef TESTS_SUPPORT_GLSURFACE_H
#define TESTS_SUPPORT_GLSURFACE_H

#include "ui/context.h"
#include "ui/oglgraphics.h"
#include "util/ref.h"

#include "support/viewpixelformat.h"

#include "view/NSView.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>

// For tests that draw with OpenGL and read back what llvmpipe rendered
// (link qorv_test_gl). Linking it also starts the toolkit for the whole
// test program (fonts need its font cache), runs llvmpipe without threads
// under the thread and address sanitizers, and puts the GL and display
// stand-ins' test hooks back before every test.

namespace ui {
class Component;
}

namespace qorvtest {

// Holds the creator's retain of a platform object (a view).
struct NSObjectRelease {
    void operator()(NSObject* object) const { object->release(); }
};
template <typename T>
using NSHolder = std::unique_ptr<T, NSObjectRelease>;

// A view of the given size with a drawable context and a graphics object
// sized to it, as the native view makes them.
class GlSurface {
public:
    GlSurface(int width, int height);
    ~GlSurface();
    GlSurface(const GlSurface&) = delete;
    GlSurface& operator=(const GlSurface&) = delete;

    NSView* view() const { return m_view.get(); }
    ui::Context* context() const { return m_context.get(); }
    ui::OglGraphics& graphics() const { return *m_graphics; }

    // One frame: with the context locked and current, reset, paint, flush
    // and present; returns what the view shows.
    ViewImage frame(const std::function<void(ui::OglGraphics&)>& paint);
    // One frame of the component alone, painted as its container would paint
    // it: clipped to its size, in its foreground colour and its font.
    ViewImage frameOf(ui::Component& component);
    // Runs code with the context locked and current (GL queries).
    void withContext(const std::function<void()>& code);
    // Changes the view's frame and tells the context and the graphics.
    void resize(int width, int height);

private:
    NSHolder<NSView> m_view;
    util::Ref<ui::Context> m_context;
    std::unique_ptr<ui::OglGraphics> m_graphics;
};

struct Rgba {
    int r;
    int g;
    int b;
    int a;
};

Rgba pixel(const ViewImage& image, int x, int y);
// Each channel within `tolerance` (GL rounds colours to 8 bits).
::testing::AssertionResult near(const Rgba& expected, const Rgba& actual, int tolerance = 1);
// A colour component's 8-bit value.
int unorm(double value);

}

#endif
