#include "modules.h"

#include "support/script.h"
#include "ui/python/scripttimers.h"
#include "ui/timertask.h"
#include "ui/videotimer.h"
#include "util/ref.h"

#include "display/CVDisplayLink.h"
#include "runloop/NSRunLoop.h"

#include <gtest/gtest.h>

#include <thread>
#include <vector>

namespace {

// Records the threads it ran on; the test reads them on the main thread
// only after the run loop has run, so nothing here needs a lock.
class RecordingTask : public ui::TimerTask {
public:
    void run() override { m_threads.push_back(std::this_thread::get_id()); }
    std::vector<std::thread::id> m_threads;
};

class ScriptTimerThreads : public testing::Test {
protected:
    void SetUp() override
    {
        DisplayLinkTesting::setStepped(true);
        // Nothing queued by an earlier test runs into this one.
        NSRunLoop::mainRunLoop()->runUntilIdle(NSRunLoopCommonModes);
    }
    void TearDown() override { DisplayLinkTesting::setStepped(false); }

    static unsigned runMainLoop() { return NSRunLoop::mainRunLoop()->runUntilIdle(NSDefaultRunLoopMode); }

    util::Ref<RecordingTask> m_task = util::adopt(new RecordingTask);
};

TEST_F(ScriptTimerThreads, EachRefreshRunsTheTaskOnTheMainThreadWithOneCallPendingAtMost)
{
    ui::VideoTimer* timer = ui::create_forwarded_video_timer(m_task.get());
    ASSERT_NE(nullptr, timer);
    DisplayLinkTesting::step(3);
    EXPECT_TRUE(m_task->m_threads.empty());
    EXPECT_EQ(1u, runMainLoop());
    DisplayLinkTesting::step();
    EXPECT_EQ(1u, runMainLoop());
    EXPECT_EQ(std::vector<std::thread::id>(2, std::this_thread::get_id()), m_task->m_threads);
    ui::delete_video_timer(timer);
    EXPECT_EQ(1, m_task->getRefCount());
}

// A call that was queued before the timer stopped finds it stopped.
TEST_F(ScriptTimerThreads, NoCallRunsAfterCancelOrDelete)
{
    ui::VideoTimer* cancelled = ui::create_forwarded_video_timer(m_task.get());
    ASSERT_NE(nullptr, cancelled);
    DisplayLinkTesting::step();
    ui::cancel_video_timer(cancelled);
    DisplayLinkTesting::step();
    runMainLoop();
    EXPECT_TRUE(m_task->m_threads.empty());
    ui::delete_video_timer(cancelled);

    ui::VideoTimer* deleted = ui::create_forwarded_video_timer(m_task.get());
    ASSERT_NE(nullptr, deleted);
    DisplayLinkTesting::step();
    ui::delete_video_timer(deleted);
    runMainLoop();
    EXPECT_TRUE(m_task->m_threads.empty());
    EXPECT_EQ(1, m_task->getRefCount());
}

// Through the module: a script's task is forwarded, and may delete its own
// timer while it runs.
TEST_F(ScriptTimerThreads, AScriptTaskOnAVideoTimerRunsOnTheMainThread)
{
    ASSERT_TRUE(scripting::startModules());
    qorvtest::Script script;
    ASSERT_EQ("", script.run("import _thread, _ui\n"
                             "from qorv.util import release\n"
                             "from qorv.ui import TimerTask, VideoTimer\n"
                             "ran = []\n"
                             "class Task(TimerTask):\n"
                             "    def run(self):\n"
                             "        ran.append(_thread.get_ident())\n"
                             "        if len(ran) == 2:\n"
                             "            _ui.delete_VideoTimer(timer)\n"
                             "task = Task()\n"
                             "timer = VideoTimer.create(task)\n"
                             "release(task)\n"));
    DisplayLinkTesting::step(2);
    EXPECT_EQ("[]", script.eval("ran"));
    runMainLoop();
    DisplayLinkTesting::step();
    runMainLoop();
    DisplayLinkTesting::step();
    runMainLoop();
    EXPECT_EQ("(2, True)", script.eval("len(ran), set(ran) == {_thread.get_ident()}"));
    EXPECT_EQ("1", script.eval("task.getRefCount()"));
}

}
