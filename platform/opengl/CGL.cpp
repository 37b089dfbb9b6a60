/*
 * Makes the CGL lock recursive per thread: the first lock takes the mutex, records the owner and
 * resyncs the binding through glstate; nested locks by the owner only count depth.
 */
#include "opengl/OpenGL.h"

#include "opengl/glstate.h"

CGLError CGLLockContext(CGLContextObj context)
{
    if (!context) {
        return kCGLBadContext;
    }
    if (context->isHeldByCallingThread()) {
        ++context->depth;
        return kCGLNoError;
    }
    context->mutex.lock();
    context->owner.store(std::this_thread::get_id());
    context->depth = 1;
    glstate::syncBinding();
    return kCGLNoError;
}

CGLError CGLUnlockContext(CGLContextObj context)
{
    if (!context) {
        return kCGLBadContext;
    }
    // A thread that does not hold it gets kCGLBadState and changes nothing.
    if (!context->isHeldByCallingThread()) {
        return kCGLBadState;
    }
    if (--context->depth > 0) {
        return kCGLNoError;
    }
    // Unbound before the lock goes: the next holder may be another thread.
    context->owner.store(std::thread::id());
    glstate::syncBinding();
    context->mutex.unlock();
    return kCGLNoError;
}
