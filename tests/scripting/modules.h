#ifndef TESTS_SCRIPTING_MODULES_H
#define TESTS_SCRIPTING_MODULES_H

namespace scripting {

// The objects argument tests work on, made as a description's script makes
// them: a panel holding a panel holding a label and a panel, a dial of two
// ticks, a model, an image, a button, a listener of each kind that scripts
// implement (`change`, `action`, `closer`).
extern const char* const SCRIPT_OBJECTS;

// Starts the interpreter on the build's archive and installs the scripting
// modules, once per process; true when they are there.
bool startModules();

}

#endif
