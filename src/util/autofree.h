#ifndef UTIL_AUTOFREE_H
#define UTIL_AUTOFREE_H

namespace util {

// Scope guard that deletes an object, or an array, when the scope ends.
template <typename T>
class AutoFree {
public:
    AutoFree(T* pointer, bool isArray)
        : m_pointer(pointer)
        , m_isArray(isArray)
    {
    }
    AutoFree(const AutoFree&) = delete;
    AutoFree& operator=(const AutoFree&) = delete;

    ~AutoFree()
    {
        if (m_isArray) {
            delete[] m_pointer;
        } else {
            delete m_pointer;
        }
    }

private:
    T* m_pointer;
    bool m_isArray;
};

}

#endif
