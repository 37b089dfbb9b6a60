#include "modules.h"

#include "zntl/python/scripting.h"

namespace scripting {

bool startModules()
{
    static const bool started = zntl::start_scripting(QORV_SCRIPT_ARCHIVE);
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
