/*
 * Exposes a native pointer to scripts by wrapping it through SWIG's shared type registry and
 * storing it in a dictionary.
 */
#include "util/python/scriptglobal.h"

#include "util/assert.h"

#include <Python.h>

#include "swigpyrun.h"

namespace util {

bool bind_script_global(PyObject* dictionary, const char* name, const char* typeName, void* pointer)
{
    UTIL_ASSERT(0 != dictionary);
    UTIL_ASSERT(0 != name);
    UTIL_ASSERT(0 != typeName);
    swig_type_info* type = SWIG_TypeQuery(typeName);
    if (!type) {
        return false;
    }
    PyObject* value = SWIG_NewPointerObj(pointer, type, 0);
    if (!value) {
        // Interpreter errors are cleared, so the caller gets only false and never a pending
        // exception.
        PyErr_Clear();
        return false;
    }
    const int result = PyDict_SetItemString(dictionary, name, value);
    Py_DECREF(value);
    if (0 != result) {
        PyErr_Clear();
        return false;
    }
    return true;
}

}
