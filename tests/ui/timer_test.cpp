/*
 * Tests ui::Timer on NSRunLoop, with RunLoopClock set to manual so that each test decides when
 * time passes. A timer is made from a task, a delay, a period and a repeat flag, and fires when
 * the run loop runs past its date. The tests cover date order, coalescing of missed periods, which
 * modes let timers fire, one-shot timers, and a task cancelling or deleting its own timer. They
 * also cover invokeOnEventThread, which hands a task to the main thread and may wait for it. The
 * reference counts show who keeps a task alive, and for how long.
 */
#include "ui/timer.h"
#include "ui/timertask.h"
#include "util/ref.h"

#include "runloop/NSRunLoop.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace {

// Appends its name to a shared log on every run; reports its deletion.
class RecordingTask : public ui::TimerTask {
public:
    // A null deleted pointer means the task reports nothing when it dies.
    RecordingTask(const char* name, std::vector<std::string>* log, bool* deleted = 0)
        : m_name(name)
        , m_log(log)
        , m_deleted(deleted)
    {
    }
    ~RecordingTask() override
    {
        if (m_deleted) {
            *m_deleted = true;
        }
    }
    void run() override { m_log->push_back(m_name); }

private:
    std::string m_name;
    std::vector<std::string>* m_log;
    bool* m_deleted;
};

// Timers on the main run loop with the clock in the test's hands. The clock
// starts on a whole second, and the periods used are powers of two, so that
// the dates compared below are exact.
class TimerThreads : public ::testing::Test {
protected:
    void SetUp() override
    {
        RunLoopClock::setManual(true);
        RunLoopClock::setTime(std::floor(RunLoopClock::now()) + 1);
        m_runLoop = NSRunLoop::mainRunLoop();
        // Drains whatever an earlier test left pending in every common mode, so that each count
        // below starts from zero.
        m_runLoop->runUntilIdle(NSRunLoopCommonModes);
    }
    // Puts the clock back to real time for the next test; one test below already switches it off
    // itself.
    void TearDown() override { RunLoopClock::setManual(false); }

    NSRunLoop* m_runLoop = 0;
    std::vector<std::string> m_log;
};

TEST_F(TimerThreads, TimersFireInDateOrderAsTheClockIsDriven)
{
    auto once3 = util::adopt(new RecordingTask("once@3/8", &m_log));
    auto every1 = util::adopt(new RecordingTask("every1/8", &m_log));
    auto once2 = util::adopt(new RecordingTask("once@2/8", &m_log));
    // The arguments are the task, the first delay, the period and the repeat flag, as the task
    // names show.
    std::unique_ptr<ui::Timer> a(ui::Timer::create(once3.get(), 0.375, 0, false));
    std::unique_ptr<ui::Timer> b(ui::Timer::create(every1.get(), 0.125, 0.125, true));
    std::unique_ptr<ui::Timer> c(ui::Timer::create(once2.get(), 0.25, 0, false));
    // Each timer holds its own reference to its task, so dropping the local references below
    // leaves all three tasks alive.
    ASSERT_TRUE(a && b.get() && c.get());
    once3.reset();
    every1.reset();
    once2.reset();

    // Nothing is due yet, because the earliest date is 1/8 second away and the clock has not
    // moved.
    EXPECT_EQ(0u, m_runLoop->runUntilIdle());
    EXPECT_TRUE(m_log.empty());
    // Driving the clock to 7/16 covers the dates 1/8, 2/8 and 3/8. The repeating timer fires at
    // all three, and each one-shot fires once, which makes 5 firings.
    EXPECT_EQ(5u, m_runLoop->runFor(0.375 + 0.0625));

    // At equal dates the timer created first goes first.
    const std::vector<std::string> expected = {"every1/8", "every1/8", "once@2/8", "once@3/8",
                                               "every1/8"};
    EXPECT_EQ(expected, m_log);
}

TEST_F(TimerThreads, ZeroDelayFiresOnTheNextPassAndRepeatsEveryPeriod)
{
    auto task = util::adopt(new RecordingTask("t", &m_log));
    std::unique_ptr<ui::Timer> timer(ui::Timer::create(task.get(), 0, 0.0078125, true));
    task.reset();
    // A zero delay means the timer is due at once, so it fires without any clock movement.
    EXPECT_EQ(1u, m_runLoop->runUntilIdle());
    EXPECT_EQ(1u, m_log.size());
    m_runLoop->runFor(1.0);
    // One first firing plus 1.0 / (1/128) = 128 periods within the second gives 129.
    EXPECT_EQ(129u, m_log.size());
}

TEST_F(TimerThreads, MissedPeriodsCoalesceIntoOneFiring)
{
    auto task = util::adopt(new RecordingTask("t", &m_log));
    std::unique_ptr<ui::Timer> timer(ui::Timer::create(task.get(), 0.125, 0.125, true));
    task.reset();

    // The main thread was busy for a second: one call, not eight.
    RunLoopClock::advance(1.0);
    // Eight periods went by, but a single firing is delivered and nothing else stays due.
    EXPECT_EQ(1u, m_runLoop->runUntilIdle());
    EXPECT_EQ(0u, m_runLoop->runUntilIdle());
    // The schedule keeps its phase: next at 1 + 1/8.
    RunLoopClock::advance(0.0625);
    EXPECT_EQ(0u, m_runLoop->runUntilIdle());
    RunLoopClock::advance(0.0625);
    // The clock is now at 1 + 1/8, which is exactly the next date on the original grid.
    EXPECT_EQ(1u, m_runLoop->runUntilIdle());
    EXPECT_EQ(2u, m_log.size());
}

