#ifndef UI_PYTHON_UIMODULE_H
#define UI_PYTHON_UIMODULE_H

// Creates the scripting module _ui, or refills it on a later call; false
// (after a warning) when the interpreter does not run. Main thread only.
bool init_ui();

#endif
