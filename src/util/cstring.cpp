/*
 * Owns a heap copy of a C string that may be null, duplicated with strdup on construction and
 * assignment and released with free.
 */
#include "util/cstring.h"

#include "util/assert.h"

#include <cstdlib>
#include <cstring>

namespace util {

namespace {

char* copy(const char* str)
{
    if (0 == str) {
        return 0;
    }
    char* result = strdup(str);
    // Running out of memory stops the process, rather than giving a null that would read as a null
    // string.
    UTIL_ASSERT(0 != result);
    return result;
}

}

CString::CString(const char* str)
    : m_str(copy(str))
{
}

CString::CString(const CString& other)
    : m_str(copy(other.m_str))
{
}

CString& CString::operator=(const CString& other)
{
    if (this != &other) {
        char* str = copy(other.m_str);
        free(m_str);
        m_str = str;
    }
    return *this;
}

CString::~CString()
{
    free(m_str);
}

unsigned int CString::getLength() const
{
    return 0 == m_str ? 0 : static_cast<unsigned int>(strlen(m_str));
}

bool CString::operator==(const CString& other) const
{
    if (0 == m_str || 0 == other.m_str) {
        return m_str == other.m_str;
    }
    return 0 == strcmp(m_str, other.m_str);
}

bool CString::operator<(const CString& other) const
{
    // Equal pointers, two nulls included, are never less than each other.
    if (m_str == other.m_str) {
        return false;
    }
    if (0 == m_str) {
        return true;
    }
    if (0 == other.m_str) {
        return false;
    }
    return strcmp(m_str, other.m_str) < 0;
}

}
