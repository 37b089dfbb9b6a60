#include "zntl/python/zntlmodule.h"

#include "util/python/interpreter.h"

#include <Python.h>

extern "C" PyObject* PyInit__zntl();

bool init_zntl()
{
    return util::install_script_module("_zntl", PyInit__zntl);
}
