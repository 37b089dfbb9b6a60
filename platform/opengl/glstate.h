#ifndef PLATFORM_OPENGL_GLSTATE_H
#define PLATFORM_OPENGL_GLSTATE_H

// Private to the GL stand-ins: the records behind NSOpenGLPixelFormat,
// NSOpenGLContext and CGLContextObj, the process's EGL display, and the rule
// that decides which context is bound on a thread (see OpenGL.h).

#include "opengl/NSOpenGL.h"

#include <EGL/egl.h>

#include <atomic>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

struct NSOpenGLPixelFormatData {
    EGLConfig config = 0;
    bool fullScreen = false;
    int colorSize = 0;
    int alphaSize = 0;
    int depthSize = 0;
    int stencilSize = 0;
    int samples = 0;
};

struct _CGLContextObject {
    NSOpenGLContext* context = 0;
    // Held from a thread's first lock to its last unlock.
    std::mutex mutex;
    std::atomic<std::thread::id> owner{std::thread::id()};
    // Changed by the owner only.
    unsigned depth = 0;

    bool isHeldByCallingThread() const { return owner.load() == std::this_thread::get_id(); }
};

struct NSOpenGLContextData {
    _CGLContextObject cgl;
    EGLContext eglContext = EGL_NO_CONTEXT;
    NSOpenGLPixelFormatData format;

    // Changed and read under the CGL lock.
    EGLSurface surface = EGL_NO_SURFACE;
    int surfaceWidth = 0;
    int surfaceHeight = 0;
    bool fullScreen = false;
    std::shared_ptr<ViewLink> link;
    std::vector<unsigned char> readback;
    // Whether GL can read rows from the top (GL_MESA_pack_invert): -1 until
    // the first read-back asks.
    int packInvert = -1;

    mutable std::mutex parameterMutex;
    int swapRectangle[4] = {0, 0, 0, 0};
    int swapRectangleEnable = 0;
    int swapInterval = 0;
};

namespace glstate {

// The process's display, opened on first use; EGL_NO_DISPLAY when EGL
// cannot be opened. Never terminated: contexts may live until exit.
EGLDisplay display();
// EGL's largest pbuffer sides.
void getMaxDrawableSize(int* width, int* height);

// The calling thread's record: the context made current on it, and the
// context bound in EGL on it (only while the thread holds its lock).
NSOpenGLContext* getCurrent();
void setCurrent(NSOpenGLContext* context);
NSOpenGLContext* getBound();
// Binds what the rule asks for: the current context when the calling thread
// holds its lock, else nothing.
void syncBinding();
// Binds the context (or nothing) on the calling thread whatever the rule
// says; for a short stretch that restores the binding after itself.
void bind(NSOpenGLContext* context);
// The context is going: no thread keeps it as its current context.
void forget(NSOpenGLContext* context);

// What the tests have asked of pixel formats and contexts.
struct Hooks {
    std::mutex mutex;
    std::vector<NSOpenGLPixelFormatAttribute> unsatisfiable;
    bool refuseEverything = false;
    bool contextCreationFails = false;
    unsigned requestCount = 0;
    std::vector<NSOpenGLPixelFormatAttribute> lastRequest;
    bool packInvertRefused = false;
};
Hooks& hooks();

// One warning line on the standard error stream.
void warn(const char* format, ...) __attribute__((format(printf, 1, 2)));

}

#endif
