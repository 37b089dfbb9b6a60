/*
 * Starts the interpreter, then builds the four modules; the && chain stops at the first step that
 * fails.
 */
#include "zntl/python/scripting.h"

#include "hwk/python/hwkmodule.h"
#include "ui/python/uimodule.h"
#include "util/python/interpreter.h"
#include "util/python/utilmodule.h"
#include "zntl/python/zntlmodule.h"

namespace zntl {

bool start_scripting(const char* archivePath)
{
    return util::start_interpreter(archivePath) && init_util() && init_ui() && init_hwk() && init_zntl();
}

}
