#ifndef PLATFORM_RUNLOOP_NSAUTORELEASEPOOL_H
#define PLATFORM_RUNLOOP_NSAUTORELEASEPOOL_H

#include "runloop/NSObject.h"

#include <cstddef>
#include <vector>

// Foundation's autorelease pools: each thread has a stack of them, and
// NSObject::autorelease hands an object to the innermost one. Draining a pool
// (release, or drain) releases every object it holds, once per autorelease,
// in the order they were handed in; a pool drained while inner pools are
// still open drains those first. A pool belongs to the thread that made it.
class NSAutoreleasePool : public NSObject {
public:
    // [[NSAutoreleasePool alloc] init]: the new innermost pool of the calling
    // thread, retain count 1.
    NSAutoreleasePool();

    // Same as release.
    void drain();

    // The objects the calling thread's pools hold now, all pools together.
    static std::size_t getPendingCount();

protected:
    ~NSAutoreleasePool() override;

private:
    friend class NSObject;
    static bool add(NSObject* object);

    std::vector<NSObject*> m_objects;
    long m_thread;
};

#endif
