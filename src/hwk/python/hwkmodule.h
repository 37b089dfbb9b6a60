#ifndef HWK_PYTHON_HWKMODULE_H
#define HWK_PYTHON_HWKMODULE_H

// Creates the scripting module _hwk, or refills it on a later call; false
// (after a warning) when the interpreter does not run. Main thread only.
bool init_hwk();

#endif
