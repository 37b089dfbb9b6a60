/*
 * Support code for the GL tests. A global gtest environment starts the toolkit once for the
 * program, and a listener resets the NSOpenGL and display test hooks before each test. Surface
 * owns a view, its drawable context and an OglGraphics, and runs every GL step through
 * withContext, which locks the context and makes it current. GlRecorder turns on a shared
 * Recording that the extern "C" GL entry points fill before passing each call on to the next
 * definition found by dlsym. LogCapture redirects stderr until lines() is first called, then keeps
 * the parsed lines.
 */
#include "glsupport.h"

#include "ui/initialize.h"

#include "display/CGDirectDisplay.h"
#include "opengl/NSOpenGL.h"

#include <GL/gl.h>
#include <dlfcn.h>

#include <cmath>
#include <cstdlib>
#include <regex>
#include <sstream>

namespace gltest {

// Size attributes are followed by their values, 24 for colour and 8 for alpha, and the trailing
// zero ends the list.
const ui::PixelFormatAttribute VIEW_ATTRIBUTES[] = {
    ui::PIXEL_FORMAT_ATTRIBUTE_WINDOW,
    ui::PIXEL_FORMAT_ATTRIBUTE_DOUBLE_BUFFER,
    ui::PIXEL_FORMAT_ATTRIBUTE_ACCELERATED,
    ui::PIXEL_FORMAT_ATTRIBUTE_ALLOW_OFFLINE_RENDERERS,
    ui::PIXEL_FORMAT_ATTRIBUTE_COLOR_SIZE,
    static_cast<ui::PixelFormatAttribute>(24),
    ui::PIXEL_FORMAT_ATTRIBUTE_ALPHA_SIZE,
    static_cast<ui::PixelFormatAttribute>(8),
    static_cast<ui::PixelFormatAttribute>(0)};

namespace {

// The toolkit is started for every test (fonts need its font cache), and
// the stand-ins' test hooks are put back.
class Environment : public ::testing::Environment {
public:
    void SetUp() override
    {
#if defined(__SANITIZE_THREAD__)
        // llvmpipe's own rasteriser threads are not instrumented: the
        // sanitizer would report races inside the driver.
        setenv("LP_NUM_THREADS", "0", 1);
#endif
        ui::Initialize();
    }
    void TearDown() override { ui::Release(); }
};

::testing::Environment* const environment = ::testing::AddGlobalTestEnvironment(new Environment);

class HookReset : public ::testing::EmptyTestEventListener {
    void OnTestStart(const ::testing::TestInfo&) override
    {
        NSOpenGLTesting::reset();
        DisplayTesting::reset();
    }
};

// The lambda runs during static initialisation, so the listener is registered before any test
// starts and OnTestStart fires for every test; gtest owns the appended listener.
const bool hookResetInstalled = [] {
    ::testing::UnitTest::GetInstance()->listeners().Append(new HookReset);
    return true;
}();

}

// Aborts when no context can be made, because every later call would dereference it; ADD_FAILURE
// records the reason first.
Surface::Surface(int width, int height)
    : m_view(new NSView(NSMakeRect(0, 0, width, height)))
{
    const ui::NativePeer peer = {{m_view.get()}, ui::NATIVE_PEER_TYPE_NSVIEW};
    m_context = util::adopt(ui::Context::createDrawableContext(ui::NATIVE_CONTEXT_TYPE_NSOPENGL,
                                                               ui::PixelFormat(VIEW_ATTRIBUTES), peer, 0));
    if (!m_context) {
        ADD_FAILURE() << "no GL context";
        abort();
    }
    m_graphics.reset(new ui::OglGraphics(m_context.get()));
    withContext([this, width, height] { m_graphics->setSize(width, height); });
}

// Resetting explicitly makes the order plain: the graphics drops its context reference before the
// context goes.
Surface::~Surface()
{
    // The graphics holds a context reference; the view goes last.
    m_graphics.reset();
    m_context.reset();
}

// flushBuffer presents the frame inside the locked section; the view's presented image is copied
// only after the context has been released.
ViewImage Surface::frame(const std::function<void(ui::OglGraphics&)>& paint)
{
    withContext([this, &paint] {
        m_graphics->reset();
        paint(*m_graphics);
        m_graphics->flush();
        m_context->flushBuffer();
    });
    ViewImage image;
    m_view->copyPresentedImage(&image);
    return image;
}

// Clearing the current context before unlocking means the context is not left bound once another
// thread can take the lock.
void Surface::withContext(const std::function<void()>& code)
{
    m_context->lock();
    m_context->makeCurrentContext();
    code();
    ui::Context::setCurrentContext(0);
    m_context->unlock();
}

// The view frame changes first, so update() sees the new size before the graphics is resized to
// match.
void Surface::resize(int width, int height)
{
    m_view->setFrame(NSMakeRect(0, 0, width, height));
    withContext([this, width, height] {
        m_context->update();
        m_graphics->setSize(width, height);
    });
}

Rgba pixel(const ViewImage& image, int x, int y)
{
    if (x < 0 || y < 0 || x >= image.width || y >= image.height) {
        ADD_FAILURE() << "pixel (" << x << ", " << y << ") outside the " << image.width << " x " << image.height
                      << " image";
        return Rgba{-1, -1, -1, -1};
    }
    // The size_t cast keeps y * width from being computed in int.
    const unsigned char* p = &image.rgba[(static_cast<std::size_t>(y) * image.width + x) * 4];
    return Rgba{p[0], p[1], p[2], p[3]};
}

::testing::AssertionResult near(const Rgba& expected, const Rgba& actual, int tolerance)
{
    if (std::abs(expected.r - actual.r) <= tolerance && std::abs(expected.g - actual.g) <= tolerance
        && std::abs(expected.b - actual.b) <= tolerance && std::abs(expected.a - actual.a) <= tolerance) {
        return ::testing::AssertionSuccess();
    }
    return ::testing::AssertionFailure() << "expected (" << expected.r << ", " << expected.g << ", " << expected.b
                                         << ", " << expected.a << "), got (" << actual.r << ", " << actual.g
                                         << ", " << actual.b << ", " << actual.a << ")";
}

// Rounds to the nearest step: 0.5 gives 127.5, which rounds to 128, and 0.2 gives 51.
int unorm(double value)
{
    return static_cast<int>(std::lround(value * 255.0));
}

// The recorder ---------------------------------------------------------------

namespace {

// The colour and texture coordinate hold the latest values set, and each vertex copies them.
// batches holds only the batches that glEnd has closed.
struct Recording {
    bool active = false;
    std::vector<RecordedBatch> batches;
    RecordedBatch current;
    float color[4] = {1, 1, 1, 1};
    float texCoord[2] = {0, 0};
    bool textured = false;
};

Recording& recording()
{
    static Recording instance;
    return instance;
}

// RTLD_NEXT skips this program's own definition and finds the real GL function. Each stub resolves
// its target once through a static local, and the program aborts if the symbol is absent.
template <typename F>
F real(const char* name)
{
    void* symbol = dlsym(RTLD_NEXT, name);
    if (0 == symbol) {
        abort();
    }
    return reinterpret_cast<F>(symbol);
}

}

// Replacing the whole Recording drops earlier batches and the current colour. Every recorder
// shares this one state, so destroying any of them stops recording.
GlRecorder::GlRecorder()
{
    recording() = Recording();
    recording().active = true;
}

GlRecorder::~GlRecorder()
{
    recording().active = false;
}

const std::vector<RecordedBatch>& GlRecorder::batches() const
{
    return recording().batches;
}

void GlRecorder::clear()
{
    recording().batches.clear();
}

// Log capture ----------------------------------------------------------------

LogCapture::LogCapture()
    : m_capturing(true)
{
    ::testing::internal::CaptureStderr();
}

LogCapture::~LogCapture()
{
    lines();
}

// Only the first call stops the capture and parses; later calls return the same stored lines. For
// example, "- INFO 12:34:56: \tready" becomes "INFO: ready", and lines that do not match are kept
// as they are.
std::vector<std::string> LogCapture::lines()
{
    if (m_capturing) {
        m_capturing = false;
        std::istringstream text(::testing::internal::GetCapturedStderr());
        const std::regex logLine("- ([A-Z]+) [0-9]{2}:[0-9]{2}:[0-9]{2}: \t*(.*)");
        std::string line;
        while (std::getline(text, line)) {
            std::smatch match;
            if (std::regex_match(line, match, logLine)) {
                m_lines.push_back(match[1].str() + ": " + match[2].str());
            } else {
                m_lines.push_back(line);
            }
        }
    }
    return m_lines;
}

}

