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
    m_retainCount.fetch_add(1, std::memory_order_relaxed);
    return this;
}

void NSObject::release()
{
    const int previous = m_retainCount.fetch_sub(1, std::memory_order_acq_rel);
    if (previous <= 0) {
        fail("NSObject: released more often than retained.");
    }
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
    if (waitUntilDone && NSThread::isMainThread()) {
        selector(this, argument);
        return;
    }
    retain();
    if (argument) {
        argument->retain();
    }
    NSObject* target = this;
    if (!waitUntilDone) {
        NSRunLoop::mainRunLoop()->performBlock(
            [target, selector, argument]() {
                selector(target, argument);
                if (argument) {
                    argument->release();
                }
                target->release();
            },
            NSRunLoopCommonModes);
        return;
    }
    struct Done {
        std::mutex mutex;
        std::condition_variable condition;
        bool done = false;
    };
    std::shared_ptr<Done> done = std::make_shared<Done>();
    NSRunLoop::mainRunLoop()->performBlock(
        [target, selector, argument, done]() {
            selector(target, argument);
            if (argument) {
                argument->release();
            }
            target->release();
            std::lock_guard<std::mutex> guard(done->mutex);
            done->done = true;
            done->condition.notify_all();
        },
        NSRunLoopCommonModes);
    std::unique_lock<std::mutex> guard(done->mutex);
    done->condition.wait(guard, [&done]() { return done->done; });
}

NSValue::NSValue(const void* bytes, const char* objCType)
    : m_pointer(0)
{
    if (!bytes || !objCType || 0 != strcmp("^v", objCType)) {
        fail("NSValue: only pointer values (\"^v\") are supported.");
    }
    memcpy(&m_pointer, bytes, sizeof(m_pointer));
}

void NSValue::getValue(void* buffer) const
{
    memcpy(buffer, &m_pointer, sizeof(m_pointer));
}
