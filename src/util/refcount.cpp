#include "util/refcount.h"

namespace util {

RefCount::RefCount()
    : m_count(1)
{
}

RefCount::~RefCount()
{
    UTIL_ASSERT(0 == m_count);
    // Bounded by the number taken now: listeners must not (un)register with
    // a dying object, and each is told once whatever its registration count.
    const unsigned int n = m_referenceListeners.count();
    for (unsigned int iListener = 0; iListener < n; ++iListener) {
        m_referenceListeners.at(iListener)->removeReferences(this);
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
