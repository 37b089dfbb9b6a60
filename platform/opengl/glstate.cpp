/*
 * Holds the process-wide EGL state: one lazily opened display with its pbuffer limits, a
 * per-thread record of the current and bound contexts, a registry of all records, and the test
 * hooks. syncBinding applies the binding rule, and bind performs eglMakeCurrent and records what
 * succeeded.
 */
#include "opengl/glstate.h"

#include <EGL/eglext.h>

#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <set>

namespace glstate {

namespace {

struct Display {
    EGLDisplay display = EGL_NO_DISPLAY;
    // 4096 stays when EGL offers no config to ask for its real limits.
    int maxWidth = 4096;
    int maxHeight = 4096;
};

Display* open_display()
{
    Display* d = new Display;
    // Software rendering everywhere, so that pixels are the same on every
    // machine; a caller's own choice in the environment stands.
    setenv("LIBGL_ALWAYS_SOFTWARE", "1", 0);
    EGLDisplay display = eglGetPlatformDisplay(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, 0);
    if (EGL_NO_DISPLAY == display) {
        warn("NSOpenGL: no surfaceless EGL display (error 0x%x).", eglGetError());
        return d;
    }
    EGLint major = 0;
    EGLint minor = 0;
    if (!eglInitialize(display, &major, &minor)) {
        warn("NSOpenGL: cannot initialise EGL (error 0x%x).", eglGetError());
        return d;
    }
    d->display = display;
    EGLint count = 0;
    EGLConfig config;
    // The limits are read from the first config only.
    if (eglGetConfigs(display, &config, 1, &count) && count > 0) {
        eglGetConfigAttrib(display, config, EGL_MAX_PBUFFER_WIDTH, &d->maxWidth);
        eglGetConfigAttrib(display, config, EGL_MAX_PBUFFER_HEIGHT, &d->maxHeight);
    }
    return d;
}

const Display& the_display()
{
    // Opened once and never freed. A failed open is cached too, so it is not retried.
    static Display* instance = open_display();
    return *instance;
}

struct ThreadRecord;

// Every thread's record, so that a context that goes can be cleared from
// all of them. Never destroyed: threads may end while the process exits.
struct Registry {
    std::mutex mutex;
    std::set<ThreadRecord*> records;
};

Registry& registry()
{
    static Registry* instance = new Registry;
    return *instance;
}

struct ThreadRecord {
    // Atomic because forget clears it from other threads; bound is touched only by its own thread.
    std::atomic<NSOpenGLContext*> current{0};
    NSOpenGLContext* bound = 0;
    bool apiBound = false;

    ThreadRecord()
    {
        std::lock_guard<std::mutex> guard(registry().mutex);
        registry().records.insert(this);
    }
    ~ThreadRecord()
    {
        std::lock_guard<std::mutex> guard(registry().mutex);
        registry().records.erase(this);
    }
};

ThreadRecord& record()
{
    // Built at a thread's first use, which registers it; thread exit unregisters it.
    thread_local ThreadRecord instance;
    return instance;
}

}

EGLDisplay display()
{
    return the_display().display;
}

void getMaxDrawableSize(int* width, int* height)
{
    *width = the_display().maxWidth;
    *height = the_display().maxHeight;
}

NSOpenGLContext* getCurrent()
{
    return record().current.load();
}

void setCurrent(NSOpenGLContext* context)
{
    record().current.store(context);
}

NSOpenGLContext* getBound()
{
    return record().bound;
}

void syncBinding()
{
    ThreadRecord& r = record();
    NSOpenGLContext* current = r.current.load();
    // Example: a thread that made A current without holding A's lock gets nothing bound; once it
    // locks A, desired becomes A.
    NSOpenGLContext* desired = 0 != current && current->data().cgl.isHeldByCallingThread() ? current : 0;
    if (desired != r.bound) {
        bind(desired);
    }
}

void bind(NSOpenGLContext* context)
{
    ThreadRecord& r = record();
    // Skipping this case spares threads that never used GL any EGL call.
    if (0 == context && 0 == r.bound) {
        return;
    }
    // Releasing and binding act on the thread's current API, which starts
    // as OpenGL ES.
    if (!r.apiBound) {
        // eglBindAPI is per thread, so each thread selects desktop GL once before its first
        // eglMakeCurrent.
        eglBindAPI(EGL_OPENGL_API);
        r.apiBound = true;
    }
    EGLBoolean done;
    if (0 == context) {
        done = eglMakeCurrent(display(), EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
    } else {
        NSOpenGLContextData& data = context->data();
        done = eglMakeCurrent(display(), data.surface, data.surface, data.eglContext);
    }
    if (!done) {
        warn("NSOpenGLContext: cannot bind the context to this thread (error 0x%x).", eglGetError());
        return;
    }
    // bound changes only on success, so a failed bind leaves the earlier binding recorded.
    r.bound = context;
}

void forget(NSOpenGLContext* context)
{
    std::lock_guard<std::mutex> guard(registry().mutex);
    for (ThreadRecord* r : registry().records) {
        NSOpenGLContext* expected = context;
        // Only records still naming this context are cleared; others keep theirs.
        r->current.compare_exchange_strong(expected, 0);
    }
}

Hooks& hooks()
{
    static Hooks* instance = new Hooks;
    return *instance;
}

void warn(const char* format, ...)
{
    // vsnprintf cuts longer messages to 511 characters.
    char line[512];
    va_list arguments;
    va_start(arguments, format);
    vsnprintf(line, sizeof(line), format, arguments);
    va_end(arguments);
    fprintf(stderr, "%s\n", line);
    fflush(stderr);
}

}
