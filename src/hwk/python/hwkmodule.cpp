/*
 * Installs the generated _hwk module into the embedded interpreter through its init function.
 */
#include "hwk/python/hwkmodule.h"

#include "util/python/interpreter.h"

#include <Python.h>

extern "C" PyObject* PyInit__hwk();

bool init_hwk()
{
    return util::install_script_module("_hwk", PyInit__hwk);
}
