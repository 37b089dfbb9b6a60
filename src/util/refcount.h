#ifndef UTIL_REFCOUNT_H
#define UTIL_REFCOUNT_H

#include "util/listenerlist.h"

#include <atomic>

namespace util {

class RefCount;

// Weak observer of counted objects: told when an object it registered with
// dies, so that it can drop the non-owning pointers it holds to it.
class ReferenceListener {
public:
    virtual ~ReferenceListener() {}
    virtual void removeReferences(const RefCount* object) = 0;
};

// Intrusive reference count, base of every shared object. A new object has
// count 1, owned by its creator; whoever brings the count to 0 deletes it.
// The tag names the holder (by convention the caller's source file); the
// count does not depend on it. The count itself may be changed from several
// threads at once (a drawing thread retains images that the main thread
// retains and releases); the reference listeners may not.
class RefCount {
public:
    RefCount();
    RefCount(const RefCount&) = delete;
    RefCount& operator=(const RefCount&) = delete;

    virtual ~RefCount();
    virtual int decrRef(const char* tag = __FILE__);
    virtual int incrRef(const char* tag = __FILE__);

    int getRefCount() const { return m_count.load(std::memory_order_relaxed); }

    void addReferenceListener(ReferenceListener* listener);
    void removeReferenceListener(const ReferenceListener* listener);
    bool isReferenceListener(const ReferenceListener* listener) const;

private:
    ListenerList<ReferenceListener> m_referenceListeners;
    std::atomic<int> m_count;
};

int retain(RefCount* obj, const char* tag = __FILE__);
int release(RefCount* obj, const char* tag = __FILE__);

}

#endif
