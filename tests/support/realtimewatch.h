#ifndef TESTS_SUPPORT_REALTIMEWATCH_H
#define TESTS_SUPPORT_REALTIMEWATCH_H

// Proves that a stretch of code allocates nothing and locks nothing: while a
// watch is running, the allocator and the mutex are counted on the thread
// that watches. Sanitizer builds keep their own allocator and locks: there
// only operator new and delete are counted. Link realtimewatch.cpp into the
// test executable itself (it replaces the global allocation functions).

#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
#define QORV_HOOK_LIBC 0
#else
#define QORV_HOOK_LIBC 1
#endif

#include <cstddef>

namespace qorvtest {

class RealTimeWatch {
public:
    RealTimeWatch();
    ~RealTimeWatch();
    RealTimeWatch(const RealTimeWatch&) = delete;
    RealTimeWatch& operator=(const RealTimeWatch&) = delete;
    void stop();
    int allocations() const;
    int locks() const;
    // The largest single block asked for while watching, in bytes (C and
    // C++ allocations alike, in every build type).
    size_t largestAllocation() const;
};

}

#endif
