#ifndef UTIL_PYTHON_INTERPRETER_H
#define UTIL_PYTHON_INTERPRETER_H

// The process's one embedded interpreter. Everything here runs on the main
// thread, which keeps the interpreter's lock from the start on.

typedef struct _object PyObject;

namespace util {

// Starts the interpreter once per process: isolated from the environment and
// the user's site, without the site module and without signal handlers,
// UTF-8 throughout, unbuffered standard streams, and the archive as the whole
// module search path. A start that fails is logged and never tried again
// (the interpreter cannot be started twice); every later call logs that too.
// True while the interpreter runs.
bool start_interpreter(const char* archivePath);

// True once start_interpreter has succeeded. Only then may scripts run: after
// a failed start the interpreter is half made and unusable, whatever
// Py_IsInitialized says.
bool is_interpreter_running();

// Prints the pending interpreter error, with its traceback, on the standard
// error stream and clears it. SystemExit is printed like any other error:
// unlike PyErr_Print, this never ends the process. Nothing pending: nothing.
void print_script_error();

// Runs an extension module's init function and makes the module importable
// under its name. The first call enters the module in sys.modules; a later
// one refills that module's dictionary, so that scripts keep their module
// objects and get back anything they deleted. False (after a warning) when
// the interpreter does not run or the init function fails.
bool install_script_module(const char* name, PyObject* (*init)());

}

#endif
