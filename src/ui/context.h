#ifndef UI_CONTEXT_H
#define UI_CONTEXT_H

#include "ui/nativepeer.h"
#include "ui/pixelformat.h"
#include "ui/rectangle.h"
#include "util/refcount.h"

namespace ui {

enum NativeContextType {
    NATIVE_CONTEXT_TYPE_AGL = 0,
    NATIVE_CONTEXT_TYPE_NSOPENGL = 2
};

// The platform context and its kind.
struct NativeContext {
    NativeHandle context;
    NativeContextType type;
};

struct _ContextData;

// The OpenGL context of one native view (a drawable context) or of the
// whole main display (a full-screen context), counted.
//
// GL calls reach a context only from a thread that holds its lock and has
// made it current: lock, make current, draw, clear the current context,
// unlock. The lock is recursive. Contexts are made and destroyed on the main
// thread; a context follows display reconfigurations on its own.
class Context : public util::RefCount {
public:
    // A context for the view (count 1), sharing objects with `share` (may be
    // null), or null after warnings. A format the platform cannot satisfy
    // is tried again with its attributes dropped from the end, one by one.
    static Context* createDrawableContext(NativeContextType type, const PixelFormat& format,
                                          const NativePeer& peer, const Context* share);
    // Captures the main display, switches it to the best mode for the size
    // and depth and makes a context that covers it; null after warnings.
    // Destroying the context switches the display back and releases it.
    static Context* createFullScreenContext(NativeContextType type, const PixelFormat& format, int width,
                                            int height, int bitsPerPixel, const Context* share);

    ~Context() override;

    void lock();
    void unlock();
    void makeCurrentContext();
    // Null clears the calling thread's current context.
    static void setCurrentContext(Context* context);
    // The drawable follows the view's frame (or the display's mode).
    void update();
    // Presents the back buffer.
    void flushBuffer();

    // Full screen: the size asked for. Drawable: the view's frame, or 0 when
    // the context has no view (any more).
    int getWidth() const;
    int getHeight() const;

    // The rectangle, in top-left coordinates, to which buffer swaps are
    // limited, and its switch.
    void setSwapBounds(const Rectangle& bounds);
    Rectangle getSwapBounds() const;
    void setSwapBoundsEnabled(bool enabled);
    bool isSwapBoundsEnabled() const;

private:
    Context(const _ContextData& data, const NativeContext& context);
    Context(const Context&) = delete;
    Context& operator=(const Context&) = delete;

    _ContextData* m_data;
    NativeContext* m_context;
};

}

#endif
