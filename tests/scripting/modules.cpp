/*
 * Shared setup for the scripting tests: one script that builds argument objects, and one start of
 * the interpreter and modules per process. It also tells the leak sanitizer which leaks to expect
 * from an interpreter that is never finalised.
 */
#include "modules.h"

#include "zntl/python/scripting.h"

namespace scripting {

// leaf is added before deep, so inner's children come in that order.
const char* const SCRIPT_OBJECTS = "import _util, _ui, _hwk, _zntl\n"
                                   "from qorv import util, ui, hwk, zntl\n"
                                   "top = ui.Panel()\n"
                                   "inner = ui.Panel()\n"
                                   "deep = ui.Panel()\n"
                                   "leaf = ui.Label('leaf')\n"
                                   "top.add(inner, None)\n"
                                   "inner.add(leaf, None)\n"
                                   "inner.add(deep, None)\n"
                                   "dial = ui.Dial()\n"
                                   "dial.setTickCount(2)\n"
                                   "dial.setSelectedTick(1)\n"
                                   "model = zntl.LevelMeterModel(-60.0, 0.0, -10.0)\n"
                                   "image = ui.BufferedImage(20, 20, ui.BUFFERED_IMAGE_TYPE_INT_RGBA)\n"
                                   "button = ui.Button('button')\n"
                                   "class Change(ui.ChangeListener):\n"
                                   "    def stateChanged(self, event):\n"
                                   "        pass\n"
                                   "class Action(ui.ActionListener):\n"
                                   "    def actionPerformed(self, event):\n"
                                   "        pass\n"
                                   "class Closer(util.ReferenceListener):\n"
                                   "    def removeReferences(self, object):\n"
                                   "        pass\n"
                                   "change = Change()\n"
                                   "action = Action()\n"
                                   "closer = Closer()\n";

bool startModules()
{
    // As a function-local static, start_scripting runs on the first call only. Every later call
    // returns that same result, even a failure, and never retries.
    static const bool started = zntl::start_scripting(QORV_SCRIPT_ARCHIVE);
    return started;
}

}

// The interpreter is never finalised, as in the plug-in: what it and SWIG's
// global-variable links hold at exit is not a leak.
extern "C" const char* __lsan_default_suppressions()
{
    // Each line suppresses leaks whose allocation stack passes through the Python library or
    // through SWIG_Python_addvarlink.
    return "leak:libpython3.11.so\n"
           "leak:SWIG_Python_addvarlink\n";
}
