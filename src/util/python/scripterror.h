#ifndef UTIL_PYTHON_SCRIPTERROR_H
#define UTIL_PYTHON_SCRIPTERROR_H

// How errors cross between scripts and native code in the generated modules.
// Every module's own code includes this header (see qorv.i).

namespace util {

// Thrown by a script-implemented operation that raised, when the native
// call came straight from a script (TimerTask_run): the calling wrapper
// turns it into RuntimeError "Swig director method error" for that script.
// Never thrown through native code.
class DirectorMethodError {
};

// Marks the stretch in which a script calls a script-implemented operation
// of `object` directly, the only call whose failure goes back to the script
// as an exception. Every wrapper clears the mark for its own duration, so a
// script object reached further down, through native code, never throws.
// Main thread only, like every call into the interpreter.
class DirectorPropagation {
public:
    explicit DirectorPropagation(const void* object);
    ~DirectorPropagation();
    DirectorPropagation(const DirectorPropagation&) = delete;
    DirectorPropagation& operator=(const DirectorPropagation&) = delete;

    // True when the failed call on `object` is the one marked.
    static bool isMarked(const void* object);

private:
    const void* m_previous;
};

// Reports a script-implemented operation that raised while native code
// called it: prints the traceback and clears the error. The native caller
// carries on as if the operation had done nothing.
void director_error();

}

// A call that fits none of an overloaded row's variants: NotImplementedError
// with the message, which names the row and lists the candidate prototypes.
// Called by the generated wrappers (cmake/ScriptOverloadError.cmake).
void qorv_overload_error(const char* message);

#endif
