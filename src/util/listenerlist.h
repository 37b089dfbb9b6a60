#ifndef UTIL_LISTENERLIST_H
#define UTIL_LISTENERLIST_H

#include "util/assert.h"

#include <cstddef>
#include <vector>

namespace util {

// Registry of listener pointers with a registration count per listener.
// Listeners are neither owned nor reference counted. Event sources walk it by
// index, re-reading count() at every step, so that a listener may unregister
// itself while it is being told. An event source's registry of one listener
// kind is one line per operation over this: add, remove, count, at.
template <typename T>
class ListenerList {
public:
    ListenerList() = default;
    ListenerList(const ListenerList&) = delete;
    ListenerList& operator=(const ListenerList&) = delete;

    void addListener(T* listener)
    {
        UTIL_ASSERT(0 != listener);
        for (std::size_t iListener = 0; iListener < m_listeners.size(); ++iListener) {
            if (m_listeners[iListener] == listener) {
                ++m_counts[iListener];
                return;
            }
        }
        m_listeners.push_back(listener);
        m_counts.push_back(1);
    }

    void removeListener(const T* listener)
    {
        UTIL_ASSERT(0 != listener);
        for (std::size_t iListener = 0; iListener < m_listeners.size(); ++iListener) {
            if (m_listeners[iListener] == listener) {
                UTIL_ASSERT(m_counts[iListener] > 0);
                if (0 == --m_counts[iListener]) {
                    m_listeners.erase(m_listeners.begin() + iListener);
                    m_counts.erase(m_counts.begin() + iListener);
                }
                return;
            }
        }
        UTIL_ASSERT(0);
    }

    // Calls handler(arguments...) on every listener in that walk. The
    // arguments are passed on as they are, never moved: every listener gets
    // the same ones.
    template <typename... Parameters, typename... Arguments>
    void notify(void (T::*handler)(Parameters...), Arguments&&... arguments) const
    {
        for (std::size_t iListener = 0; iListener < m_listeners.size(); ++iListener) {
            (m_listeners[iListener]->*handler)(arguments...);
        }
    }

    // The number of distinct listeners: one registered twice counts once.
    unsigned int count() const { return static_cast<unsigned int>(m_listeners.size()); }

    // The listener at an index below count(), in registration order.
    T* at(unsigned int index) const
    {
        UTIL_ASSERT(index < count());
        return m_listeners[index];
    }

    bool containsListener(const T* listener) const
    {
        for (const T* registered : m_listeners) {
            if (registered == listener) {
                return true;
            }
        }
        return false;
    }

    std::vector<T*> m_listeners;
    std::vector<unsigned int> m_counts;
};

}

#endif
