#ifndef TESTS_GL_GLSUPPORT_H
#define TESTS_GL_GLSUPPORT_H

#include "ui/context.h"
#include "ui/oglgraphics.h"
#include "util/ref.h"

#include "view/NSView.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace gltest {

// The list every native view asks for: window, double buffer, accelerated,
// offline renderers, colour size 24, alpha size 8.
extern const ui::PixelFormatAttribute VIEW_ATTRIBUTES[];

// Holds the creator's retain of a platform object (a view).
struct NSObjectRelease {
    void operator()(NSObject* object) const { object->release(); }
};
template <typename T>
using NSHolder = std::unique_ptr<T, NSObjectRelease>;

// A view of the given size with a drawable context and a graphics object
// sized to it, as the native view makes them.
class Surface {
public:
    Surface(int width, int height);
    ~Surface();
    Surface(const Surface&) = delete;
    Surface& operator=(const Surface&) = delete;

    NSView* view() const { return m_view.get(); }
    ui::Context* context() const { return m_context.get(); }
    ui::OglGraphics& graphics() const { return *m_graphics; }

    // One frame: with the context locked and current, reset, paint, flush
    // and present; returns what the view shows.
    ViewImage frame(const std::function<void(ui::OglGraphics&)>& paint);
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
// A colour's 8-bit value.
int unorm(double value);

// GL calls the stream sends, recorded by standing in for glBegin, glEnd,
// glColor4fv, glTexCoord2fv and glVertex2iv while a recorder lives.
struct RecordedVertex {
    int x;
    int y;
    float color[4];
    float texCoord[2];
    bool textured;
};

struct RecordedBatch {
    unsigned int mode;
    std::vector<RecordedVertex> vertices;
};

class GlRecorder {
public:
    GlRecorder();
    ~GlRecorder();
    GlRecorder(const GlRecorder&) = delete;
    GlRecorder& operator=(const GlRecorder&) = delete;

    // Batches completed so far (glEnd seen).
    const std::vector<RecordedBatch>& batches() const;
    void clear();
};

// Lines logged while a capture lives.
class LogCapture {
public:
    LogCapture();
    ~LogCapture();
    // Stops the capture (once) and gives the lines, each toolkit line as
    // "LEVEL: message" without its time stamp.
    std::vector<std::string> lines();

private:
    bool m_capturing;
    std::vector<std::string> m_lines;
};

}

#endif
