#ifndef TESTS_UI_OWNED_H
#define TESTS_UI_OWNED_H

#include "util/refcount.h"

namespace test {

// Holds the creator's reference of a counted object (a colour space, a colour
// model) for one test and releases it at the end.
template <typename T>
struct Owned {
    explicit Owned(T* object)
        : p(object)
    {
    }
    Owned(const Owned&) = delete;
    Owned& operator=(const Owned&) = delete;
    ~Owned() { util::release(p); }
    T* operator->() const { return p; }
    T* p;
};

}

#endif
