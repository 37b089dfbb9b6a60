#include "zntl/python/zntlmodule.h"

#include "util/python/interpreter.h"
#include "zntl/python/zntlchecks.h"

#include <Python.h>

extern "C" PyObject* PyInit__zntl();

bool init_zntl()
{
    // The toolkit's rows that take a delegate learn the level meter's.
    zntl::add_level_meter_delegate_test();
    return util::install_script_module("_zntl", PyInit__zntl);
}
