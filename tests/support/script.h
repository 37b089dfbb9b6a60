#ifndef TESTS_SUPPORT_SCRIPT_H
#define TESTS_SUPPORT_SCRIPT_H

// Runs script code in the embedded interpreter, for the tests of the
// scripting modules. Header only: it is compiled into the executables that
// link the interpreter themselves. Main thread only.

#include <Python.h>

#include <gtest/gtest.h>

#include <string>

namespace qorvtest {

// The pending interpreter error as "TypeName: text", cleared; "" when none.
inline std::string takeScriptError()
{
    if (!PyErr_Occurred()) {
        return std::string();
    }
    PyObject* type = 0;
    PyObject* value = 0;
    PyObject* traceback = 0;
    PyErr_Fetch(&type, &value, &traceback);
    PyErr_NormalizeException(&type, &value, &traceback);
    std::string text = reinterpret_cast<PyTypeObject*>(type)->tp_name;
    PyObject* str = value ? PyObject_Str(value) : 0;
    const char* utf8 = str ? PyUnicode_AsUTF8(str) : 0;
    if (utf8) {
        text += ": ";
        text += utf8;
    }
    Py_XDECREF(str);
    Py_XDECREF(type);
    Py_XDECREF(value);
    Py_XDECREF(traceback);
    PyErr_Clear();
    return text;
}

// A private namespace, as a description's scripts get one: a copy of the
// __main__ dictionary. The interpreter must run.
class Script {
public:
    Script()
        : m_namespace(0)
    {
        PyObject* main = PyImport_AddModule("__main__");
        if (main) {
            m_namespace = PyDict_Copy(PyModule_GetDict(main));
        }
        EXPECT_NE(nullptr, m_namespace) << takeScriptError();
    }

    ~Script() { Py_XDECREF(m_namespace); }

    Script(const Script&) = delete;
    Script& operator=(const Script&) = delete;

    PyObject* getNamespace() const { return m_namespace; }

    // Runs statements: the error they raised as "TypeName: text", "" when
    // none.
    std::string run(const std::string& code)
    {
        PyObject* result = PyRun_String(code.c_str(), Py_file_input, m_namespace, m_namespace);
        Py_XDECREF(result);
        return takeScriptError();
    }

    // The value of an expression as str() gives it, or the error raised as
    // "TypeName: text" after "raised ".
    std::string eval(const std::string& expression)
    {
        PyObject* result = PyRun_String(expression.c_str(), Py_eval_input, m_namespace, m_namespace);
        if (!result) {
            return "raised " + takeScriptError();
        }
        PyObject* str = PyObject_Str(result);
        Py_DECREF(result);
        const char* utf8 = str ? PyUnicode_AsUTF8(str) : 0;
        std::string text = utf8 ? utf8 : "raised " + takeScriptError();
        Py_XDECREF(str);
        return text;
    }

private:
    PyObject* m_namespace;
};

}

#endif
