#ifndef UI_PYTHON_SCRIPTTIMERS_H
#define UI_PYTHON_SCRIPTTIMERS_H

// Display-refresh timers for script tasks. A script's task must run on the
// main thread, which owns the interpreter; a video timer calls its task on
// the display-refresh thread. So the timer gets a native task instead, which
// hands each refresh to the main run loop: at most one call is pending at a
// time, none is made once the timer is cancelled or deleted, and nothing
// counted is touched off the main thread. All three run on the main thread.

namespace ui {

class TimerTask;
class VideoTimer;

// A running timer whose refreshes run `task` on the main thread; null after
// a warning when no display link can be had.
VideoTimer* create_forwarded_video_timer(TimerTask* task);

// VideoTimer::cancel, and no forwarded call after it.
void cancel_video_timer(VideoTimer* timer);

// Deletes the timer, and no forwarded call after it.
void delete_video_timer(VideoTimer* timer);

}

#endif
