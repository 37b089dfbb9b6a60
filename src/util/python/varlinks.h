#ifndef UTIL_PYTHON_VARLINKS_H
#define UTIL_PYTHON_VARLINKS_H

// Every scripting module's own code includes this header, after SWIG's
// run-time code, which it amends. Every view makes the modules again, and
// SWIG's initialisation would link each variable into the module's cvar once
// more each time: cvar would grow with every view, and its links are never
// freed. A variable that cvar already holds keeps its link.

#include <cstring>

static void qorv_addvarlink(PyObject* variables, const char* name, PyObject* (*getter)(void),
                            int (*setter)(PyObject*))
{
    for (swig_globalvar* link = reinterpret_cast<swig_varlinkobject*>(variables)->vars; link; link = link->next) {
        if (0 == std::strcmp(link->name, name)) {
            return;
        }
    }
    SWIG_Python_addvarlink(variables, name, getter, setter);
}

#undef SWIG_addvarlink
#define SWIG_addvarlink(variables, name, getter, setter) qorv_addvarlink(variables, name, getter, setter)

#endif
