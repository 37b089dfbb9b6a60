/*
 * Counts allocator and mutex calls per thread while a RealTimeWatch runs. The constructor zeroes
 * this thread's counters and sets its flag, and each replaced allocation or lock entry point bumps
 * a counter only while that flag is set. Block sizes reach the largest-size counter through the
 * malloc-family replacements, or through the sanitizer's allocator hooks when libc is not hooked.
 */
#include "support/realtimewatch.h"

#include <dlfcn.h>
#include <pthread.h>

#include <cstdint>
#include <cstdlib>
#include <new>

namespace {

// Thread-local, so work on other threads never shows in a watch and counting needs no lock.
thread_local bool t_watching = false;
thread_local int t_allocations = 0;
thread_local int t_locks = 0;
thread_local size_t t_largest = 0;

inline void note_allocation()
{
    if (t_watching) {
        ++t_allocations;
    }
}

inline void note_size(size_t n)
{
    if (t_watching && n > t_largest) {
        t_largest = n;
    }
}

inline void note_lock()
{
    if (t_watching) {
        ++t_locks;
    }
}

}

namespace qorvtest {

RealTimeWatch::RealTimeWatch()
{
    t_allocations = 0;
    t_locks = 0;
    t_largest = 0;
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

size_t RealTimeWatch::largestAllocation() const
{
    return t_largest;
}

}

void* operator new(size_t n)
{
    note_allocation();
    // A zero-byte request asks malloc for one byte so that a non-null pointer comes back; a null
    // result throws bad_alloc.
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
    // Deleting a non-null block counts as an allocator call too, so a watched stretch must neither
    // allocate nor free; deleting null is not counted.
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
    note_size(n);
    return __libc_malloc(n);
}
void* calloc(size_t n, size_t size)
{
    note_allocation();
    // The size is clamped when the product would overflow: 2^62 blocks of 8 bytes are recorded as
    // SIZE_MAX rather than a wrapped small number.
    note_size(0 != size && n > SIZE_MAX / size ? SIZE_MAX : n * size);
    return __libc_calloc(n, size);
}
void* realloc(void* p, size_t n)
{
    note_allocation();
    note_size(n);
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
        // dlsym with RTLD_NEXT finds the next definition after this one in lookup order, which is
        // the real lock.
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

#if !QORV_HOOK_LIBC
// The sanitizer's allocator tells its hooks every block's size.
extern "C" int __sanitizer_install_malloc_and_free_hooks(void (*)(const volatile void*, size_t),
                                                          void (*)(const volatile void*));

namespace {

void on_malloc(const volatile void*, size_t n)
{
    note_size(n);
}

void on_free(const volatile void*) {}

// A namespace-scope initializer installs the hooks before main runs; the free hook has nothing to
// do.
[[maybe_unused]] const int s_hooks = __sanitizer_install_malloc_and_free_hooks(on_malloc, on_free);

}
#endif
