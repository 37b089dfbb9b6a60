#include "modules.h"

#include "util/python/interpreter.h"
#include "hwk/python/hwkmodule.h"
#include "ui/python/uimodule.h"
#include "util/python/utilmodule.h"
#include "zntl/python/zntlmodule.h"

namespace scripting {

bool startModules()
{
    static const bool started = util::start_interpreter(QORV_SCRIPT_ARCHIVE) && init_util() && init_ui() && init_hwk() && init_zntl();
    return started;
}

}

// The interpreter is never finalised, as in the plug-in: what it and SWIG's
// global-variable links hold at exit is not a leak.
extern "C" const char* __lsan_default_suppressions()
{
    return "leak:libpython3.11.so\n"
           "leak:SWIG_Python_addvarlink\n";
}
