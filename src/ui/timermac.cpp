#include "ui/timer.h"

#include "ui/timertask.h"
#include "util/assert.h"

#include "runloop/NSObject.h"
#include "runloop/NSRunLoop.h"

namespace {

// Bridges the run loop's target-and-selector calls to a task.
class QXTimerForwarder : public NSObject {
public:
    // Takes a reference to the task when there is one.
    static QXTimerForwarder* initWithTask(ui::TimerTask* task) { return new QXTimerForwarder(task); }

    // The timer's action.
    static void runTaskForTimer(id self, id timer);
    void invokeOnEventThread(ui::TimerTask* theTask, bool waitUntilDone);
    static void runTaskOnMainThreadAndRelease(id self, id value);

protected:
    // dealloc: drops the task reference.
    ~QXTimerForwarder() override
    {
        if (m_task) {
            util::release(m_task, __FILE__);
        }
    }

private:
    explicit QXTimerForwarder(ui::TimerTask* task)
        : m_task(task)
    {
        if (m_task) {
            util::retain(m_task, __FILE__);
        }
    }

    ui::TimerTask* m_task;
};

void QXTimerForwarder::runTaskForTimer(id self, id)
{
    QXTimerForwarder* forwarder = static_cast<QXTimerForwarder*>(self);
    if (forwarder->m_task) {
        forwarder->m_task->run();
    }
}

void QXTimerForwarder::invokeOnEventThread(ui::TimerTask* theTask, bool waitUntilDone)
{
    UTIL_ASSERT(0 != theTask);
    if (NSRunLoop::currentRunLoop() == NSRunLoop::mainRunLoop() && waitUntilDone) {
        theTask->run();
        return;
    }
    NSValue* value = new NSValue(&theTask, "^v");
    // Keeps the task alive until the main thread has run it, whatever the
    // caller does with its own reference meanwhile.
    util::retain(theTask, __FILE__);
    performSelectorOnMainThread(&QXTimerForwarder::runTaskOnMainThreadAndRelease, value,
                                waitUntilDone);
    value->release();
}

void QXTimerForwarder::runTaskOnMainThreadAndRelease(id, id value)
{
    UTIL_ASSERT(0 != value);
    ui::TimerTask* task = 0;
    static_cast<NSValue*>(value)->getValue(&task);
    UTIL_ASSERT(0 != task);
    task->run();
    util::release(task, __FILE__);
}

}

namespace ui {

struct _TimerData {
    NSTimer* timer;
    QXTimerForwarder* forwarder;
};

Timer::Timer(_TimerData* data)
    : m_data(data)
{
}

Timer* Timer::create(TimerTask* task, double delay, double period, bool repeats)
{
    NSRunLoop* runLoop = NSRunLoop::currentRunLoop();
    if (!runLoop) {
        return 0;
    }
    QXTimerForwarder* forwarder = QXTimerForwarder::initWithTask(task);
    NSTimer* timer = new NSTimer(NSDate::dateWithTimeIntervalSinceNow(delay), period, forwarder,
                                 &QXTimerForwarder::runTaskForTimer, 0, repeats);
    // Also while the main thread tracks the mouse; not while a modal panel runs.
    runLoop->addTimer(timer, NSDefaultRunLoopMode);
    runLoop->addTimer(timer, NSEventTrackingRunLoopMode);
    _TimerData* data = new _TimerData;
    data->timer = timer;
    data->forwarder = forwarder;
    return new Timer(data);
}

Timer::~Timer()
{
    m_data->timer->invalidate();
    m_data->timer->release();
    m_data->forwarder->release();
    delete m_data;
}

void Timer::cancel()
{
    m_data->timer->invalidate();
}

void Timer::invokeOnEventThread(TimerTask* task, bool wait)
{
    // One forwarder for the life of the process.
    static QXTimerForwarder* forwarder = QXTimerForwarder::initWithTask(0);
    if (!forwarder) {
        return;
    }
    forwarder->invokeOnEventThread(task, wait);
}

}
