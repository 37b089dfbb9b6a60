/*
 * Checks how script classes derived from the toolkit's listener and task interfaces behave when
 * native code calls back into them. SetUp starts the modules, defines a raising and a recording
 * change listener that share one log, and makes a level meter; TearDown releases that meter. Each
 * test checks where a failure raised inside a script callback ends up. It is either printed to
 * standard error while the native caller carries on, or handed back to the script when the script
 * made the call itself. A last test checks ownership with a disowned task that runs from the main
 * run loop after its script variable is deleted.
 */
#include "modules.h"

#include "support/script.h"
#include "util/python/interpreter.h"

#include "runloop/NSRunLoop.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Scripts implement the toolkit's interfaces; native code calls them.
class ScriptDirector : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_started);
        // heard is the log both listener classes append to, so a test can read back which
        // callbacks ran and in what order; Raising appends before it raises, so its entry appears
        // even though it fails.
        ASSERT_EQ("", m_script.run("import _ui, _thread\n"
                                   "from qorv.util import release\n"
                                   "from qorv.ui import ChangeListener, TimerTask, Timer\n"
                                   "from qorv.zntl import LevelMeter\n"
                                   "heard = []\n"
                                   "class Raising(ChangeListener):\n"
                                   "    def __init__(self, error):\n"
                                   "        ChangeListener.__init__(self)\n"
                                   "        self.error = error\n"
                                   "    def stateChanged(self, event):\n"
                                   "        heard.append('raising')\n"
                                   "        raise self.error\n"
                                   "class Hearing(ChangeListener):\n"
                                   "    def stateChanged(self, event):\n"
                                   "        heard.append('hearing')\n"
                                   "meter = LevelMeter()\n"));
    }

    // Runs after every test, so each test must already have removed the listeners it added; only
    // the meter made in SetUp is released here.
    void TearDown() override { EXPECT_EQ("", m_script.run("release(meter)")); }

    // Members are built in declaration order, so the modules are started before m_script is
    // constructed; SetUp then asserts the result.
    const bool m_started = scripting::startModules();
    qorvtest::Script m_script;
};

// The native caller carries on: the failing listener's traceback is printed
// and the listeners after it are told.
TEST_F(ScriptDirector, ARaisingListenerIsPrintedAndLaterListenersRun)
{
    // Errors and printed texts are paired by index; SystemExit is included to show that an exit
    // raised inside a listener does not end the process either.
    const char* const errors[] = {"ValueError('bad level')", "SystemExit(4)"};
    const char* const printed[] = {"ValueError: bad level", "SystemExit: 4"};
    for (int i = 0; i < 2; ++i) {
        ASSERT_EQ("", m_script.run(std::string("del heard[:]\n"
                                               "raising = Raising(") +
                                   errors[i] +
                                   ")\n"
                                   "hearing = Hearing()\n"
                                   "meter.addChangeListener(raising)\n"
                                   "meter.addChangeListener(hearing)\n"));
        testing::internal::CaptureStderr();
        // Adding one to the current width makes the value change, and heard then shows both
        // listeners were notified; the script itself gets no error back.
        const std::string error = m_script.run("meter.setTickWidth(meter.getTickWidth() + 1)");
        const std::string output = testing::internal::GetCapturedStderr();
        EXPECT_EQ("", error);
        EXPECT_EQ("['raising', 'hearing']", m_script.eval("heard"));
        EXPECT_NE(std::string::npos, output.find("Traceback (most recent call last):")) << output;
        EXPECT_NE(std::string::npos, output.find(printed[i])) << output;
        // Removing both listeners before the next pass keeps the second iteration's log free of
        // the first pair's callbacks.
        ASSERT_EQ("", m_script.run("meter.removeChangeListener(raising)\nmeter.removeChangeListener(hearing)\n"));
    }
}

TEST_F(ScriptDirector, SystemExitAtTopLevelIsPrintedAndTheProcessGoesOn)
{
    // Runs the raise directly through the interpreter, so the exception is left pending for
    // print_script_error to report.
    PyObject* result = PyRun_String("raise SystemExit(4)", Py_file_input, m_script.getNamespace(),
                                    m_script.getNamespace());
    ASSERT_EQ(nullptr, result);
    testing::internal::CaptureStderr();
    util::print_script_error();
    const std::string output = testing::internal::GetCapturedStderr();
    // After printing, no exception may remain pending, or it would surface in a later unrelated
    // call.
    EXPECT_EQ(nullptr, PyErr_Occurred());
    EXPECT_NE(std::string::npos, output.find("SystemExit: 4")) << output;
}

