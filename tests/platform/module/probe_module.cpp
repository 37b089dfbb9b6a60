// A loadable module built as the plug-in is, with the toolkit's run-loop
// timers and the view's controller inside it: what it sees of the platform
// layer, toolkit tasks that only the loading program's run loop can run, and
// parameter changes that only the program's host calls make.
#include "hwk/aucontroller.h"
#include "runloop/NSRunLoop.h"
#include "ui/event.h"
#include "ui/timer.h"
#include "ui/timertask.h"
#include "util/refcount.h"

#define PROBE_EXPORT extern "C" __attribute__((visibility("default")))

namespace {

class CountingTask : public ui::TimerTask {
public:
    explicit CountingTask(int* count)
        : m_count(count)
    {
    }
    void run() override { ++*m_count; }

private:
    int* m_count;
};

}

PROBE_EXPORT NSRunLoop* probe_main_run_loop()
{
    return NSRunLoop::mainRunLoop();
}

PROBE_EXPORT NSRunLoop* probe_current_run_loop()
{
    return NSRunLoop::currentRunLoop();
}

// Counts once when the main run loop gets to it (called off the main thread,
// or on it, where it is queued too).
PROBE_EXPORT void probe_count_on_main_thread(int* count)
{
    CountingTask* task = new CountingTask(count);
    ui::Timer::invokeOnEventThread(task, false);
    util::release(task);
}

// A one-shot timer on the calling thread's run loop, due at once; the caller
// deletes it with probe_delete_timer on the same thread.
PROBE_EXPORT ui::Timer* probe_count_from_timer(int* count)
{
    CountingTask* task = new CountingTask(count);
    ui::Timer* timer = ui::Timer::create(task, 0.0, 0.0, false);
    util::release(task);
    return timer;
}

PROBE_EXPORT void probe_delete_timer(ui::Timer* timer)
{
    delete timer;
}

namespace {

// A view's controller over an instance, and how many change events it sent.
struct ControllerProbe : public ui::ChangeListener {
    ControllerProbe(AudioUnit unit, unsigned nParameters, unsigned nProperties)
        : controller(new hwk::AuController(unit, nParameters, nProperties))
    {
        controller->addChangeListener(this);
    }
    ~ControllerProbe() override
    {
        controller->removeChangeListener(this);
        util::release(controller);
    }
    void stateChanged(ui::ChangeEvent&) override { ++events; }

    hwk::AuController* controller;
    int events = 0;
};

}

PROBE_EXPORT ControllerProbe* probe_controller_create(AudioUnit unit, unsigned nParameters, unsigned nProperties)
{
    return new ControllerProbe(unit, nParameters, nProperties);
}

PROBE_EXPORT double probe_controller_value(const ControllerProbe* probe, unsigned parameterId)
{
    return probe->controller->getParameterValueAsDouble(parameterId);
}

PROBE_EXPORT int probe_controller_events(const ControllerProbe* probe)
{
    return probe->events;
}

PROBE_EXPORT void probe_controller_delete(ControllerProbe* probe)
{
    delete probe;
}
