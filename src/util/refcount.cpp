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
    return --m_count;
}

int RefCount::incrRef(const char*)
{
    return ++m_count;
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
