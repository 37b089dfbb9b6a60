#ifndef ZNTL_PYTHON_SCRIPTING_H
#define ZNTL_PYTHON_SCRIPTING_H

namespace zntl {

// What the meter view needs before it reads a description: the interpreter,
// started once per process with the archive as its whole module search path,
// and the four scripting modules, made again on every call (in the order
// _util, _ui, _hwk, _zntl). False, after a warning, when scripts cannot run;
// the view is still made then, without its scripts. Main thread only.
bool start_scripting(const char* archivePath);

}

#endif
