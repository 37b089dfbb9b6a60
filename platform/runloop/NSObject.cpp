/*
 * Implements retain counting, autorelease and the hand-off of target-and-selector calls to the
 * main run loop. Each object has one atomic counter, and the release that takes it from 1 to 0
 * deletes the object. A hand-off retains the target and the argument, then queues a block whose
 * Adopted guards give those retains back when the call ends, even by an exception. A waiting
 * caller blocks on a shared Done record, which the block's Telling guard sets last.
 */
#include "runloop/NSObject.h"

#include "program/process.h"
#include "runloop/NSAutoreleasePool.h"
#include "runloop/NSRunLoop.h"

#include <condition_variable>
#include <cstdio>
#include <cstring>
#include <memory>
#include <mutex>

namespace {

using platform::fail;

// A retain taken for a call handed to the main thread, given back when the
// call ends, however it ends: the selector may throw to whoever runs the
// main run loop.
class Adopted {
public:
    // Takes over a retain the caller already made instead of adding one; null is allowed for a
    // call without an argument.
    explicit Adopted(NSObject* object)
        : m_object(object)
    {
    }
    Adopted(const Adopted&) = delete;
    Adopted& operator=(const Adopted&) = delete;
    ~Adopted()
    {
        if (m_object) {
            m_object->release();
        }
    }

private:
    NSObject* const m_object;
};

// The caller waiting for a call on the main thread, told when the call ends,
// however it ends.
struct Done {
    std::mutex mutex;
    std::condition_variable condition;
    bool done = false;
};

class Telling {
public:
    explicit Telling(Done& done)
        : m_done(done)
    {
    }
    Telling(const Telling&) = delete;
    Telling& operator=(const Telling&) = delete;
    ~Telling()
    {
        // The flag is set under the mutex before notifying, so the waiter cannot test the flag and
        // then miss the wake-up.
        std::lock_guard<std::mutex> guard(m_done.mutex);
        m_done.done = true;
        m_done.condition.notify_all();
    }

private:
    Done& m_done;
};

}

NSObject::NSObject()
    : m_retainCount(1)
{
}

NSObject::~NSObject()
{
}

id NSObject::retain()
{
    // Relaxed is enough here: the caller must already hold a retain, so the object cannot be
    // deleted concurrently.
    m_retainCount.fetch_add(1, std::memory_order_relaxed);
    return this;
}

void NSObject::release()
{
    // acq_rel makes the writes of every earlier holder visible to the thread that ends up
    // deleting.
    const int previous = m_retainCount.fetch_sub(1, std::memory_order_acq_rel);
    if (previous <= 0) {
        fail("NSObject: released more often than retained.");
    }
    // Only the release that sees a previous count of exactly 1 deletes, so a single thread does
    // it.
    if (1 == previous) {
        delete this;
    }
}

id NSObject::init()
{
    return this;
}

id NSObject::autorelease()
{
    // add gives false when the calling thread has no pool open; the object then keeps the caller's
    // retain.
    if (!NSAutoreleasePool::add(this)) {
        fprintf(stderr, "NSObject: autoreleased with no pool in place - just leaking.\n");
        fflush(stderr);
    }
    return this;
}

int NSObject::retainCount() const
{
    return m_retainCount.load(std::memory_order_acquire);
}

void NSObject::performSelectorOnMainThread(SEL selector, id argument, bool waitUntilDone)
{
    if (!selector) {
        fail("NSObject: performSelectorOnMainThread without a selector.");
    }
    // On the main thread, waiting for its own run loop would never return, so the call is made at
    // once and nothing is retained.
    if (waitUntilDone && NSThread::isMainThread()) {
        selector(this, argument);
        return;
    }
    // These two retains are handed to the Adopted guards inside the block.
    retain();
    if (argument) {
        argument->retain();
    }
    NSObject* target = this;
    if (!waitUntilDone) {
        NSRunLoop::mainRunLoop()->performBlock(
            [target, selector, argument]() {
                const Adopted targetRetain(target);
                const Adopted argumentRetain(argument);
                selector(target, argument);
            },
            NSRunLoopCommonModes);
        return;
    }
    // Shared because the queued block and this caller each hold it, and either side may finish
    // last.
    std::shared_ptr<Done> done = std::make_shared<Done>();
    NSRunLoop::mainRunLoop()->performBlock(
        [target, selector, argument, done]() {
            // Declared first, so it is destroyed last: the caller is told only after both retains
            // have been given back.
            const Telling telling(*done);
            const Adopted targetRetain(target);
            const Adopted argumentRetain(argument);
            selector(target, argument);
        },
        NSRunLoopCommonModes);
    std::unique_lock<std::mutex> guard(done->mutex);
    // The predicate covers a block that finished before the wait began, as well as spurious
    // wake-ups.
    done->condition.wait(guard, [&done]() { return done->done; });
}

NSValue::NSValue(const void* bytes, const char* objCType)
    : m_pointer(0)
{
    // The type is compared by content, so any "^v" string is accepted.
    if (!bytes || !objCType || 0 != strcmp("^v", objCType)) {
        fail("NSValue: only pointer values (\"^v\") are supported.");
    }
    // Copies the pointer's own value, sizeof(void*) bytes, not the memory it points to.
    memcpy(&m_pointer, bytes, sizeof(m_pointer));
}

void NSValue::getValue(void* buffer) const
{
    memcpy(buffer, &m_pointer, sizeof(m_pointer));
}
