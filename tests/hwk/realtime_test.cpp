// Proves that rendering allocates nothing and locks nothing: the allocator
// and the mutex are counted on the thread that watches, while it watches.
// Sanitizer builds keep their own allocator and locks: there only operator
// new is counted.

#include "testplugin.h"

#include <gtest/gtest.h>

#include <dlfcn.h>
#include <pthread.h>

#include <cstdlib>
#include <mutex>
#include <new>

#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
#define QORV_HOOK_LIBC 0
#else
#define QORV_HOOK_LIBC 1
#endif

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

class RealTimeWatch {
public:
    RealTimeWatch()
    {
        t_allocations = 0;
        t_locks = 0;
        t_watching = true;
    }
    ~RealTimeWatch() { t_watching = false; }
    void stop() { t_watching = false; }
    int allocations() const { return t_allocations; }
    int locks() const { return t_locks; }
};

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

using namespace hwktest;

namespace {

TEST(RealTimeRender, TheWatchSeesAllocationsAndLocks)
{
    static int* volatile sink;
    RealTimeWatch watch;
    // Through a volatile pointer, so that the compiler cannot drop the pair.
    sink = new int(3);
    delete sink;
    std::mutex mutex;
    mutex.lock();
    mutex.unlock();
    watch.stop();
    EXPECT_GE(watch.allocations(), 2);
    EXPECT_EQ(QORV_HOOK_LIBC ? 1 : 0, watch.locks());
}

TEST(RealTimeRender, RenderAllocatesNothingAndLocksNothing)
{
    for (UInt32 channels : {1u, 2u, 6u}) {
        TestHost host;
        ASSERT_EQ(noErr, host.setFormat(channels, channels));
        ASSERT_EQ(noErr, host.setMaxFrames(10000));
        ASSERT_EQ(noErr, AudioUnitInitialize(host.unit()));
        host.setInput(channels, 40000, test_signal);
        host.prepareOutput(channels, 10000);
        const AudioUnitParameterEvent events[] = {
            {kAudioUnitScope_Global, 0, TEST_PARAMETER_GAIN, kParameterEvent_Immediate, 700, 0.5f},
            {kAudioUnitScope_Global, 0, TEST_PARAMETER_LOUD, kParameterEvent_Immediate, 10, 1.0f},
        };
        UInt32 bypass = 1;
        OSStatus results[6];

        RealTimeWatch watch;
        results[0] = host.render(10000);
        results[1] = host.render(1);
        results[2] = AudioUnitScheduleParameters(host.unit(), events, 2);
        results[3] = host.render(4096);
        host.m_input.silent = true;
        results[4] = host.render(333);
        watch.stop();
        const int allocations = watch.allocations();
        const int locks = watch.locks();

        for (int i = 0; i < 5; ++i) {
            EXPECT_EQ(noErr, results[i]) << i;
        }
        EXPECT_EQ(0, allocations) << channels << " channels";
        EXPECT_EQ(0, locks) << channels << " channels";

        ASSERT_EQ(noErr, AudioUnitSetProperty(host.unit(), kAudioUnitProperty_BypassEffect, kAudioUnitScope_Global,
                                              0, &bypass, sizeof bypass));
        RealTimeWatch bypassWatch;
        results[5] = host.render(512);
        bypassWatch.stop();
        EXPECT_EQ(noErr, results[5]);
        EXPECT_EQ(0, bypassWatch.allocations());
        EXPECT_EQ(0, bypassWatch.locks());
    }
}

}
