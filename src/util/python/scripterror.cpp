/*
 * Keeps the director call that is marked for propagation in one file-level pointer, each nested
 * scope restoring the previous mark, and reports or converts script errors.
 */
#include "util/python/scripterror.h"

#include "util/python/interpreter.h"

#include <Python.h>

namespace util {

namespace {

const void* s_marked = 0;

}

DirectorPropagation::DirectorPropagation(const void* object)
    : m_previous(s_marked)
{
    s_marked = object;
}

DirectorPropagation::~DirectorPropagation()
{
    s_marked = m_previous;
}

bool DirectorPropagation::isMarked(const void* object)
{
    // A null object never matches, even when no call is marked.
    return 0 != object && object == s_marked;
}

void director_error()
{
    print_script_error();
}

}

void qorv_overload_error(const char* message)
{
    // Replaces whatever conversion error the last variant tried left.
    PyErr_SetString(PyExc_NotImplementedError, message);
}
