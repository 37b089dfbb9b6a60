/*
 * Backs each NSOpenGLContext with an EGL context and an off-screen pbuffer sized to its view's
 * frame or the main display, changed only under the CGL lock that ContextLock takes. make_drawable
 * replaces the pbuffer only when the clamped size changes, rebinding a bound context before the
 * old surface is destroyed; flushBuffer reads the pbuffer back as top-down RGBA rows for the
 * view's present. The CGL lock is taken before a view link's mutex. NSOpenGLTesting reads and sets
 * the shared glstate hooks under their mutex.
 */
#include "opengl/NSOpenGL.h"

#include "display/CGDirectDisplay.h"
#include "opengl/glstate.h"
#include "program/process.h"
#include "view/NSView.h"

#include <GL/gl.h>
#include <GL/glext.h>

#include <algorithm>
#include <climits>
#include <cstring>

namespace {

using platform::fail;

// Turns a frame side into pixels: below 1, including negative and NaN, gives 0, 300.7 gives 300,
// and anything from INT_MAX up gives INT_MAX.
int to_side(double side)
{
    // Also false for NaN.
    if (!(side >= 1.0)) {
        return 0;
    }
    return side >= static_cast<double>(INT_MAX) ? INT_MAX : static_cast<int>(side);
}

// Replaces the drawable with one of the size the view's frame (or the main
// display in full screen) has now. Called with the CGL lock held.
void make_drawable(NSOpenGLContext* context)
{
    NSOpenGLContextData& data = context->data();
    // wanted stays false when there is no view or the display mode's size cannot be read, and then
    // the drawable is dropped below.
    bool wanted = false;
    int width = 0;
    int height = 0;
    if (data.fullScreen) {
        int depth = 0;
        wanted = DisplayTesting::getModeSize(CGDisplayCurrentMode(CGMainDisplayID()), &width, &height, &depth);
    } else if (data.link) {
        std::lock_guard<std::mutex> guard(data.link->mutex);
        if (data.link->view) {
            const NSRect frame = data.link->view->frame();
            wanted = true;
            width = to_side(frame.size.width);
            height = to_side(frame.size.height);
        }
    }
    int maxWidth = 0;
    int maxHeight = 0;
    glstate::getMaxDrawableSize(&maxWidth, &maxHeight);
    const int fittingWidth = std::min(width, maxWidth);
    const int fittingHeight = std::min(height, maxHeight);
    // An unchanged size keeps the surface, so repeated update calls do not recreate it.
    if (wanted && EGL_NO_SURFACE != data.surface && fittingWidth == data.surfaceWidth
        && fittingHeight == data.surfaceHeight) {
        return;
    }
    // With an example maximum of 4096, a 5000-pixel-wide frame gets a 4096-wide drawable and this
    // warning.
    if (wanted && (fittingWidth != width || fittingHeight != height)) {
        glstate::warn("NSOpenGLContext: a drawable of %d x %d pixels is clamped to %d x %d.", width, height,
                      fittingWidth, fittingHeight);
    }
    width = fittingWidth;
    height = fittingHeight;
    EGLDisplay display = glstate::display();
    EGLSurface old = data.surface;
    // Cleared first, so a failed creation leaves no drawable and a size of 0 x 0.
    data.surface = EGL_NO_SURFACE;
    data.surfaceWidth = 0;
    data.surfaceHeight = 0;
    if (wanted) {
        const EGLint attributes[] = {EGL_WIDTH, width, EGL_HEIGHT, height, EGL_NONE};
        data.surface = eglCreatePbufferSurface(display, data.format.config, attributes);
        if (EGL_NO_SURFACE == data.surface) {
            glstate::warn("NSOpenGLContext: cannot make a %d x %d drawable (error 0x%x).", width, height,
                          eglGetError());
        } else {
            data.surfaceWidth = width;
            data.surfaceHeight = height;
        }
    }
    // A context bound now is bound again so it takes up the new surface before the old one is
    // destroyed.
    if (glstate::getBound() == context) {
        glstate::bind(context);
    }
    if (EGL_NO_SURFACE != old) {
        eglDestroySurface(display, old);
    }
}

// Unlocks on every return path, which the early returns of flushBuffer and view rely on.
class ContextLock {
public:
    explicit ContextLock(const NSOpenGLContext* context)
        : m_context(context->CGLContextObj())
    {
        CGLLockContext(m_context);
    }
    ~ContextLock() { CGLUnlockContext(m_context); }

private:
    CGLContextObj m_context;
};

}


NSOpenGLContext::NSOpenGLContext()
    : m_data(new NSOpenGLContextData)
{
    m_data->cgl.context = this;
}

