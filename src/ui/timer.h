#ifndef UI_TIMER_H
#define UI_TIMER_H

namespace ui {

class TimerTask;
struct _TimerData;

// A run-loop timer on the thread that creates it. Not reference counted: the
// creator owns it and deletes it on that thread.
class Timer {
public:
    // First fires `delay` seconds from now, then every `period` seconds while
    // `repeats` (once otherwise), in the run loop's default and event-tracking
    // modes, never while a modal panel runs. Null when the thread's run loop
    // or the timer cannot be had. The timer keeps a reference to the task
    // (which may be null) until it is deleted.
    static Timer* create(TimerTask* task, double delay, double period, bool repeats);

    // Runs the task on the main thread: at once when called there with
    // `wait`, otherwise from the main run loop; with `wait` the caller blocks
    // until it has run. The task stays alive until it has run. A caller that
    // waits must not hold a lock that the main thread needs.
    static void invokeOnEventThread(TimerTask* task, bool wait);

    ~Timer();

    // Final: the task is not run again, but stays referenced until deletion.
    void cancel();

private:
    explicit Timer(_TimerData* data);
    Timer(const Timer&) = delete;
    Timer& operator=(const Timer&) = delete;

    _TimerData* m_data;
};

}

#endif
