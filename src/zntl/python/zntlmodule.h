#ifndef ZNTL_PYTHON_ZNTLMODULE_H
#define ZNTL_PYTHON_ZNTLMODULE_H

// Creates the scripting module _zntl, or refills it on a later call; false
// (after a warning) when the interpreter does not run. Main thread only.
bool init_zntl();

#endif
