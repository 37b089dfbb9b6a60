/*
 * Turns a check's Refusal into a pending Python exception and holds the ASCII check that modules
 * share. A typemap passes its first refusal to refuse_argument and fails the call when that
 * returns true.
 */
#include "util/python/argumentcheck.h"

#include <Python.h>

namespace util {

bool refuse_argument(const Refusal& refusal, const char* row, int firstArgument, const char* const* types)
{
    if (!refusal) {
        return false;
    }
    // Only INDEX_ERROR and MEMORY_ERROR have exceptions of their own; VALUE_ERROR falls through to
    // ValueError.
    PyObject* error = Refusal::INDEX_ERROR == refusal.getError()    ? PyExc_IndexError
                      : Refusal::MEMORY_ERROR == refusal.getError() ? PyExc_MemoryError
                                                                     : PyExc_ValueError;
    if (0 == firstArgument) {
        // A row without arguments, refused for the state of things.
        PyErr_Format(error, "%s in method '%s'", refusal.getReason(), row);
        return true;
    }
    // Example: firstArgument 2 and refusal argument 1 report argument 3, with the type types[1].
    PyErr_Format(error, "%s in method '%s', argument %d of type '%s'", refusal.getReason(), row,
                 firstArgument + static_cast<int>(refusal.getArgument()), types[refusal.getArgument()]);
    return true;
}

Refusal check_ascii(const char* text)
{
    if (0 == text) {
        return Refusal::nullReference();
    }
    for (const char* c = text; 0 != *c; ++c) {
        if (0 != (*c & 0x80)) {
            return Refusal::badValue("text not ASCII");
        }
    }
    return Refusal();
}

}
