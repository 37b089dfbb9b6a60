/*
 * Counts every call to the global operator new, in both its throwing and nothrow, single and array
 * forms, in one relaxed atomic counter that allocation_count reads. Tests can take the count
 * before and after a call to see whether it allocated. Every matching operator delete frees
 * through std::free without counting.
 */
#include "allocationcounter.h"

#include <atomic>
#include <cstdlib>
#include <new>

namespace {

std::atomic<long> g_allocations(0);

void* allocate(std::size_t size)
{
    g_allocations.fetch_add(1, std::memory_order_relaxed);
    // A request for 0 bytes asks malloc for 1, so even an empty allocation gets a pointer of its
    // own and is not taken for a failure.
    void* p = std::malloc(0 == size ? 1 : size);
    if (0 == p) {
        throw std::bad_alloc();
    }
    return p;
}

} // namespace

long allocation_count()
{
    return g_allocations.load(std::memory_order_relaxed);
}

void* operator new(std::size_t size)
{
    return allocate(size);
}

void* operator new[](std::size_t size)
{
    return allocate(size);
}

// Counted like the throwing forms, but a failed malloc returns null instead of throwing.
void* operator new(std::size_t size, const std::nothrow_t&) noexcept
{
    g_allocations.fetch_add(1, std::memory_order_relaxed);
    return std::malloc(0 == size ? 1 : size);
}

void* operator new[](std::size_t size, const std::nothrow_t&) noexcept
{
    g_allocations.fetch_add(1, std::memory_order_relaxed);
    return std::malloc(0 == size ? 1 : size);
}

void operator delete(void* p) noexcept
{
    std::free(p);
}

void operator delete[](void* p) noexcept
{
    std::free(p);
}

void operator delete(void* p, std::size_t) noexcept
{
    std::free(p);
}

void operator delete[](void* p, std::size_t) noexcept
{
    std::free(p);
}

void operator delete(void* p, const std::nothrow_t&) noexcept
{
    std::free(p);
}

void operator delete[](void* p, const std::nothrow_t&) noexcept
{
    std::free(p);
}
