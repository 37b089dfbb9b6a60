#ifndef UTIL_LISTENERLIST_H
#define UTIL_LISTENERLIST_H

#include "util/assert.h"

#include <cstddef>
#include <vector>

namespace util {

// Registry of listener pointers with a registration count per listener.
// Listeners are neither owned nor reference counted. Event sources tell
// their listeners through a Walk (notify is one), by index in registration
// order, re-reading the count at every step: a listener may add or remove
// listeners, itself included, while it is being told, and the walk stays
// right. An event source's registry of one listener kind is one line per
// operation over this: add, remove, count, at.
//
// Not locked: one list is changed and walked by one thread at a time.
template <typename T>
class ListenerList {
public:
    class Walk;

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
                    for (Walk* walk = m_walks; 0 != walk; walk = walk->m_outer) {
                        walk->erased(iListener);
                    }
                }
                return;
            }
        }
        UTIL_ASSERT(0);
    }

    // Calls handler(arguments...) on every listener, in a Walk that also
    // tells the listeners added meanwhile. The arguments are passed on as
    // they are, never moved: every listener gets the same ones.
    template <typename... Parameters, typename... Arguments>
    void notify(void (T::*handler)(Parameters...), Arguments&&... arguments) const
    {
        for (Walk walk(*this, Walk::WITH_ADDED); T* listener = walk.next();) {
            (listener->*handler)(arguments...);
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

private:
    // The walks in progress, innermost first; each lives on its caller's
    // stack, and walks of one list end in the reverse order of their start.
    mutable Walk* m_walks = 0;
};

// One telling of a list's listeners: each listener registered when the walk
// starts is given once, in registration order, unless it is removed before
// its turn; removing a listener, told or not, makes the walk skip no other.
// With WITH_ADDED the listeners added meanwhile follow in the same walk;
// with REGISTERED_AT_START they wait for the next one. The list must outlive
// the walk (a notifier keeps itself alive while it tells).
template <typename T>
class ListenerList<T>::Walk {
public:
    enum Extent { REGISTERED_AT_START, WITH_ADDED };

    Walk(const ListenerList& list, Extent extent)
        : m_list(list)
        , m_next(0)
        , m_end(list.m_listeners.size())
        , m_withAdded(WITH_ADDED == extent)
        , m_outer(list.m_walks)
    {
// GCC sees the list keep this walk's address, not that the destructor takes
// it out again.
#if defined(__GNUC__) && !defined(__clang__) && __GNUC__ >= 12
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wdangling-pointer"
#endif
        list.m_walks = this;
#if defined(__GNUC__) && !defined(__clang__) && __GNUC__ >= 12
#pragma GCC diagnostic pop
#endif
    }

    ~Walk()
    {
        const Walk* const innermost = m_list.m_walks;
        m_list.m_walks = m_outer;
        UTIL_ASSERT(this == innermost);
    }

    Walk(const Walk&) = delete;
    Walk& operator=(const Walk&) = delete;

    // The next listener to tell, or null when the walk is over.
    T* next()
    {
        const std::size_t end = m_withAdded ? m_list.m_listeners.size() : m_end;
        if (m_next >= end) {
            return 0;
        }
        return m_list.m_listeners[m_next++];
    }

private:
    friend class ListenerList;

    // The entry at the index left the list, and those after it moved down.
    void erased(std::size_t index)
    {
        if (index < m_next) {
            --m_next;
        }
        if (index < m_end) {
            --m_end;
        }
    }

    const ListenerList& m_list;
    // The index of the next listener to tell.
    std::size_t m_next;
    // One past the last of the listeners registered at the start.
    std::size_t m_end;
    const bool m_withAdded;
    Walk* const m_outer;
};

}

#endif
