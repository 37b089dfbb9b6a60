/*
 * Hands the _ui module's init function to the interpreter's module installer.
 */
#include "ui/python/uimodule.h"

#include "util/python/interpreter.h"

#include <Python.h>

extern "C" PyObject* PyInit__ui();

bool init_ui()
{
    return util::install_script_module("_ui", PyInit__ui);
}
