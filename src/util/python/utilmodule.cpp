/*
 * Installs the SWIG-generated _util extension through the shared module installer.
 */
#include "util/python/utilmodule.h"

#include "util/python/interpreter.h"

#include <Python.h>

extern "C" PyObject* PyInit__util();

bool init_util()
{
    return util::install_script_module("_util", PyInit__util);
}
