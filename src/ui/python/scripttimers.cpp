#include "ui/python/scripttimers.h"

#include "ui/timertask.h"
#include "ui/videotimer.h"
#include "util/assert.h"
#include "util/ref.h"

#include "runloop/NSRunLoop.h"

#include <atomic>
#include <map>
#include <memory>

namespace ui {

namespace {

// What a queued call needs, shared with it by an atomic count of its own so
// that the display-refresh thread never touches the task's count.
struct _ForwardState {
    explicit _ForwardState(TimerTask* task)
        : task(task)
        , pending(false)
        , stopped(false)
    {
    }

    TimerTask* task;            // read on the main thread only
    std::atomic<bool> pending;  // a call is queued and has not started
    bool stopped;               // main thread only
};

// The task a forwarded timer runs on the display-refresh thread.
class ForwardingTask : public TimerTask {
public:
    // Takes a reference to the task (main thread).
    explicit ForwardingTask(TimerTask* task)
        : m_task(util::retained(task))
        , m_state(std::make_shared<_ForwardState>(task))
    {
    }

    // Main thread: the timer that held the last reference is gone.
    ~ForwardingTask() override { stop(); }

    // Display-refresh thread.
    void run() override
    {
        if (m_state->pending.exchange(true)) {
            return;
        }
        std::shared_ptr<_ForwardState> state = m_state;
        NSRunLoop::mainRunLoop()->performBlock([state]() {
            state->pending = false;
            if (state->stopped) {
                return;
            }
            // The task may delete its own timer, and with it this task's
            // reference, while it runs.
            util::Ref<TimerTask> task = util::retained(state->task);
            task->run();
        });
    }

    void stop() { m_state->stopped = true; }

private:
    util::Ref<TimerTask> m_task;
    std::shared_ptr<_ForwardState> m_state;
};

// The forwarded timers and their tasks (main thread only).
std::map<VideoTimer*, ForwardingTask*>& forwarded_timers()
{
    static std::map<VideoTimer*, ForwardingTask*> timers;
    return timers;
}

}

VideoTimer* create_forwarded_video_timer(TimerTask* task)
{
    UTIL_ASSERT(0 != task);
    util::Ref<ForwardingTask> forwarder = util::adopt(new ForwardingTask(task));
    VideoTimer* timer = VideoTimer::create(forwarder.get());
    if (timer) {
        forwarded_timers()[timer] = forwarder.get();
    }
    return timer;
}

void cancel_video_timer(VideoTimer* timer)
{
    UTIL_ASSERT(0 != timer);
    timer->cancel();
    std::map<VideoTimer*, ForwardingTask*>::iterator found = forwarded_timers().find(timer);
    if (found != forwarded_timers().end()) {
        found->second->stop();
    }
}

void delete_video_timer(VideoTimer* timer)
{
    if (!timer) {
        return;
    }
    forwarded_timers().erase(timer);
    delete timer;
}

}
