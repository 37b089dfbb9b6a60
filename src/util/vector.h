#ifndef UTIL_VECTOR_H
#define UTIL_VECTOR_H

#include "util/assert.h"

#include <cstdlib>
#include <cstring>

namespace util {

// Minimal growable array of plain values, on the C allocator. It grows by
// exactly one element per append: its arrays are short (menu paths, layers).
template <typename T>
class Vector {
public:
    Vector()
        : m_data(0)
        , m_size(0)
    {
    }

    Vector(const Vector& other)
        : m_data(0)
        , m_size(0)
    {
        copyFrom(other);
    }

    Vector& operator=(const Vector& other)
    {
        if (this != &other) {
            free(m_data);
            m_data = 0;
            m_size = 0;
            copyFrom(other);
        }
        return *this;
    }

    ~Vector() { free(m_data); }

    void append(const T& t)
    {
        // The block may move, so a value taken from inside it would dangle.
        UTIL_ASSERT(&t + 1 <= m_data || m_data + m_size <= &t);
        const T value = t;
        // A failed realloc ends the process here, so the old block need not
        // be kept for the caller.
        m_data = static_cast<T*>(realloc(m_data, (m_size + 1) * sizeof(T)));
        UTIL_ASSERT(0 != m_data);
        m_data[m_size] = value;
        ++m_size;
    }

    T& operator[](unsigned int index)
    {
        UTIL_ASSERT(0 <= index && index < m_size);
        return m_data[index];
    }

    const T& operator[](unsigned int index) const
    {
        UTIL_ASSERT(0 <= index && index < m_size);
        return m_data[index];
    }

    void resize(unsigned int size)
    {
        if (size == m_size) {
            return;
        }
        if (0 == size) {
            free(m_data);
            m_data = 0;
        } else {
            m_data = static_cast<T*>(realloc(m_data, size * sizeof(T)));
            UTIL_ASSERT(0 != m_data || size == 0);
            if (size > m_size) {
                memset(static_cast<void*>(m_data + m_size), 0, (size - m_size) * sizeof(T));
            }
        }
        m_size = size;
    }

    unsigned int size() const { return m_size; }

    T* m_data;
    unsigned int m_size;

private:
    void copyFrom(const Vector& other)
    {
        if (0 == other.m_size) {
            return;
        }
        m_data = static_cast<T*>(calloc(other.m_size, sizeof(T)));
        UTIL_ASSERT(0 != m_data);
        memcpy(static_cast<void*>(m_data), other.m_data, other.m_size * sizeof(T));
        m_size = other.m_size;
    }
};

}

#endif