TEST_F(TimerThreads, FiresWhileTrackingTheMouseButNotInModalMode)
{
    auto task = util::adopt(new RecordingTask("t", &m_log));
    std::unique_ptr<ui::Timer> timer(ui::Timer::create(task.get(), 0, 0.125, true));
    task.reset();

    // The modal mode does not run this timer, even though a whole second passes on the clock.
    EXPECT_EQ(0u, m_runLoop->runFor(1.0, NSModalPanelRunLoopMode));
    EXPECT_TRUE(m_log.empty());
    // Event tracking mode does run it, and the backlog from the modal second coalesces into one
    // firing.
    EXPECT_EQ(1u, m_runLoop->runUntilIdle(NSEventTrackingRunLoopMode));
    RunLoopClock::advance(0.125);
    EXPECT_EQ(1u, m_runLoop->runUntilIdle(NSDefaultRunLoopMode));
    EXPECT_EQ(2u, m_log.size());
}

TEST_F(TimerThreads, OneShotTimerFiresOnce)
{
    auto task = util::adopt(new RecordingTask("t", &m_log));
    std::unique_ptr<ui::Timer> timer(ui::Timer::create(task.get(), 0.125, 0.125, false));
    task.reset();
    m_runLoop->runFor(2.0);
    EXPECT_EQ(1u, m_log.size());
    // After its single firing, the one-shot timer leaves the run loop.
    EXPECT_EQ(0u, m_runLoop->getTimerCount(NSDefaultRunLoopMode));
}

TEST_F(TimerThreads, CancelStopsFiringButKeepsTheTaskUntilDeletion)
{
    bool deleted = false;
    auto task = util::adopt(new RecordingTask("t", &m_log, &deleted));
    std::unique_ptr<ui::Timer> timer(ui::Timer::create(task.get(), 0, 0.125, true));
    // One reference is the test's and one is the timer's.
    EXPECT_EQ(2, task->getRefCount());
    task.reset();
    m_runLoop->runUntilIdle();
    // A second cancel is accepted and changes nothing.
    timer->cancel();
    timer->cancel();
    // Cancelling takes the timer off the run loop, but the timer keeps its reference to the task
    // until the timer itself is deleted.
    EXPECT_EQ(0u, m_runLoop->getTimerCount(NSDefaultRunLoopMode));
    m_runLoop->runFor(1.0);
    EXPECT_EQ(1u, m_log.size());
    EXPECT_FALSE(deleted);
    timer.reset();
    EXPECT_TRUE(deleted);
}

class SelfCancellingTask : public ui::TimerTask {
public:
    void run() override
    {
        ++m_runs;
        m_timer->cancel();
    }
    ui::Timer* m_timer = 0;
    int m_runs = 0;
};

TEST_F(TimerThreads, TaskMayCancelItsOwnTimer)
{
    auto task = util::adopt(new SelfCancellingTask);
    // The task keeps a raw pointer to its timer, and the test deletes the timer itself below.
    task->m_timer = ui::Timer::create(task.get(), 0, 0.125, true);
    m_runLoop->runFor(1.0);
    EXPECT_EQ(1, task->m_runs);
    delete task->m_timer;
    // Once the timer is deleted, only the test's reference remains, so a cancel made from inside
    // run did not leave an extra reference behind.
    EXPECT_EQ(1, task->getRefCount());
}

class SelfDeletingTask : public ui::TimerTask {
public:
    void run() override
    {
        ++*m_runs;
        // Deleting the timer during its own run ends the repeats, which is why the count stays at
        // 1 over a full second.
        delete m_timer;
    }
    ui::Timer* m_timer = 0;
    int* m_runs = 0;
};

TEST_F(TimerThreads, TaskMayDeleteItsOwnTimer)
{
    // The run loop keeps the timer and its target alive through the call.
    int runs = 0;
    auto task = util::adopt(new SelfDeletingTask);
    task->m_runs = &runs;
    task->m_timer = ui::Timer::create(task.get(), 0, 0.125, true);
    task.reset();
    m_runLoop->runFor(1.0);
    EXPECT_EQ(1, runs);
}

TEST_F(TimerThreads, NullTaskTimerFiresHarmlessly)
{
    // A timer with no task is still created and counted as a firing.
    std::unique_ptr<ui::Timer> timer(ui::Timer::create(0, 0, 0.125, true));
    ASSERT_TRUE(timer);
    EXPECT_EQ(1u, m_runLoop->runUntilIdle());
}

