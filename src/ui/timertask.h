#ifndef UI_TIMERTASK_H
#define UI_TIMERTASK_H

#include "util/refcount.h"

namespace ui {

// A unit of deferred work for Timer, VideoTimer and the hand-off to the main
// thread. Whoever schedules a task takes a reference for as long as the task
// may still run.
class TimerTask : public util::RefCount {
public:
    ~TimerTask() override {}

    virtual void run() = 0;
};

}

#endif
