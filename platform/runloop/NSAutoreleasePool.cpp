#include "runloop/NSAutoreleasePool.h"

#include "program/process.h"


namespace {

using platform::fail;
using platform::current_thread_id;

// The calling thread's open pools, innermost last.
thread_local std::vector<NSAutoreleasePool*> t_pools;

}

NSAutoreleasePool::NSAutoreleasePool()
    : m_thread(current_thread_id())
{
    t_pools.push_back(this);
}

NSAutoreleasePool::~NSAutoreleasePool()
{
    if (current_thread_id() != m_thread) {
        fail("NSAutoreleasePool: drained on another thread than the one that made it.");
    }
    // Inner pools go first, as their objects were handed in later.
    while (!t_pools.empty() && t_pools.back() != this) {
        t_pools.back()->release();
    }
    if (t_pools.empty()) {
        fail("NSAutoreleasePool: the pool is not open on its thread.");
    }
    // Objects released here may autorelease others into this same pool.
    for (std::size_t i = 0; i < m_objects.size(); ++i) {
        m_objects[i]->release();
    }
    t_pools.pop_back();
}

void NSAutoreleasePool::drain()
{
    release();
}

std::size_t NSAutoreleasePool::getPendingCount()
{
    std::size_t count = 0;
    for (const NSAutoreleasePool* pool : t_pools) {
        count += pool->m_objects.size();
    }
    return count;
}

bool NSAutoreleasePool::add(NSObject* object)
{
    if (t_pools.empty()) {
        return false;
    }
    t_pools.back()->m_objects.push_back(object);
    return true;
}
