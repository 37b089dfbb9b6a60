#ifndef CF_OBJECT_H
#define CF_OBJECT_H

// Inside of the Core Foundation subset: the common part of every object.

#include "cf/CFBase.h"

#include <atomic>
#include <cstdint>

// Every object starts with one reference, its creator's.
struct CFObjectBase {
    explicit CFObjectBase(CFTypeID type)
        : m_type(type)
        , m_count(1)
        , m_immortal(false)
    {
    }
    CFObjectBase(const CFObjectBase&) = delete;
    CFObjectBase& operator=(const CFObjectBase&) = delete;
    virtual ~CFObjectBase() {}
    virtual bool equals(const CFObjectBase& other) const { return this == &other; }
    virtual CFHashCode hash() const { return reinterpret_cast<uintptr_t>(this); }

    const CFTypeID m_type;
    std::atomic<CFIndex> m_count;
    bool m_immortal;
};

#endif
