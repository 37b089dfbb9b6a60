/*
 * Checks that the host keeps no reference to what it hands the interpreter. Each test gets a fresh
 * script namespace once the modules have started, and weak references show whether an object was
 * freed. The tests cover a bound global, module objects replaced by a second install, and an error
 * printed while sys.stderr raises.
 */
#include "modules.h"

#include "support/script.h"
#include "util/python/interpreter.h"
#include "util/python/scriptglobal.h"
#include "util/ref.h"
#include "zntl/levelmeter.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// What the host hands to the interpreter, it holds no longer than the
// interpreter needs it: each reference the host takes is dropped again.
class ScriptHosting : public testing::Test {
protected:
    void SetUp() override
    {
        // The member initialiser below has already run by now, so a failed start stops every test
        // here, before any script runs.
        ASSERT_TRUE(m_started);
        ASSERT_EQ("", m_script.run("import sys, weakref"));
    }

    // startModules caches its result, so only the first fixture in the process actually starts the
    // interpreter.
    const bool m_started = scripting::startModules();
    qorvtest::Script m_script;
};

TEST_F(ScriptHosting, ABoundGlobalIsHeldOnlyByItsDictionary)
{
    auto meter = util::adopt(new zntl::LevelMeter);
    ASSERT_EQ("", m_script.run("import qorv.zntl"));
    ASSERT_TRUE(util::bind_script_global(m_script.getNamespace(), "meter", "_p_zntl__LevelMeter", meter.get()));
    // A count of one means the dictionary entry is the proxy's only holder; the host took no
    // reference of its own while binding.
    EXPECT_EQ(1, Py_REFCNT(PyDict_GetItemString(m_script.getNamespace(), "meter")));
    ASSERT_EQ("", m_script.run("probe = weakref.ref(meter)\n"
                               "del meter\n"));
    EXPECT_EQ("True", m_script.eval("probe() is None"));
    // The proxy is gone and the count is back to one, so the test's own reference is the only one
    // left on the meter.
    EXPECT_EQ(1, meter->getRefCount());
}

// A module of the test's own: every module object the init function makes
// is watched through a weak reference.
PyModuleDef s_probeModule = {PyModuleDef_HEAD_INIT, "_qorvtest_probe", nullptr, -1, nullptr, nullptr, nullptr, nullptr,
                             nullptr};
// Owns one new weak reference per module object made, in order of making; the test must drop them
// itself.
std::vector<PyObject*> s_made;

PyObject* makeProbeModule()
{
    PyObject* module = PyModule_Create(&s_probeModule);
    if (module) {
        // Numbers each module object as it is made, so the first gets 1 and the second gets 2.
        PyModule_AddIntConstant(module, "made", static_cast<long>(s_made.size()) + 1);
        s_made.push_back(PyWeakref_NewRef(module, nullptr));
    }
    return module;
}

TEST_F(ScriptHosting, InstallingAgainFreesTheModuleObjectThatRefilledTheFirst)
{
    s_made.clear();
    ASSERT_TRUE(util::install_script_module("_qorvtest_probe", makeProbeModule));
    ASSERT_TRUE(util::install_script_module("_qorvtest_probe", makeProbeModule));
    ASSERT_EQ(2u, s_made.size());
    // The second object is already freed. Its contents refilled the first object, which is why
    // sys.modules reports made as 2.
    EXPECT_EQ(Py_None, PyWeakref_GetObject(s_made[1]));
    EXPECT_EQ("(2, True)", m_script.eval("sys.modules['_qorvtest_probe'].made, "
                                         "sys.modules['_qorvtest_probe'] is __import__('_qorvtest_probe')"));
    // The first one is held by sys.modules alone.
    ASSERT_EQ("", m_script.run("del sys.modules['_qorvtest_probe']"));
    // Once its sys.modules entry is gone, nothing keeps the first object alive.
    EXPECT_EQ(Py_None, PyWeakref_GetObject(s_made[0]));
    // The weak references are new references that PyWeakref_NewRef returned, so each needs its own
    // decref.
    for (PyObject* made : s_made) {
        Py_DECREF(made);
    }
    s_made.clear();
}

// The error, its traceback and the frames' objects go, and nothing is left
// pending, though sys.stderr raised while the error was printed.
TEST_F(ScriptHosting, PrintingAnErrorReleasesItWhenStandardErrorRaises)
{
    ASSERT_EQ("", m_script.run("class Broken:\n"
                               "    def write(self, text):\n"
                               "        raise OSError('stderr broke')\n"
                               "    def flush(self):\n"
                               "        raise OSError('stderr broke')\n"
                               "probes = []\n"
                               "class Failure(ValueError):\n"
                               "    def __init__(self, text):\n"
                               "        ValueError.__init__(self, text)\n"
                               "        probes.append(weakref.ref(self))\n"
                               "class Held:\n"
                               "    pass\n"
                               "def fail():\n"
                               "    held = Held()\n"
                               "    probes.append(weakref.ref(held))\n"
                               "    raise Failure('printed nowhere')\n"
                               "saved = sys.stderr\n"
                               "sys.stderr = Broken()\n"));
    // A null result means the Failure is still pending, and print_script_error must consume it.
    PyObject* result = PyRun_String("fail()", Py_file_input, m_script.getNamespace(), m_script.getNamespace());
    ASSERT_EQ(nullptr, result);
    ASSERT_NE(nullptr, PyErr_Occurred());
    // Keeps whatever reaches file descriptor 2 while printing out of the test's output.
    testing::internal::CaptureStderr();
    util::print_script_error();
    testing::internal::GetCapturedStderr();
    // The OSError that Broken.write raised during printing must not be left behind either.
    EXPECT_EQ(nullptr, PyErr_Occurred());
    ASSERT_EQ("", m_script.run("sys.stderr = saved"));
    // The first probe watches the Failure, the second the Held local in fail's frame. Both are
    // dead, so the traceback and its frames were released.
    EXPECT_EQ("(2, None, None)", m_script.eval("len(probes), probes[0](), probes[1]()"));
}

}