// GL entry points the recorder stands in for. The toolkit's libraries are
// linked into this program, so their calls land here first.
extern "C" {

// Every call is forwarded whether or not recording is on, so the drawing still reaches the driver.
void glBegin(GLenum mode)
{
    static auto next = gltest::real<void (*)(GLenum)>("glBegin");
    gltest::Recording& r = gltest::recording();
    if (r.active) {
        r.current = gltest::RecordedBatch();
        r.current.mode = mode;
    }
    next(mode);
}

void glEnd()
{
    static auto next = gltest::real<void (*)()>("glEnd");
    gltest::Recording& r = gltest::recording();
    if (r.active) {
        r.batches.push_back(r.current);
        r.current = gltest::RecordedBatch();
    }
    next();
}

void glColor4fv(const GLfloat* v)
{
    static auto next = gltest::real<void (*)(const GLfloat*)>("glColor4fv");
    gltest::Recording& r = gltest::recording();
    if (r.active) {
        std::copy(v, v + 4, r.color);
    }
    next(v);
}

void glTexCoord2fv(const GLfloat* v)
{
    static auto next = gltest::real<void (*)(const GLfloat*)>("glTexCoord2fv");
    gltest::Recording& r = gltest::recording();
    if (r.active) {
        std::copy(v, v + 2, r.texCoord);
        r.textured = true;
    }
    next(v);
}

// The textured flag is cleared after use, so only the vertex right after a glTexCoord2fv is marked
// as textured.
void glVertex2iv(const GLint* v)
{
    static auto next = gltest::real<void (*)(const GLint*)>("glVertex2iv");
    gltest::Recording& r = gltest::recording();
    if (r.active) {
        gltest::RecordedVertex vertex;
        vertex.x = v[0];
        vertex.y = v[1];
        std::copy(r.color, r.color + 4, vertex.color);
        std::copy(r.texCoord, r.texCoord + 2, vertex.texCoord);
        vertex.textured = r.textured;
        r.textured = false;
        r.current.vertices.push_back(vertex);
    }
    next(v);
}

}
