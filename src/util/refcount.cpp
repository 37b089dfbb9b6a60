#include "util/refcount.h"

namespace util {

RefCount::RefCount()
    : m_count(1)
{
}

RefCount::~RefCount()
{
    UTIL_ASSERT(0 == m_count);
    // Each listener registered now is told once, whatever its registration
    // count; one may remove itself or another (a script's closer does), and
    // one removed before its turn is not told. One that registers now is
    // not told: the object is gone.
    typedef ListenerList<ReferenceListener>::Walk Walk;
    for (Walk walk(m_referenceListeners, Walk::REGISTERED_AT_START); ReferenceListener* listener = walk.next();) {
        listener->removeReferences(this);
    }
}

int RefCount::decrRef(const char*)
{
    UTIL_ASSERT(m_count > 0);
    // Release order makes this holder's writes visible to whoever deletes the
    // object; acquire makes every holder's writes visible to the deleter.
    return m_count.fetch_sub(1, std::memory_order_acq_rel) - 1;
}

int RefCount::incrRef(const char*)
{
    // A new reference is always taken through an existing one, so nothing
    // needs ordering here.
    return m_count.fetch_add(1, std::memory_order_relaxed) + 1;
}

void RefCount::addReferenceListener(ReferenceListener* listener)
{
    m_referenceListeners.addListener(listener);
}

void RefCount::removeReferenceListener(const ReferenceListener* listener)
{
    m_referenceListeners.removeListener(listener);
}

bool RefCount::isReferenceListener(const ReferenceListener* listener) const
{
    return m_referenceListeners.containsListener(listener);
}

int retain(RefCount* obj, const char* tag)
{
    UTIL_ASSERT(0 != obj);
    return obj->incrRef(tag);
}

int release(RefCount* obj, const char* tag)
{
    UTIL_ASSERT(0 != obj);
    const int count = obj->decrRef(tag);
    if (0 == count) {
        delete obj;
    }
    return count;
}

}