NSOpenGLContext::~NSOpenGLContext()
{
    _CGLContextObject& cgl = m_data->cgl;
    // Depth is forced to 1 so a single unlock releases the mutex even when locks were nested.
    if (cgl.isHeldByCallingThread()) {
        // Released by the thread that holds it: the lock ends with it.
        cgl.depth = 1;
        CGLUnlockContext(&cgl);
    } else if (std::thread::id() != cgl.owner.load()) {
        fail("NSOpenGLContext: released while another thread holds its lock.");
    }
    // glstate drops this context before its EGL surface and context are destroyed.
    glstate::forget(this);
    EGLDisplay display = glstate::display();
    if (EGL_NO_SURFACE != m_data->surface) {
        eglDestroySurface(display, m_data->surface);
    }
    eglDestroyContext(display, m_data->eglContext);
}

NSOpenGLContext* NSOpenGLContext::initWithFormat(NSOpenGLPixelFormat* format, NSOpenGLContext* share)
{
    if (!format) {
        return 0;
    }
    {
        glstate::Hooks& h = glstate::hooks();
        std::lock_guard<std::mutex> guard(h.mutex);
        // A test hook makes creation fail before any EGL call.
        if (h.contextCreationFails) {
            return 0;
        }
    }
    EGLDisplay display = glstate::display();
    // Contexts are made for the thread's current API.
    eglBindAPI(EGL_OPENGL_API);
    // With share, objects are shared with that context's EGL context.
    EGLContext eglContext = eglCreateContext(display, format->data().config,
                                             share ? share->m_data->eglContext : EGL_NO_CONTEXT, 0);
    if (EGL_NO_CONTEXT == eglContext) {
        glstate::warn("NSOpenGLContext: cannot make a context (error 0x%x).", eglGetError());
        return 0;
    }
    // Made only after EGL succeeded, so a failure leaves nothing to release.
    NSOpenGLContext* context = new NSOpenGLContext;
    context->m_data->eglContext = eglContext;
    context->m_data->format = format->data();
    return context;
}

void NSOpenGLContext::setView(NSView* view)
{
    // A null view detaches the context, as clearDrawable does.
    if (!view) {
        clearDrawable();
        return;
    }
    ContextLock lock(this);
    m_data->fullScreen = false;
    m_data->link = view->getLink();
    make_drawable(this);
}

NSView* NSOpenGLContext::view() const
{
    ContextLock lock(this);
    if (!m_data->link) {
        return 0;
    }
    std::lock_guard<std::mutex> guard(m_data->link->mutex);
    return m_data->link->view;
}

void NSOpenGLContext::clearDrawable()
{
    ContextLock lock(this);
    m_data->fullScreen = false;
    m_data->link.reset();
    make_drawable(this);
}

bool NSOpenGLContext::setFullScreen()
{
    // Checked before locking: a format without full screen leaves the drawable and link as they
    // are.
    if (!m_data->format.fullScreen) {
        return false;
    }
    ContextLock lock(this);
    m_data->link.reset();
    m_data->fullScreen = true;
    make_drawable(this);
    return true;
}

void NSOpenGLContext::update()
{
    ContextLock lock(this);
    make_drawable(this);
}

void NSOpenGLContext::flushBuffer()
{
    ContextLock lock(this);
    // Without a view link or a drawable there is nothing to present.
    if (!m_data->link || EGL_NO_SURFACE == m_data->surface) {
        return;
    }
    std::lock_guard<std::mutex> guard(m_data->link->mutex);
    NSView* view = m_data->link->view;
    if (!view) {
        return;
    }
    const int width = m_data->surfaceWidth;
    const int height = m_data->surfaceHeight;
    // Four bytes per RGBA pixel: a 640 x 480 drawable needs 2560 bytes a row and 1228800 in all,
    // in a buffer kept and reused by the context.
    const std::size_t rowBytes = static_cast<std::size_t>(width) * 4;
    std::vector<unsigned char>& pixels = m_data->readback;
    pixels.resize(rowBytes * static_cast<std::size_t>(height));
    // Empty when either side is 0; the view is still handed the empty buffer.
    if (!pixels.empty()) {
        // The back buffer is read in this context, also from a thread that
        // holds the lock without having made it current.
        NSOpenGLContext* previous = glstate::getBound();
        if (previous != this) {
            glstate::bind(this);
        }
        // While packInvert is negative the extension is checked; afterwards it holds 0 or 1 and
        // the check is not repeated for this context.
        if (m_data->packInvert < 0) {
            const char* extensions = reinterpret_cast<const char*>(glGetString(GL_EXTENSIONS));
            glstate::Hooks& h = glstate::hooks();
            std::lock_guard<std::mutex> guard(h.mutex);
            m_data->packInvert = !h.packInvertRefused && 0 != extensions
                                 && 0 != std::strstr(extensions, "GL_MESA_pack_invert");
        }
        // GL reads the bottom row first, unless asked to read them upside down.
        if (m_data->packInvert) {
            glPixelStorei(GL_PACK_INVERT_MESA, GL_TRUE);
        }
        glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
        if (m_data->packInvert) {
            glPixelStorei(GL_PACK_INVERT_MESA, GL_FALSE);
        } else {
            // Swaps rows from the ends inward: with 4 rows, 0 with 3 and 1 with 2; a single row is
            // left alone.
            for (int top = 0, bottom = height - 1; top < bottom; ++top, --bottom) {
                std::swap_ranges(pixels.begin() + static_cast<long>(top * rowBytes),
                                 pixels.begin() + static_cast<long>((top + 1) * rowBytes),
                                 pixels.begin() + static_cast<long>(bottom * rowBytes));
            }
        }
        // Puts back the binding found on entry, null included.
        if (previous != this) {
            glstate::bind(previous);
        }
    }
    view->present(width, height, &pixels);
}

