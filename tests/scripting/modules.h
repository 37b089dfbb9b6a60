#ifndef TESTS_SCRIPTING_MODULES_H
#define TESTS_SCRIPTING_MODULES_H

namespace scripting {

// Starts the interpreter on the build's archive and installs the scripting
// modules, once per process; true when they are there.
bool startModules();

}

#endif
