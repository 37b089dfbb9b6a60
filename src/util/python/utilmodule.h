#ifndef UTIL_PYTHON_UTILMODULE_H
#define UTIL_PYTHON_UTILMODULE_H

// Creates the scripting module _util, or refills it on a later call; false
// (after a warning) when the interpreter does not run. Main thread only.
bool init_util();

#endif
