#ifndef PLATFORM_RUNLOOP_NSNOTIFICATIONCENTER_H
#define PLATFORM_RUNLOOP_NSNOTIFICATIONCENTER_H

#include "runloop/NSObject.h"

#include <mutex>
#include <string>
#include <vector>

// Foundation's notifications: a name and the object that posts it. Names are
// compared by content.
class NSNotification : public NSObject {
public:
    NSNotification(const char* name, id object);

    const char* name() const { return m_name.c_str(); }
    id object() const { return m_object; }

protected:
    ~NSNotification() override;

private:
    std::string m_name;
    id m_object;
};

// The process's default centre delivers each notification synchronously, on
// the posting thread, to the observers registered for its name (or for any
// name, null) and its object (or any object, null), in registration order.
// Observers and objects are not retained: an observer removes itself before
// it goes. An observer removed while a notification is being delivered is
// not called after its removal.
class NSNotificationCenter {
public:
    static NSNotificationCenter* defaultCenter();

    // addObserver:selector:name:object:. The selector gets the observer and
    // the notification.
    void addObserver(id observer, SEL selector, const char* name, id object);
    // removeObserver:name:object: (nulls match everything) and removeObserver:.
    void removeObserver(id observer, const char* name, id object);
    void removeObserver(id observer);
    // postNotificationName:object:.
    void postNotificationName(const char* name, id object);

    // Registrations now (for tests).
    unsigned getObserverCount() const;

private:
    struct _Registration {
        id observer;
        SEL selector;
        std::string name;  // empty: any name
        bool anyName;
        id object;         // null: any object
        unsigned long long serial;
    };

    NSNotificationCenter();
    NSNotificationCenter(const NSNotificationCenter&) = delete;
    NSNotificationCenter& operator=(const NSNotificationCenter&) = delete;

    bool isRegistered(unsigned long long serial) const;

    mutable std::mutex m_mutex;
    std::vector<_Registration> m_registrations;
    unsigned long long m_nextSerial;
};

#endif
