/*
 * Starts the process's one embedded Python interpreter at most once and records the outcome in a
 * file-level state that the other functions read. install_script_module needs a running
 * interpreter before it runs a module's init function and enters the module into sys.modules, or
 * merges it into the module already there. Its failures, like any script error, go through
 * print_script_error, which prints and clears the error without exiting.
 */
#include "util/python/interpreter.h"

#include "util/assert.h"
#include "util/log.h"

#include <Python.h>

namespace util {

namespace {

// NOT_TRIED moves once to RUNNING or FAILED and never back.
enum _StartState { START_STATE_NOT_TRIED, START_STATE_RUNNING, START_STATE_FAILED };

_StartState s_startState = START_STATE_NOT_TRIED;

#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
// True in builds under AddressSanitizer or ThreadSanitizer, detected through GCC's macros or
// Clang's __has_feature.
const bool s_plainMalloc = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer)
const bool s_plainMalloc = true;
#else
const bool s_plainMalloc = false;
#endif
#else
const bool s_plainMalloc = false;
#endif

void warn_status(const char* what, const PyStatus& status)
{
    UTIL_LOG(LOG_LEVEL_WARNING) << "start_interpreter: " << what << " ("
                                << (status.func ? status.func : "?") << ": "
                                << (status.err_msg ? status.err_msg : "no message") << ").";
}

bool start(const char* archivePath)
{
    // Pre-initialisation must come before the full configuration, because it fixes the allocator
    // and UTF-8 mode before any Python object exists.
    PyPreConfig preConfig;
    PyPreConfig_InitIsolatedConfig(&preConfig);
    preConfig.utf8_mode = 1;
    // Under a sanitizer every interpreter block is a block of its own, so
    // that a dangling script object is reported where it is touched instead
    // of silently reusing the interpreter's pool.
    if (s_plainMalloc) {
        preConfig.allocator = PYMEM_ALLOCATOR_MALLOC;
    }
    PyStatus status = Py_PreInitialize(&preConfig);
    if (PyStatus_Exception(status)) {
        warn_status("Failed to pre-initialise the interpreter", status);
        return false;
    }

    PyConfig config;
    PyConfig_InitIsolatedConfig(&config);
    config.site_import = 0;
    config.write_bytecode = 0;
    // Script output must reach the host's streams before a crash or an exit
    // that never finalises the interpreter.
    config.buffered_stdio = 0;
    // Ctrl-C and the host's other signals stay the host's.
    config.install_signal_handlers = 0;
    // Marks the search path as given explicitly, so the interpreter uses only the archive path
    // appended below instead of computing its own.
    config.module_search_paths_set = 1;
    // The host's program is no interpreter: sys.executable names none.
    status = PyConfig_SetBytesString(&config, &config.program_name, "zintel");
    if (!PyStatus_Exception(status)) {
        // PyConfig takes a wide string. A null result means the path could not be decoded with the
        // locale or memory ran out.
        wchar_t* path = Py_DecodeLocale(archivePath, 0);
        if (!path) {
            PyConfig_Clear(&config);
            UTIL_LOG(LOG_LEVEL_WARNING) << "start_interpreter: Failed to decode the archive path '"
                                        << archivePath << "'.";
            return false;
        }
        status = PyWideStringList_Append(&config.module_search_paths, path);
        // The list keeps its own copy, so the decoded string is freed at once.
        PyMem_RawFree(path);
    }
    if (!PyStatus_Exception(status)) {
        status = Py_InitializeFromConfig(&config);
    }
    PyConfig_Clear(&config);
    if (PyStatus_Exception(status)) {
        warn_status("Failed to start the interpreter", status);
        return false;
    }
    return true;
}

}

bool start_interpreter(const char* archivePath)
{
    UTIL_ASSERT(0 != archivePath);
    switch (s_startState) {
    case START_STATE_RUNNING:
        return true;
    case START_STATE_FAILED:
        UTIL_LOG(LOG_LEVEL_WARNING) << "start_interpreter: The interpreter failed to start before; no scripts run.";
        return false;
    case START_STATE_NOT_TRIED:
        break;
    }
    s_startState = start(archivePath) ? START_STATE_RUNNING : START_STATE_FAILED;
    return START_STATE_RUNNING == s_startState;
}

bool is_interpreter_running()
{
    return START_STATE_RUNNING == s_startState;
}

void print_script_error()
{
    if (!PyErr_Occurred()) {
        return;
    }
    PyObject* type = 0;
    PyObject* value = 0;
    PyObject* traceback = 0;
    // Fetching takes over the three references and clears the error indicator. Normalising turns a
    // raw value into an exception instance that a traceback can be attached to.
    PyErr_Fetch(&type, &value, &traceback);
    PyErr_NormalizeException(&type, &value, &traceback);
    if (traceback && value) {
        // Puts the fetched traceback on the exception object itself, so the exception carries it
        // along.
        PyException_SetTraceback(value, traceback);
    }
    // PyErr_Display, unlike PyErr_Print, has no special case for SystemExit.
    PyErr_Display(type, value, traceback);
    Py_XDECREF(type);
    Py_XDECREF(value);
    Py_XDECREF(traceback);
    // Displaying may itself fail (a broken sys.stderr); nothing may be left.
    PyErr_Clear();
}

bool install_script_module(const char* name, PyObject* (*init)())
{
    UTIL_ASSERT(0 != name);
    UTIL_ASSERT(0 != init);
    if (!is_interpreter_running()) {
        UTIL_LOG(LOG_LEVEL_WARNING) << "install_script_module: The interpreter does not run (" << name << ").";
        return false;
    }
    PyObject* module = init();
    if (!module) {
        print_script_error();
        UTIL_LOG(LOG_LEVEL_WARNING) << "install_script_module: Failed to initialise " << name << ".";
        return false;
    }
    PyObject* modules = PyImport_GetModuleDict();
    PyObject* existing = PyDict_GetItemString(modules, name);
    int result;
    // A module already present is refilled in place, so scripts holding it see the new entries;
    // anything else under that name is replaced.
    if (existing && PyModule_Check(existing)) {
        result = PyDict_Update(PyModule_GetDict(existing), PyModule_GetDict(module));
    } else {
        result = PyDict_SetItemString(modules, name, module);
    }
    // The init function's reference is dropped on both paths; sys.modules, or the existing
    // module's dictionary through its copied entries, keeps what it needs.
    Py_DECREF(module);
    if (0 != result) {
        print_script_error();
        UTIL_LOG(LOG_LEVEL_WARNING) << "install_script_module: Failed to enter " << name << " in sys.modules.";
        return false;
    }
    return true;
}

}