TEST_F(ScriptDirector, RunningAScriptTaskDirectlyGivesItsFailureBack)
{
    ASSERT_EQ("", m_script.run("class Failing(TimerTask):\n"
                               "    def run(self):\n"
                               "        raise ValueError('task failed')\n"
                               "class Empty(TimerTask):\n"
                               "    pass\n"
                               "failing = Failing()\n"
                               "empty = Empty()\n"));
    testing::internal::CaptureStderr();
    // Through the task's pointer object, the call reaches the script's run.
    EXPECT_EQ("RuntimeError: Swig director method error", m_script.run("_ui.TimerTask_run(failing.this)"));
    const std::string output = testing::internal::GetCapturedStderr();
    // The script sees only the generic director error, so the original ValueError is known only
    // from the printed traceback.
    EXPECT_NE(std::string::npos, output.find("ValueError: task failed")) << output;
    // Empty overrides nothing, so the native run finds no script method and reports a pure virtual
    // call.
    EXPECT_EQ("RuntimeError: Swig director pure virtual method called ui::TimerTask::run",
              m_script.run("_ui.TimerTask_run(empty)"));
    // The interface itself cannot be constructed from a script, only a subclass of it.
    EXPECT_EQ("RuntimeError: accessing abstract class or protected constructor", m_script.run("TimerTask()"));
}

// Only the call made straight from the script throws back: a task that a
// native caller runs further down is printed, and that caller goes on.
TEST_F(ScriptDirector, AScriptTaskRunByNativeCodeUnderADirectCallDoesNotThrowThroughIt)
{
    ASSERT_EQ("", m_script.run("class Failing(TimerTask):\n"
                               "    def run(self):\n"
                               "        raise ValueError('inner task failed')\n"
                               "class Outer(TimerTask):\n"
                               "    def run(self):\n"
                               "        Timer.invokeOnEventThread(inner, True)\n"
                               "        heard.append('outer went on')\n"
                               "inner = Failing()\n"
                               "outer = Outer()\n"));
    testing::internal::CaptureStderr();
    // The outer task is called straight from the script, yet no error comes back: the failure is
    // in the inner task, which the native invokeOnEventThread ran.
    EXPECT_EQ("", m_script.run("_ui.TimerTask_run(outer.this)"));
    const std::string output = testing::internal::GetCapturedStderr();
    EXPECT_EQ("['outer went on']", m_script.eval("heard"));
    EXPECT_NE(std::string::npos, output.find("ValueError: inner task failed")) << output;
}

// The interface's native half is made by the base __init__: an object
// without it cannot be handed to native code at all.
TEST_F(ScriptDirector, AListenerThatSkippedTheBaseInitIsRefusedWhenHandedOver)
{
    ASSERT_EQ("", m_script.run("class Uninitialised(ChangeListener):\n"
                               "    def __init__(self):\n"
                               "        pass\n"));
    // An instance without its native half cannot be converted, so it fails with the same TypeError
    // a wrong argument type gives.
    EXPECT_EQ("TypeError: in method 'LevelMeter_addChangeListener', argument 2 of type 'ui::ChangeListener *'",
              m_script.run("meter.addChangeListener(Uninitialised())"));
}

// A disowned task is kept by the native objects that hold it, not by the
// script's variable.
TEST_F(ScriptDirector, ADisownedTaskOutlivesTheScriptsReference)
{
    ASSERT_EQ("", m_script.run("class Recording(TimerTask):\n"
                               "    def run(self):\n"
                               "        heard.append(_thread.get_ident())\n"
                               "task = Recording()\n"
                               "task.__disown__()\n"
                               "handle = task.this\n"
                               "Timer.invokeOnEventThread(task, False)\n"
                               "del task\n"));
    // The task has not run yet, and deleting the variable did not destroy it.
    EXPECT_EQ("[]", m_script.eval("heard"));
    // Running the main loop until idle runs the queued task on this thread, so heard holds this
    // thread's own id.
    NSRunLoop::mainRunLoop()->runUntilIdle(NSDefaultRunLoopMode);
    EXPECT_EQ("True", m_script.eval("heard == [_thread.get_ident()]"));
    // The creator's reference and the disowned proxy's, which native code
    // would keep for as long as it needs the task.
    EXPECT_EQ("", m_script.run("release(handle)\nrelease(handle)\n"));
}

}