void NSOpenGLContext::makeCurrentContext()
{
    glstate::setCurrent(this);
    glstate::syncBinding();
}

void NSOpenGLContext::clearCurrentContext()
{
    glstate::setCurrent(0);
    glstate::syncBinding();
}

NSOpenGLContext* NSOpenGLContext::currentContext()
{
    return glstate::getCurrent();
}

// values must hold four ints for the swap rectangle and one for the other parameters; other
// parameters are ignored. parameterMutex, not the CGL lock, guards these.
void NSOpenGLContext::setValues(const int* values, NSOpenGLContextParameter parameter)
{
    std::lock_guard<std::mutex> guard(m_data->parameterMutex);
    switch (parameter) {
    case NSOpenGLCPSwapRectangle:
        std::copy(values, values + 4, m_data->swapRectangle);
        break;
    case NSOpenGLCPSwapRectangleEnable:
        m_data->swapRectangleEnable = values[0];
        break;
    case NSOpenGLCPSwapInterval:
        m_data->swapInterval = values[0];
        break;
    default:
        break;
    }
}

void NSOpenGLContext::getValues(int* values, NSOpenGLContextParameter parameter) const
{
    std::lock_guard<std::mutex> guard(m_data->parameterMutex);
    switch (parameter) {
    case NSOpenGLCPSwapRectangle:
        std::copy(m_data->swapRectangle, m_data->swapRectangle + 4, values);
        break;
    case NSOpenGLCPSwapRectangleEnable:
        values[0] = m_data->swapRectangleEnable;
        break;
    case NSOpenGLCPSwapInterval:
        values[0] = m_data->swapInterval;
        break;
    default:
        // Parameters not kept read as 0.
        values[0] = 0;
        break;
    }
}

::CGLContextObj NSOpenGLContext::CGLContextObj() const
{
    return &m_data->cgl;
}

void NSOpenGLTesting::setUnsatisfiable(const std::vector<NSOpenGLPixelFormatAttribute>& attributes, bool everything)
{
    glstate::Hooks& h = glstate::hooks();
    std::lock_guard<std::mutex> guard(h.mutex);
    h.unsatisfiable = attributes;
    h.refuseEverything = everything;
}

void NSOpenGLTesting::setContextCreationFails(bool fails)
{
    glstate::Hooks& h = glstate::hooks();
    std::lock_guard<std::mutex> guard(h.mutex);
    h.contextCreationFails = fails;
}

unsigned NSOpenGLTesting::getPixelFormatRequestCount()
{
    glstate::Hooks& h = glstate::hooks();
    std::lock_guard<std::mutex> guard(h.mutex);
    return h.requestCount;
}

std::vector<NSOpenGLPixelFormatAttribute> NSOpenGLTesting::getLastPixelFormatRequest()
{
    glstate::Hooks& h = glstate::hooks();
    std::lock_guard<std::mutex> guard(h.mutex);
    return h.lastRequest;
}

NSOpenGLContext* NSOpenGLTesting::getBoundContext()
{
    return glstate::getBound();
}

// Read under the CGL lock, as make_drawable writes these under it.
bool NSOpenGLTesting::getDrawableSize(const NSOpenGLContext* context, int* width, int* height)
{
    ContextLock lock(context);
    const NSOpenGLContextData& data = context->data();
    *width = data.surfaceWidth;
    *height = data.surfaceHeight;
    return EGL_NO_SURFACE != data.surface;
}

void NSOpenGLTesting::setPackInvertRefused(bool refused)
{
    glstate::Hooks& h = glstate::hooks();
    std::lock_guard<std::mutex> guard(h.mutex);
    h.packInvertRefused = refused;
}

// Restores every hook to its default and clears the request record.
void NSOpenGLTesting::reset()
{
    glstate::Hooks& h = glstate::hooks();
    std::lock_guard<std::mutex> guard(h.mutex);
    h.packInvertRefused = false;
    h.unsatisfiable.clear();
    h.refuseEverything = false;
    h.contextCreationFails = false;
    h.requestCount = 0;
    h.lastRequest.clear();
}
