/*
 * Tests ui::VideoTimer against the DisplayLinkTesting controls, whose stepped mode makes the
 * display link call back only when a test calls DisplayLinkTesting::step(), so runs can be counted
 * exactly. Each test creates a timer around a task, drives or blocks its callbacks, and then
 * checks run counts, the calling thread, reference counts and whether the task was deleted. The
 * timer takes a reference on its task when created and gives it back when destroyed. Destroying
 * the timer waits for a callback that is still running. A failure at any set-up call logs a
 * warning and yields null. The fixture resets the global DisplayLinkTesting settings after each
 * test so they do not carry into the next one.
 */
#include "ui/timertask.h"
#include "ui/videotimer.h"
#include "util/ref.h"

#include "display/CVDisplayLink.h"

#include <gtest/gtest.h>

#include <atomic>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <ostream>
#include <string>
#include <thread>

namespace {

// Counts runs under a mutex, because run() is called on the display link's thread while the test
// reads the count from its own thread.
class CountingTask : public ui::TimerTask {
public:
    // The flag is optional. When it is given, the destructor sets it, so a test can see the moment
    // the last reference is dropped.
    explicit CountingTask(std::atomic<bool>* deleted = 0)
        : m_deleted(deleted)
    {
    }
    ~CountingTask() override
    {
        if (m_deleted) {
            *m_deleted = true;
        }
    }
    void run() override
    {
        std::lock_guard<std::mutex> guard(m_mutex);
        ++m_runs;
        // Keeps the thread of the latest run so a test can compare it with its own thread.
        m_thread = std::this_thread::get_id();
        // Wakes waitForRuns. Without this, an unstepped test would block for ever.
        m_condition.notify_all();
    }
    int runs()
    {
        std::lock_guard<std::mutex> guard(m_mutex);
        return m_runs;
    }
    std::thread::id thread()
    {
        std::lock_guard<std::mutex> guard(m_mutex);
        return m_thread;
    }
    void waitForRuns(int runs)
    {
        std::unique_lock<std::mutex> guard(m_mutex);
        // The predicate form ignores spurious wakeups and returns at once if the count has already
        // reached runs.
        m_condition.wait(guard, [this, runs]() { return m_runs >= runs; });
    }

private:
    std::mutex m_mutex;
    std::condition_variable m_condition;
    int m_runs = 0;
    std::thread::id m_thread;
    std::atomic<bool>* m_deleted;
};

// SetUp turns stepping on so no callback happens unless a test steps. TearDown clears any injected
// failure, turns stepping off and sets the refresh rate back to 60.
class VideoTimerThreads : public ::testing::Test {
protected:
    void SetUp() override { DisplayLinkTesting::setStepped(true); }
    void TearDown() override
    {
        // These settings belong to DisplayLinkTesting, not to the test. A failure or a 1000 Hz
        // rate left behind would change every later test.
        DisplayLinkTesting::setFailure(DISPLAY_LINK_CALL_NONE, kCVReturnSuccess);
        DisplayLinkTesting::setStepped(false);
        DisplayLinkTesting::setRefreshRate(60);
    }
};

TEST_F(VideoTimerThreads, SteppedTimerRunsTheTaskOncePerStepOnItsOwnThread)
{
    std::atomic<bool> deleted{false};
    CountingTask* task = new CountingTask(&deleted);
    // create adds its own reference to the task, so the count becomes 2: the one from new plus the
    // timer's.
    std::unique_ptr<ui::VideoTimer> timer(ui::VideoTimer::create(task));
    ASSERT_TRUE(timer);
    EXPECT_EQ(2, task->getRefCount());
    util::release(task);
    EXPECT_EQ(1u, DisplayLinkTesting::getRunningCount());

    EXPECT_EQ(0, task->runs());
    DisplayLinkTesting::step();
    EXPECT_EQ(1, task->runs());
    // Three more steps on top of the first one: 1 + 3 = 4 runs.
    DisplayLinkTesting::step(3);
    EXPECT_EQ(4, task->runs());
    // The test expects run() to be called on a thread other than the one that steps.
    EXPECT_NE(std::this_thread::get_id(), task->thread());

    EXPECT_FALSE(deleted);
    timer.reset();
    EXPECT_TRUE(deleted);
    EXPECT_EQ(0u, DisplayLinkTesting::getRunningCount());
}

TEST_F(VideoTimerThreads, CancelStopsTheCallbacksAndKeepsTheTask)
{
    // adopt keeps the reference from new without adding one, so the count is 1 before create and 2
    // after it.
    auto task = util::adopt(new CountingTask);
    std::unique_ptr<ui::VideoTimer> timer(ui::VideoTimer::create(task.get()));
    ASSERT_TRUE(timer);
    DisplayLinkTesting::step();
    // After cancel the link no longer counts as running, and the later steps add no runs. The
    // timer still keeps its reference to the task until it is destroyed.
    timer->cancel();
    EXPECT_EQ(0u, DisplayLinkTesting::getRunningCount());
    DisplayLinkTesting::step(2);
    EXPECT_EQ(1, task->runs());
    EXPECT_EQ(2, task->getRefCount());
    timer.reset();
    EXPECT_EQ(1, task->getRefCount());
}

// Cancels its own timer from inside run(), on the callback thread. m_timer is atomic because the
// test thread writes it and the callback thread reads it.
class SelfCancellingTask : public ui::TimerTask {
public:
    void run() override
    {
        ++m_runs;
        // Dereferenced without a null check, so the test must store the timer before any step.
        m_timer.load()->cancel();
    }
    std::atomic<ui::VideoTimer*> m_timer{0};
    std::atomic<int> m_runs{0};
};

TEST_F(VideoTimerThreads, TaskMayCancelItsOwnTimer)
{
    auto task = util::adopt(new SelfCancellingTask);
    std::unique_ptr<ui::VideoTimer> timer(ui::VideoTimer::create(task.get()));
    ASSERT_TRUE(timer);
    // Must happen before the first step. In stepped mode no callback can arrive earlier, so run()
    // always sees a timer here.
    task->m_timer = timer.get();
    DisplayLinkTesting::step();
    DisplayLinkTesting::step(3);
    // Four steps give only one run, because the first run cancelled the timer.
    EXPECT_EQ(1, task->m_runs.load());
}

// Blocks in run() until the test lets it go; notes whether it was deleted
// while a run was still in progress.
class BlockingTask : public ui::TimerTask {
public:
    BlockingTask(std::atomic<bool>* deletedDuringRun, std::atomic<bool>* deleted)
        : m_deletedDuringRun(deletedDuringRun)
        , m_deleted(deleted)
    {
    }
    // Takes the mutex so the check of m_inRun cannot race with run(). run() gives the mutex up
    // while it waits, so the destructor can still get it while a run is blocked.
    ~BlockingTask() override
    {
        std::lock_guard<std::mutex> guard(m_mutex);
        if (m_inRun) {
            *m_deletedDuringRun = true;
        }
        *m_deleted = true;
    }
    void run() override
    {
        std::unique_lock<std::mutex> guard(m_mutex);
        m_inRun = true;
        // Tells waitUntilInRun that the callback has started before it blocks. The wait releases
        // the mutex so proceed() can take it.
        m_condition.notify_all();
        m_condition.wait(guard, [this]() { return m_proceed; });
        // Cleared before returning, so a destructor that runs after run() sees false and leaves
        // m_deletedDuringRun alone.
        m_inRun = false;
    }
    void waitUntilInRun()
    {
        std::unique_lock<std::mutex> guard(m_mutex);
        m_condition.wait(guard, [this]() { return m_inRun; });
    }
    void proceed()
    {
        std::lock_guard<std::mutex> guard(m_mutex);
        m_proceed = true;
        m_condition.notify_all();
    }

private:
    std::mutex m_mutex;
    std::condition_variable m_condition;
    bool m_inRun = false;
    bool m_proceed = false;
    std::atomic<bool>* m_deletedDuringRun;
    std::atomic<bool>* m_deleted;
};

TEST_F(VideoTimerThreads, DeletionWaitsForARunningCallbackBeforeReleasingTheTask)
{
    std::atomic<bool> deletedDuringRun{false};
    std::atomic<bool> deleted{false};
    BlockingTask* task = new BlockingTask(&deletedDuringRun, &deleted);
    // A raw pointer, because the timer is deleted on another thread.
    ui::VideoTimer* timer = ui::VideoTimer::create(task);
    ASSERT_TRUE(timer);
    // The timer now holds the only reference, so the task goes away exactly when the timer
    // releases it.
    util::release(task);

    // step() runs on its own thread so the test thread stays free while run() is blocked.
    std::thread stepper([]() { DisplayLinkTesting::step(); });
    task->waitUntilInRun();
    std::atomic<bool> deleteReturned{false};
    // Deletion is expected to block until run() returns, so it runs on its own thread while the
    // test thread is still free to call proceed().
    std::thread deleter([timer, &deleteReturned]() {
        delete timer;
        deleteReturned = true;
    });
    // The callback is still blocked, so the task must still be there.
    EXPECT_FALSE(deleted);
    // Lets run() return. The deleter can then finish and release the task, which the joins wait
    // for.
    task->proceed();
    deleter.join();
    stepper.join();
    EXPECT_TRUE(deleteReturned);
    EXPECT_TRUE(deleted);
    // false means the task was freed only after its run finished.
    EXPECT_FALSE(deletedDuringRun);
}

TEST_F(VideoTimerThreads, UnsteppedTimerFollowsTheRefreshClock)
{
    DisplayLinkTesting::setStepped(false);
    // At 1000 Hz the five runs that the test waits for arrive in a few milliseconds of real time.
    DisplayLinkTesting::setRefreshRate(1000);
    auto task = util::adopt(new CountingTask);
    std::unique_ptr<ui::VideoTimer> timer(ui::VideoTimer::create(task.get()));
    ASSERT_TRUE(timer);
    task->waitForRuns(5);
    timer.reset();
    // Read after reset so no more runs can come. The exact count depends on timing, so only the
    // lower bound is checked.
    const int runs = task->runs();
    EXPECT_GE(runs, 5);
    // Destroying the timer gave back its reference, leaving only the test's.
    EXPECT_EQ(1, task->getRefCount());
}

// One injected failure: the set-up call that fails, the status it returns, and the text the
// warning must contain.
struct FailureCase {
    DisplayLinkCall call;
    CVReturn status;
    const char* message;
};

// gtest uses this overload to print the parameter in test output. It shows only the call's numeric
// value.
void PrintTo(const FailureCase& failure, std::ostream* os)
{
    *os << "call" << static_cast<int>(failure.call);
}

// Adds the parameter to the fixture, so its TearDown also clears the injected failure.
class VideoTimerFailureThreads : public VideoTimerThreads,
                                 public ::testing::WithParamInterface<FailureCase> {
};

TEST_P(VideoTimerFailureThreads, FailedSetUpLogsAWarningAndGivesNull)
{
    const FailureCase& failure = GetParam();
    DisplayLinkTesting::setFailure(failure.call, failure.status);
    auto task = util::adopt(new CountingTask);
    ::testing::internal::CaptureStderr();
    ui::VideoTimer* timer = ui::VideoTimer::create(task.get());
    const std::string log = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(nullptr, timer);
    EXPECT_NE(std::string::npos, log.find(std::string("- WARNING ")));
    EXPECT_NE(std::string::npos, log.find(failure.message)) << log;
    // On failure no display link is left running, and the timer's reference on the task has been
    // given back.
    EXPECT_EQ(0u, DisplayLinkTesting::getRunningCount());
    EXPECT_EQ(1, task->getRefCount());
}

// One case for each set-up call that create makes. Each message ends with the injected status in
// parentheses.
INSTANTIATE_TEST_SUITE_P(
    EachSetUpStep, VideoTimerFailureThreads,
    ::testing::Values(
        FailureCase{DISPLAY_LINK_CALL_CREATE, -6660,
                    ": VideoTimer::create: Failed to create display link (-6660).\n"},
        FailureCase{DISPLAY_LINK_CALL_SET_OUTPUT_CALLBACK, -6661,
                    ": VideoTimer::create: Failed to set display link callback (-6661).\n"},
        FailureCase{DISPLAY_LINK_CALL_SET_CURRENT_DISPLAY, -6680,
                    ": VideoTimer::create: Failed to set display link display ID (-6680).\n"},
        FailureCase{DISPLAY_LINK_CALL_START, -6670,
                    ": VideoTimer::create: Failed to start display link (-6670).\n"}));

TEST(VideoTimerDeathTest, NullTaskIsAContractViolation)
{
    // The threadsafe style runs the death statement in a freshly started copy of the test binary,
    // which gtest advises when the process already has threads.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // The pattern matches an assertion message that names the failed condition and the function
    // create.
    EXPECT_DEATH(ui::VideoTimer::create(0), "\\(0 != task\\), function create");
}

}
