#ifndef PLATFORM_OPENGL_OPENGL_H
#define PLATFORM_OPENGL_OPENGL_H

// CGL, the context layer below NSOpenGLContext, as far as the toolkit uses
// it: every context's recursive lock.
//
// EGL lets a context be current on one thread only, while AppKit code makes
// a context current outside its lock. So a context is made current on a
// thread in two steps: makeCurrentContext records it for the thread, and the
// thread binds it only while it holds the context's lock (at the first lock,
// or at once when it makes the context current under the lock); the last
// unlock unbinds it. GL calls therefore reach a context only from the thread
// that holds its lock and has made it current.

typedef struct _CGLContextObject* CGLContextObj;
typedef int CGLError;

enum {
    kCGLNoError = 0,
    kCGLBadContext = 10004,
    kCGLBadState = 10007
};

// Recursive: the holder may lock again and unlocks as often. Null gives
// kCGLBadContext; unlocking a context the calling thread does not hold gives
// kCGLBadState.
CGLError CGLLockContext(CGLContextObj context);
CGLError CGLUnlockContext(CGLContextObj context);

#endif
