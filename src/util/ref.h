#ifndef UTIL_REF_H
#define UTIL_REF_H

#include "util/assert.h"
#include "util/refcount.h"

#include <cstddef>
#include <functional>
#include <iosfwd>
#include <type_traits>
#include <utility>

namespace util {

// Holds one counted reference to a util::RefCount object, or nothing: a copy
// takes a reference of its own, destruction or reset drops it, and the
// object is deleted when the last reference goes. T may be const.
//
// A new object comes with its creator's reference (count 1): hand that one
// over with adopt(new T(...)); retained(object) takes a further reference to
// an object someone else already holds. Holders live inside functions and
// tests; the toolkit's interfaces keep their raw pointers, reached with get().
// A holder belongs to one thread at a time (the count it changes may be
// shared by several).
template <typename T>
class Ref {
public:
    Ref() noexcept
        : m_object(0)
    {
    }

    Ref(std::nullptr_t) noexcept
        : m_object(0)
    {
    }

    // Takes over the reference the caller holds, without counting again.
    static Ref adopt(T* object) noexcept { return Ref(object); }

    // Takes a reference of its own.
    static Ref retained(T* object)
    {
        if (0 != object) {
            util::retain(counted(object), __FILE__);
        }
        return Ref(object);
    }

    Ref(const Ref& other)
        : m_object(other.m_object)
    {
        if (0 != m_object) {
            util::retain(counted(m_object), __FILE__);
        }
    }

    Ref(Ref&& other) noexcept
        : m_object(other.m_object)
    {
        other.m_object = 0;
    }

    // From a holder of a derived class, or of the non-const class.
    template <typename U, typename = std::enable_if_t<std::is_convertible<U*, T*>::value>>
    Ref(const Ref<U>& other)
        : m_object(other.get())
    {
        if (0 != m_object) {
            util::retain(counted(m_object), __FILE__);
        }
    }

    template <typename U, typename = std::enable_if_t<std::is_convertible<U*, T*>::value>>
    Ref(Ref<U>&& other) noexcept
        : m_object(other.detach())
    {
    }

    ~Ref() { reset(); }

    // By value: the new object is counted before the old one is dropped, so
    // assigning a holder of the same object never deletes it on the way.
    Ref& operator=(Ref other) noexcept
    {
        swap(other);
        return *this;
    }

    void reset() noexcept
    {
        T* const object = m_object;
        // Cleared first: the object's destructor may reach this holder.
        m_object = 0;
        if (0 != object) {
            util::release(counted(object), __FILE__);
        }
    }

    // Hands the holder's reference to the caller, who must drop it.
    T* detach() noexcept
    {
        T* const object = m_object;
        m_object = 0;
        return object;
    }

    void swap(Ref& other) noexcept { std::swap(m_object, other.m_object); }

    T* get() const noexcept { return m_object; }

    T* operator->() const
    {
        UTIL_ASSERT(0 != m_object);
        return m_object;
    }

    T& operator*() const
    {
        UTIL_ASSERT(0 != m_object);
        return *m_object;
    }

    explicit operator bool() const noexcept { return 0 != m_object; }

private:
    explicit Ref(T* object) noexcept
        : m_object(object)
    {
    }

    // The count is not part of an object's value: a holder of a const object
    // still takes and drops references.
    static RefCount* counted(T* object) { return const_cast<RefCount*>(static_cast<const RefCount*>(object)); }

    T* m_object;
};

// adopt(new Button()) is a Ref<Button> holding the creator's reference.
template <typename T>
Ref<T> adopt(T* object) noexcept
{
    return Ref<T>::adopt(object);
}

// A Ref<T> with a reference of its own to an object that others hold.
template <typename T>
Ref<T> retained(T* object)
{
    return Ref<T>::retained(object);
}

template <typename T, typename U>
bool operator==(const Ref<T>& a, const Ref<U>& b) noexcept
{
    return a.get() == b.get();
}

template <typename T, typename U>
bool operator!=(const Ref<T>& a, const Ref<U>& b) noexcept
{
    return a.get() != b.get();
}

template <typename T, typename U>
bool operator==(const Ref<T>& a, U* b) noexcept
{
    return a.get() == b;
}

template <typename T, typename U>
bool operator!=(const Ref<T>& a, U* b) noexcept
{
    return a.get() != b;
}

template <typename T, typename U>
bool operator==(U* a, const Ref<T>& b) noexcept
{
    return a == b.get();
}

template <typename T, typename U>
bool operator!=(U* a, const Ref<T>& b) noexcept
{
    return a != b.get();
}

template <typename T>
bool operator==(const Ref<T>& a, std::nullptr_t) noexcept
{
    return !a;
}

template <typename T>
bool operator!=(const Ref<T>& a, std::nullptr_t) noexcept
{
    return static_cast<bool>(a);
}

template <typename T>
bool operator==(std::nullptr_t, const Ref<T>& b) noexcept
{
    return !b;
}

template <typename T>
bool operator!=(std::nullptr_t, const Ref<T>& b) noexcept
{
    return static_cast<bool>(b);
}

// Ordered by address, so that holders can be keys of ordered containers.
template <typename T>
bool operator<(const Ref<T>& a, const Ref<T>& b) noexcept
{
    return std::less<T*>()(a.get(), b.get());
}

template <typename T>
void swap(Ref<T>& a, Ref<T>& b) noexcept
{
    a.swap(b);
}

// Printed as the address it holds (test failure messages).
template <typename Char, typename Traits, typename T>
std::basic_ostream<Char, Traits>& operator<<(std::basic_ostream<Char, Traits>& out, const Ref<T>& ref)
{
    return out << static_cast<const void*>(ref.get());
}

}

#endif
