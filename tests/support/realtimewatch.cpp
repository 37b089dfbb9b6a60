#include "support/realtimewatch.h"

#include <dlfcn.h>
#include <pthread.h>

#include <cstdlib>
#include <new>

namespace {

thread_local bool t_watching = false;
thread_local int t_allocations = 0;
thread_local int t_locks = 0;

inline void note_allocation()
{
    if (t_watching) {
        ++t_allocations;
    }
}

inline void note_lock()
{
    if (t_watching) {
        ++t_locks;
    }
}

}

namespace testsupport {

RealTimeWatch::RealTimeWatch()
{
    t_allocations = 0;
    t_locks = 0;
    t_watching = true;
}

RealTimeWatch::~RealTimeWatch()
{
    t_watching = false;
}

void RealTimeWatch::stop()
{
    t_watching = false;
}

int RealTimeWatch::allocations() const
{
    return t_allocations;
}

int RealTimeWatch::locks() const
{
    return t_locks;
}

}

void* operator new(size_t n)
{
    note_allocation();
    void* p = malloc(n ? n : 1);
    if (!p) {
        throw std::bad_alloc();
    }
    return p;
}
void* operator new[](size_t n)
{
    return operator new(n);
}
void* operator new(size_t n, const std::nothrow_t&) noexcept
{
    note_allocation();
    return malloc(n ? n : 1);
}
void* operator new[](size_t n, const std::nothrow_t&) noexcept
{
    note_allocation();
    return malloc(n ? n : 1);
}
void operator delete(void* p) noexcept
{
    if (p) {
        note_allocation();
    }
    free(p);
}
void operator delete[](void* p) noexcept
{
    operator delete(p);
}
void operator delete(void* p, size_t) noexcept
{
    operator delete(p);
}
void operator delete[](void* p, size_t) noexcept
{
    operator delete(p);
}

#if QORV_HOOK_LIBC
extern "C" {
void* __libc_malloc(size_t);
void* __libc_calloc(size_t, size_t);
void* __libc_realloc(void*, size_t);
void __libc_free(void*);

void* malloc(size_t n)
{
    note_allocation();
    return __libc_malloc(n);
}
void* calloc(size_t n, size_t size)
{
    note_allocation();
    return __libc_calloc(n, size);
}
void* realloc(void* p, size_t n)
{
    note_allocation();
    return __libc_realloc(p, n);
}
void free(void* p)
{
    if (p) {
        note_allocation();
    }
    __libc_free(p);
}

typedef int (*MutexCall)(pthread_mutex_t*);
// Resolved on first use without a guard: a guard would lock.
MutexCall g_lock = 0;
MutexCall g_trylock = 0;

int pthread_mutex_lock(pthread_mutex_t* mutex)
{
    note_lock();
    if (!g_lock) {
        g_lock = reinterpret_cast<MutexCall>(dlsym(RTLD_NEXT, "pthread_mutex_lock"));
    }
    return g_lock(mutex);
}
int pthread_mutex_trylock(pthread_mutex_t* mutex)
{
    note_lock();
    if (!g_trylock) {
        g_trylock = reinterpret_cast<MutexCall>(dlsym(RTLD_NEXT, "pthread_mutex_trylock"));
    }
    return g_trylock(mutex);
}
}
#endif

