#include "support/glsurface.h"

#include "ui/component.h"
#include "ui/initialize.h"

#include "display/CGDirectDisplay.h"
#include "opengl/NSOpenGL.h"


#include <cmath>
#include <cstdlib>

namespace qorvtest {

namespace {

// The toolkit is started for every test (fonts need its font cache), and
// the stand-ins' test hooks are put back.
class Environment : public ::testing::Environment {
public:
    void SetUp() override
    {
#if defined(__SANITIZE_THREAD__) || defined(__SANITIZE_ADDRESS__)
        // llvmpipe's own rasteriser threads are not instrumented: the thread
        // sanitizer would report races inside the driver, and the leak
        // checker at exit can crash reading their dynamic thread-local
        // storage (which binaries it does depends on their layout).
        setenv("LP_NUM_THREADS", "0", 1);
#endif
        // Runs once before the first test; TearDown's Release runs after the last.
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

// Runs during static initialization, so the listener is appended before any test runs without the
// program's main doing anything.
const bool hookResetInstalled = [] {
    ::testing::UnitTest::GetInstance()->listeners().Append(new HookReset);
    return true;
}();

}

GlSurface::GlSurface(int width, int height)
    : m_view(new NSView(NSMakeRect(0, 0, width, height)))
{
    const ui::NativePeer peer = {{m_view.get()}, ui::NATIVE_PEER_TYPE_NSVIEW};
    m_context = util::adopt(ui::Context::createDrawableContext(ui::NATIVE_CONTEXT_TYPE_NSOPENGL,
                                                               ui::PixelFormat(VIEW_ATTRIBUTES), peer, 0));
    // Every other member dereferences the context, so a surface without one records the failure
    // and stops the program.
    if (!m_context) {
        ADD_FAILURE() << "no GL context";
        abort();
    }
    m_graphics.reset(new ui::OglGraphics(m_context.get()));
    withContext([this, width, height] { m_graphics->setSize(width, height); });
}

GlSurface::~GlSurface()
{
    // The graphics holds a context reference; the view goes last.
    m_graphics.reset();
    // m_view, declared first, is destroyed after this by member order.
    m_context.reset();
}

ViewImage GlSurface::frame(const std::function<void(ui::OglGraphics&)>& paint)
{
    withContext([this, &paint] {
        m_graphics->reset();
        paint(*m_graphics);
        m_graphics->flush();
        m_context->flushBuffer();
    });
    ViewImage image;
    // Read after the context is unlocked, from what flushBuffer presented to the view.
    m_view->copyPresentedImage(&image);
    return image;
}

ViewImage GlSurface::frameOf(ui::Component& component)
{
    return frame([&component](ui::OglGraphics& g) {
        // The clip starts at (0, 0), so the component is drawn at the view's origin whatever its
        // own location.
        g.setClipEnabled(true);
        g.setClipBounds(0, 0, component.getWidth(), component.getHeight());
        g.setColor(component.getForegroundColor());
        g.setFont(component.getFont());
        component.paint(g);
    });
}

void GlSurface::withContext(const std::function<void()>& code)
{
    m_context->lock();
    m_context->makeCurrentContext();
    code();
    // Clearing the current context before unlocking leaves none current on this thread after the
    // call.
    ui::Context::setCurrentContext(0);
    m_context->unlock();
}

void GlSurface::resize(int width, int height)
{
    // The frame changes first so that update, run with the context current, sees the new size.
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
        // An out-of-range read fails the test and gives -1 in each channel.
        return Rgba{-1, -1, -1, -1};
    }
    // Rows of 4 bytes per pixel: in a 10-wide image, (3, 2) starts at byte (2 * 10 + 3) * 4 = 92;
    // the size_t cast keeps the product from overflowing int.
    const unsigned char* p = &image.rgba[(static_cast<std::size_t>(y) * image.width + x) * 4];
    return Rgba{p[0], p[1], p[2], p[3]};
}

::testing::AssertionResult near(const Rgba& expected, const Rgba& actual, int tolerance)
{
    // Expected 128 and actual 130 differ by 2, failing the default tolerance of 1.
    if (std::abs(expected.r - actual.r) <= tolerance && std::abs(expected.g - actual.g) <= tolerance
        && std::abs(expected.b - actual.b) <= tolerance && std::abs(expected.a - actual.a) <= tolerance) {
        return ::testing::AssertionSuccess();
    }
    return ::testing::AssertionFailure() << "expected (" << expected.r << ", " << expected.g << ", " << expected.b
                                         << ", " << expected.a << "), got (" << actual.r << ", " << actual.g
                                         << ", " << actual.b << ", " << actual.a << ")";
}

int unorm(double value)
{
    // lround rounds halves away from zero: 0.5 gives 127.5, so 128; 1.0 gives 255.
    return static_cast<int>(std::lround(value * 255.0));
}

}
