#ifndef UI_VIDEOTIMER_H
#define UI_VIDEOTIMER_H

namespace ui {

class TimerTask;
struct _VideoTimerData;

// Runs a task once per refresh of the main display, on the display-refresh
// thread, concurrently with the main thread: the task must guard what it
// touches and must not touch the component tree or the script interpreter.
// Not reference counted: the creator owns it.
class VideoTimer {
public:
    // Running at once; null after a warning when no display link can be had.
    static VideoTimer* create(TimerTask* task);

    // Stops the callbacks for good; the task may cancel its own timer.
    void cancel();

    // Stops the callbacks (waiting for one in progress) before the task
    // reference is dropped.
    ~VideoTimer();

private:
    VideoTimer(TimerTask* task, _VideoTimerData* data);
    VideoTimer(const VideoTimer&) = delete;
    VideoTimer& operator=(const VideoTimer&) = delete;

    TimerTask* m_task;
    _VideoTimerData* m_data;
};

}

#endif
