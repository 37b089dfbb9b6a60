/*
 * Keeps observer registrations in one list behind a mutex and delivers each posted notification,
 * synchronously on the posting thread, to the registrations that match it. Posting copies the
 * matching registrations while holding the lock, then calls them after the lock is released. This
 * lets a selector add or remove observers, or post again, without deadlocking. Before each call it
 * checks by serial number that the registration is still present. Serials come from a counter that
 * only grows, so a removed registration cannot be confused with a later one that has the same
 * observer, name and object.
 */
#include "runloop/NSNotificationCenter.h"

#include "program/process.h"

#include <algorithm>

namespace {

using platform::fail;

}

NSNotification::NSNotification(const char* name, id object)
    : m_name(name ? name : "")
    , m_object(object)
{
}

NSNotification::~NSNotification()
{
}

NSNotificationCenter::NSNotificationCenter()
    : m_nextSerial(1)
{
}

NSNotificationCenter* NSNotificationCenter::defaultCenter()
{
    // Kept for the life of the process: observers may remove themselves
    // while static objects are destroyed.
    static NSNotificationCenter* center = new NSNotificationCenter;
    return center;
}

void NSNotificationCenter::addObserver(id observer, SEL selector, const char* name, id object)
{
    if (!observer || !selector) {
        fail("NSNotificationCenter: an observer and a selector are required.");
    }
    std::lock_guard<std::mutex> guard(m_mutex);
    // anyName, not the stored text, marks a registration for every name, so the empty string kept
    // for a null name never has to match anything by itself.
    m_registrations.push_back(_Registration{observer, selector, name ? name : "", !name, object, m_nextSerial++});
}

void NSNotificationCenter::removeObserver(id observer, const char* name, id object)
{
    std::lock_guard<std::mutex> guard(m_mutex);
    m_registrations.erase(std::remove_if(m_registrations.begin(), m_registrations.end(),
                                         [observer, name, object](const _Registration& r) {
                                             // A null name or object in the call matches every
                                             // registration of the observer. A given name removes
                                             // only registrations made for exactly that name,
                                             // never one made for any name. Example: an observer
                                             // registered both for "A" and for null;
                                             // removeObserver(o, "A", 0) leaves the null one in
                                             // place.
                                             return r.observer == observer && (!name || (!r.anyName && r.name == name))
                                                    && (!object || r.object == object);
                                         }),
                          m_registrations.end());
}

void NSNotificationCenter::removeObserver(id observer)
{
    removeObserver(observer, 0, 0);
}

void NSNotificationCenter::postNotificationName(const char* name, id object)
{
    if (!name) {
        fail("NSNotificationCenter: a notification needs a name.");
    }
    std::vector<_Registration> matching;
    {
        std::lock_guard<std::mutex> guard(m_mutex);
        for (const _Registration& r : m_registrations) {
            // A registration's null object accepts any poster; otherwise the poster must be the
            // very same pointer.
            if ((r.anyName || r.name == name) && (!r.object || r.object == object)) {
                matching.push_back(r);
            }
        }
    }
    // No notification object is made when nobody listens.
    if (matching.empty()) {
        return;
    }
    // Starts at retain count 1, owned here. An observer that keeps it past its call retains it,
    // and the release below then leaves it alive.
    NSNotification* notification = new NSNotification(name, object);
    for (const _Registration& r : matching) {
        // An earlier observer may have removed this one meanwhile.
        if (isRegistered(r.serial)) {
            r.selector(r.observer, notification);
        }
    }
    notification->release();
}

unsigned NSNotificationCenter::getObserverCount() const
{
    std::lock_guard<std::mutex> guard(m_mutex);
    return static_cast<unsigned>(m_registrations.size());
}

bool NSNotificationCenter::isRegistered(unsigned long long serial) const
{
    std::lock_guard<std::mutex> guard(m_mutex);
    // A linear scan for each call, so one post costs matches × registrations comparisons.
    return m_registrations.end()
           != std::find_if(m_registrations.begin(), m_registrations.end(),
                           [serial](const _Registration& r) { return r.serial == serial; });
}
