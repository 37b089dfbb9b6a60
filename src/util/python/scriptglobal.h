#ifndef UTIL_PYTHON_SCRIPTGLOBAL_H
#define UTIL_PYTHON_SCRIPTGLOBAL_H

typedef struct _object PyObject;

namespace util {

// Stores a non-owning script view of a native object under `name` in an
// interpreter dictionary. The binding type is looked up by name in the type
// registry the scripting modules share: its binding name ("_p_zntl__
// ZintelController") or a readable name ("zntl::ZintelController *",
// blanks ignored). The value is an instance of the type's proxy class once
// its proxy module has been imported, a bare pointer object before, and None
// for a null pointer. False when the type is not registered or the store
// fails. The object must outlive every script that uses it. Main thread.
bool bind_script_global(PyObject* dictionary, const char* name, const char* typeName, void* pointer);

}

#endif