TEST_F(TimerThreads, TimerOnAnotherThreadFiresOnThatThreadsRunLoop)
{
    std::thread::id ranOn;
    class ThreadTask : public ui::TimerTask {
    public:
        explicit ThreadTask(std::thread::id* ranOn) : m_ranOn(ranOn) {}
        void run() override { *m_ranOn = std::this_thread::get_id(); }
        std::thread::id* m_ranOn;
    };
    std::thread::id worker;
    std::thread thread([&ranOn, &worker]() {
        worker = std::this_thread::get_id();
        auto task = util::adopt(new ThreadTask(&ranOn));
        std::unique_ptr<ui::Timer> timer(ui::Timer::create(task.get(), 0, 0.125, true));
        task.reset();
        // The timer belongs to the run loop of the thread that created it, so the worker has to
        // run its own loop.
        NSRunLoop::currentRunLoop()->runUntilIdle();
    });
    thread.join();
    EXPECT_EQ(worker, ranOn);
    // Nothing reached the main run loop.
    EXPECT_EQ(0u, m_runLoop->runUntilIdle(NSRunLoopCommonModes));
}

// Hand-off to the main thread.

class HandOffTask : public ui::TimerTask {
public:
    explicit HandOffTask(bool* deleted = 0)
        : m_deleted(deleted)
    {
    }
    ~HandOffTask() override
    {
        if (m_deleted) {
            *m_deleted = true;
        }
    }
    void run() override
    {
        // run happens on the main thread while other threads call runs(), so both take the mutex.
        std::lock_guard<std::mutex> guard(m_mutex);
        ++m_runs;
        m_thread = std::this_thread::get_id();
    }
    int runs()
    {
        std::lock_guard<std::mutex> guard(m_mutex);
        return m_runs;
    }

    std::mutex m_mutex;
    int m_runs = 0;
    std::thread::id m_thread;
    bool* m_deleted;
};

TEST_F(TimerThreads, WaitingHandOffOnTheMainThreadRunsAtOnce)
{
    auto task = util::adopt(new HandOffTask);
    // Called on the main thread with waiting, the task runs before the call returns, and nothing
    // is left queued.
    ui::Timer::invokeOnEventThread(task.get(), true);
    EXPECT_EQ(1, task->runs());
    EXPECT_EQ(0u, m_runLoop->runUntilIdle(NSRunLoopCommonModes));
    // No reference to the task is kept after the call.
    EXPECT_EQ(1, task->getRefCount());
}

TEST_F(TimerThreads, HandOffWithoutWaitingKeepsTheTaskAliveUntilItRan)
{
    bool deleted = false;
    auto task = util::adopt(new HandOffTask(&deleted));
    ui::Timer::invokeOnEventThread(task.get(), false);
    EXPECT_EQ(0, task->runs());
    task.reset();
    // The queued call holds its own reference to the task until it has run.
    EXPECT_FALSE(deleted);
    // Queued calls run in any mode, a modal one included.
    EXPECT_EQ(1u, m_runLoop->runUntilIdle(NSModalPanelRunLoopMode));
    EXPECT_TRUE(deleted);
}

TEST_F(TimerThreads, WaitingHandOffFromAnotherThreadReturnsAfterTheMainThreadRanIt)
{
    // Here the main loop has to block until another thread posts work, so this test uses the real
    // clock.
    RunLoopClock::setManual(false);
    auto task = util::adopt(new HandOffTask);
    std::atomic<bool> returned{false};
    int runsSeenOnReturn = -1;
    std::thread caller([&task, &returned, &runsSeenOnReturn]() {
        ui::Timer::invokeOnEventThread(task.get(), true);
        runsSeenOnReturn = task->runs();
        returned = true;
    });
    // runMode can return before the hand-off arrives, so the loop keeps running until the task has
    // run.
    while (0 == task->runs()) {
        m_runLoop->runMode(NSDefaultRunLoopMode, NSDate::distantFuture());
    }
    caller.join();
    EXPECT_TRUE(returned);
    // The caller saw one run on return, so the waiting call came back only after the main thread
    // ran the task.
    EXPECT_EQ(1, runsSeenOnReturn);
    EXPECT_EQ(std::this_thread::get_id(), task->m_thread);
    EXPECT_EQ(1, task->getRefCount());
}

TEST_F(TimerThreads, HandOffWithoutWaitingFromAnotherThreadRunsOnTheMainThread)
{
    bool deleted = false;
    auto task = util::adopt(new HandOffTask(&deleted));
    // Without waiting, the caller thread returns at once, and the call stays queued on the main
    // loop.
    std::thread caller([&task]() { ui::Timer::invokeOnEventThread(task.get(), false); });
    caller.join();
    task.reset();
    EXPECT_FALSE(deleted);
    EXPECT_EQ(1u, m_runLoop->runUntilIdle());
    EXPECT_TRUE(deleted);
}

TEST(TimerDeathTest, HandOffOfANullTaskIsAContractViolation)
{
    // The threadsafe style runs the death test in a freshly started child process, which suits a
    // binary that has started threads.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // The expected message is the text of the failed assertion on the null task.
    EXPECT_DEATH(ui::Timer::invokeOnEventThread(0, false), "\\(0 != theTask\\)");
}

}
