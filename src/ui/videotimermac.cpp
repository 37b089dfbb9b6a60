/*
 * Drives a timer task from a Core Video display link. create builds a link for the active
 * displays, points its output callback at the task, binds it to the main display and starts it. At
 * the first step that fails, it releases the link and returns null after a warning. Only on
 * success is a VideoTimer made, and it takes its own count on the task. On each refresh the link's
 * thread calls display_link_output, which runs the task. cancel stops the link, and the destructor
 * stops and releases it before dropping the task.
 */
#include "ui/videotimer.h"

#include "ui/timertask.h"
#include "util/assert.h"
#include "util/log.h"

#include "display/CVDisplayLink.h"

namespace {

// The context is the plain task pointer given to create; the timer's count on the task is what
// keeps it alive while the link can still call.
CVReturn display_link_output(CVDisplayLinkRef, const CVTimeStamp*, const CVTimeStamp*,
                             CVOptionFlags, CVOptionFlags*, void* displayLinkContext)
{
    UTIL_ASSERT(0 != displayLinkContext);
    static_cast<ui::TimerTask*>(displayLinkContext)->run();
    return kCVReturnSuccess;
}

}

namespace ui {

struct _VideoTimerData {
    CVDisplayLinkRef displayLink;
};

VideoTimer::VideoTimer(TimerTask* task, _VideoTimerData* data)
    : m_task(task)
    , m_data(data)
{
    UTIL_ASSERT(0 != task);
    UTIL_ASSERT(0 != data);
    util::retain(m_task, __FILE__);
}

VideoTimer* VideoTimer::create(TimerTask* task)
{
    UTIL_ASSERT(0 != task);
    CVDisplayLinkRef displayLink = 0;
    CVReturn status = CVDisplayLinkCreateWithActiveCGDisplays(&displayLink);
    if (kCVReturnSuccess != status) {
        UTIL_LOG(util::LOG_LEVEL_WARNING)
            << "VideoTimer::create: Failed to create display link (" << status << ").";
        return 0;
    }
    // The task goes into the link uncounted, as a raw callback context.
    status = CVDisplayLinkSetOutputCallback(displayLink, &display_link_output, task);
    if (kCVReturnSuccess != status) {
        UTIL_LOG(util::LOG_LEVEL_WARNING)
            << "VideoTimer::create: Failed to set display link callback (" << status << ").";
        CVDisplayLinkRelease(displayLink);
        return 0;
    }
    status = CVDisplayLinkSetCurrentCGDisplay(displayLink, CGMainDisplayID());
    if (kCVReturnSuccess != status) {
        UTIL_LOG(util::LOG_LEVEL_WARNING)
            << "VideoTimer::create: Failed to set display link display ID (" << status << ").";
        CVDisplayLinkRelease(displayLink);
        return 0;
    }
    status = CVDisplayLinkStart(displayLink);
    if (kCVReturnSuccess != status) {
        UTIL_LOG(util::LOG_LEVEL_WARNING)
            << "VideoTimer::create: Failed to start display link (" << status << ").";
        CVDisplayLinkRelease(displayLink);
        return 0;
    }
    _VideoTimerData* data = new _VideoTimerData;
    data->displayLink = displayLink;
    return new VideoTimer(task, data);
}

void VideoTimer::cancel()
{
    CVDisplayLinkStop(m_data->displayLink);
}

VideoTimer::~VideoTimer()
{
    // The link is stopped before it is released and before the task is dropped, so no callback
    // runs the task after its count is gone.
    CVDisplayLinkStop(m_data->displayLink);
    CVDisplayLinkRelease(m_data->displayLink);
    util::release(m_task, __FILE__);
    delete m_data;
}

}
