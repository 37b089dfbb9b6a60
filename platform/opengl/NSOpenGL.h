#ifndef PLATFORM_OPENGL_NSOPENGL_H
#define PLATFORM_OPENGL_NSOPENGL_H

#include "opengl/OpenGL.h"
#include "runloop/NSObject.h"

#include <cstdint>
#include <memory>
#include <vector>

class NSView;
struct ViewLink;

// AppKit's GL pixel formats and contexts over Mesa's EGL (surfaceless
// platform, desktop GL in a 4.5 compatibility context, rendered in
// software). One EGL display serves the process; it is opened by the first
// pixel format and kept until the process ends.
//
// A context's drawable is a pbuffer the size of the attached view's frame
// (sides above EGL's limit are clamped, with a warning); update() makes a new
// one at the frame's current size. flushBuffer() copies the back buffer into
// the view's presented image; it does not wait for a retrace.
//
// See OpenGL.h for how a context is made current on a thread.

typedef std::uint32_t NSOpenGLPixelFormatAttribute;

enum {
    NSOpenGLPFADoubleBuffer = 5,
    NSOpenGLPFAColorSize = 8,
    NSOpenGLPFAAlphaSize = 11,
    NSOpenGLPFADepthSize = 12,
    NSOpenGLPFAStencilSize = 13,
    NSOpenGLPFAFullScreen = 54,
    NSOpenGLPFASampleBuffers = 55,
    NSOpenGLPFASamples = 56,
    NSOpenGLPFAAccelerated = 73,
    NSOpenGLPFAWindow = 80,
    NSOpenGLPFAScreenMask = 84,
    NSOpenGLPFAAllowOfflineRenderers = 96
};

typedef int NSOpenGLContextParameter;

enum {
    // Four ints: x, y from the bottom left, width, height.
    NSOpenGLCPSwapRectangle = 200,
    NSOpenGLCPSwapRectangleEnable = 201,
    NSOpenGLCPSwapInterval = 222
};

struct NSOpenGLPixelFormatData;
struct NSOpenGLContextData;

class NSOpenGLPixelFormat : public NSObject {
public:
    // [[NSOpenGLPixelFormat alloc] initWithAttributes:]: a format with retain
    // count 1, or null when no renderer satisfies the zero-terminated list.
    // The one renderer is accelerated and serves windows (as pbuffers),
    // double buffering, offline use and the main display in full screen.
    // The colour size is the red, green and blue bits together; colour,
    // alpha and depth sizes pick the closest buffer, stencil and samples
    // the smallest that is large enough. Unless asked, a format has 8 bits
    // in each of red, green, blue and alpha, and no depth, stencil or
    // multisampling.
    static NSOpenGLPixelFormat* initWithAttributes(const NSOpenGLPixelFormatAttribute* attributes);

    // What the chosen buffer has (colour size: red, green and blue bits).
    void getValues(int* value, NSOpenGLPixelFormatAttribute attribute) const;

    const NSOpenGLPixelFormatData& data() const { return *m_data; }

protected:
    ~NSOpenGLPixelFormat() override;

private:
    explicit NSOpenGLPixelFormat(std::unique_ptr<NSOpenGLPixelFormatData> data);

    std::unique_ptr<NSOpenGLPixelFormatData> m_data;
};

class NSOpenGLContext : public NSObject {
public:
    // [[NSOpenGLContext alloc] initWithFormat:shareContext:]: a context with
    // retain count 1, sharing objects with `share` (may be null), or null.
    static NSOpenGLContext* initWithFormat(NSOpenGLPixelFormat* format, NSOpenGLContext* share);

    // Attaches the view (not retained; the link ends when the view goes) and
    // makes a drawable of its frame's size. Null detaches, as clearDrawable.
    void setView(NSView* view);
    // The attached view, or null; valid only while the caller keeps it.
    NSView* view() const;
    // Drops the drawable and the view, and leaves full screen.
    void clearDrawable();
    // Fails (false, nothing changed) unless the format asked for full screen.
    // The drawable is then the main display's current mode in size.
    bool setFullScreen();
    // Makes a new drawable at the view's current frame size (or the main
    // display's mode size in full screen) and rebinds it.
    void update();
    // Copies the back buffer, rows from the top, into the attached view's
    // presented image (only a view has one). Takes the context's lock.
    void flushBuffer();

    void makeCurrentContext();
    static void clearCurrentContext();
    // The context made current on the calling thread, or null.
    static NSOpenGLContext* currentContext();

    // Swap rectangle (200, four ints), its switch (201) and the swap interval
    // (222) are stored and read back; they change nothing here. Other
    // parameters are ignored and read as 0.
    void setValues(const int* values, NSOpenGLContextParameter parameter);
    void getValues(int* values, NSOpenGLContextParameter parameter) const;

    ::CGLContextObj CGLContextObj() const;

    NSOpenGLContextData& data() const { return *m_data; }

protected:
    ~NSOpenGLContext() override;

private:
    NSOpenGLContext();

    std::unique_ptr<NSOpenGLContextData> m_data;
};

// Hooks for tests. Not for the toolkit.
class NSOpenGLTesting {
public:
    // Formats whose list holds any of these attributes are refused (an empty
    // list refuses nothing). With `everything`, every format is refused.
    static void setUnsatisfiable(const std::vector<NSOpenGLPixelFormatAttribute>& attributes,
                                 bool everything = false);
    // Makes initWithFormat:shareContext: fail until cleared.
    static void setContextCreationFails(bool fails);
    // initWithAttributes: calls so far and the list of the last one, with
    // its terminating 0.
    static unsigned getPixelFormatRequestCount();
    static std::vector<NSOpenGLPixelFormatAttribute> getLastPixelFormatRequest();
    // The context bound (in EGL) on the calling thread, or null.
    static NSOpenGLContext* getBoundContext();
    // The drawable's size in pixels; false when the context has none.
    static bool getDrawableSize(const NSOpenGLContext* context, int* width, int* height);
    // Contexts made afterwards read back without GL_MESA_pack_invert, turning
    // the rows over themselves.
    static void setPackInvertRefused(bool refused);
    // Clears the hooks above.
    static void reset();
};

#endif
