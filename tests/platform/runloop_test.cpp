#include "dialog/NSSavePanel.h"
#include "runloop/NSRunLoop.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <atomic>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

namespace {

TEST(RunLoopThreads, QueuedCallFromAnotherThreadWakesAWaitingLoop)
{
    NSRunLoop* main = NSRunLoop::mainRunLoop();
    main->runUntilIdle(NSRunLoopCommonModes);
    std::atomic<int> ran{0};
    std::thread other([main, &ran]() { main->performBlock([&ran]() { ++ran; }); });
    EXPECT_TRUE(main->runMode(NSDefaultRunLoopMode, NSDate::distantFuture()));
    other.join();
    EXPECT_EQ(1, ran.load());
}

TEST(RunLoopThreads, ManualClockWakesALoopWaitingForATimerDate)
{
    RunLoopClock::setManual(true);
    std::atomic<bool> fired{false};
    std::atomic<bool> ready{false};
    std::thread worker([&fired, &ready]() {
        class Target : public NSObject {
        public:
            static void fire(id, id) {}
        };
        Target* target = new Target;
        NSTimer* timer = new NSTimer(NSDate::dateWithTimeIntervalSinceNow(5), 0, target,
                                     &Target::fire, 0, false);
        target->release();
        NSRunLoop* loop = NSRunLoop::currentRunLoop();
        loop->addTimer(timer, NSDefaultRunLoopMode);
        ready = true;
        fired = loop->runMode(NSDefaultRunLoopMode, NSDate::distantFuture());
        timer->release();
    });
    while (!ready) {
        std::this_thread::yield();
    }
    RunLoopClock::advance(5);
    worker.join();
    EXPECT_TRUE(fired);
    RunLoopClock::setManual(false);
}

TEST(RunLoopThreads, RunModeGivesUpAtTheLimitDate)
{
    NSRunLoop* main = NSRunLoop::mainRunLoop();
    main->runUntilIdle(NSRunLoopCommonModes);
    EXPECT_FALSE(main->runMode(NSDefaultRunLoopMode, NSDate::dateWithTimeIntervalSinceNow(0.002)));
    // A call queued for another mode does not end the wait either.
    main->performBlock([]() {}, NSEventTrackingRunLoopMode);
    EXPECT_FALSE(main->runMode(NSDefaultRunLoopMode, NSDate::dateWithTimeIntervalSinceNow(0.002)));
    EXPECT_EQ(1u, main->runUntilIdle(NSEventTrackingRunLoopMode));
}

// A target whose call throws once, as a host's or a script's code may; the
// exception goes on to whoever runs the loop.
class Thrower : public NSObject {
public:
    static void fire(id self, id)
    {
        Thrower* thrower = static_cast<Thrower*>(self);
        ++thrower->calls;
        if (1 == thrower->calls) {
            throw std::runtime_error("the target failed");
        }
    }

    int calls = 0;
};

// A timer whose target throws is given back as if the call had returned: a
// one-shot timer is invalidated and lets go of its target, a repeating one
// fires again at its next date, and neither is held by the loop once it let
// go of it.
TEST(RunLoopTest, ATimerWhoseTargetThrowsIsLetGoAsAfterAnyFiring)
{
    RunLoopClock::setManual(true);
    NSRunLoop* main = NSRunLoop::mainRunLoop();
    main->runUntilIdle(NSRunLoopCommonModes);
    for (bool repeats : {false, true}) {
        SCOPED_TRACE(repeats ? "repeating" : "one-shot");
        Thrower* target = new Thrower;
        NSTimer* timer = new NSTimer(NSDate::dateWithTimeIntervalSinceNow(1), 1, target, &Thrower::fire, 0, repeats);
        main->addTimer(timer, NSDefaultRunLoopMode);
        RunLoopClock::advance(1);
        EXPECT_THROW(main->runUntilIdle(), std::runtime_error);
        EXPECT_EQ(1, target->calls);
        EXPECT_EQ(repeats, timer->isValid());
        EXPECT_EQ(repeats ? 1u : 0u, main->getTimerCount(NSDefaultRunLoopMode));
        EXPECT_EQ(repeats ? 2 : 1, timer->retainCount()) << "held by the test, and by the loop while valid";
        EXPECT_EQ(repeats ? 2 : 1, target->retainCount()) << "held by the test, and by the timer while valid";
        RunLoopClock::advance(1);
        EXPECT_EQ(repeats ? 1u : 0u, main->runUntilIdle());
        EXPECT_EQ(repeats ? 2 : 1, target->calls);
        timer->invalidate();
        timer->release();
        EXPECT_EQ(1, target->retainCount());
        target->release();
    }
    RunLoopClock::setManual(false);
}

// A call handed to the main thread whose selector throws gives back the
// target and the argument it held, and a caller waiting for it on another
// thread goes on. In a child process that an alarm ends, so that a hang
// fails.
void report_a_handed_call_that_throws(bool wait)
{
    NSRunLoop* main = NSRunLoop::mainRunLoop();
    main->runUntilIdle(NSRunLoopCommonModes);
    Thrower* target = new Thrower;
    NSObject* argument = new NSObject;
    std::thread caller([&] { target->performSelectorOnMainThread(&Thrower::fire, argument, wait); });
    bool threw = false;
    while (!threw) {
        try {
            main->runMode(NSDefaultRunLoopMode, NSDate::dateWithTimeIntervalSinceNow(0.01));
        } catch (const std::runtime_error&) {
            threw = true;
        }
    }
    caller.join();
    fprintf(stderr, "calls %d, retains %d %d\n", target->calls, target->retainCount(), argument->retainCount());
}

TEST(RunLoopThreads, ACallHandedToTheMainThreadThatThrowsLetsItsCallerGoOn)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    for (bool wait : {false, true}) {
        SCOPED_TRACE(wait ? "waiting" : "not waiting");
        EXPECT_EXIT(
            {
                alarm(20);
                report_a_handed_call_that_throws(wait);
                std::_Exit(0);
            },
            testing::ExitedWithCode(0), "calls 1, retains 1 1\n");
    }
}

TEST(RunLoopTest, ManualClockOnlyMovesForward)
{
    RunLoopClock::setManual(true);
    const NSTimeInterval start = RunLoopClock::now();
    RunLoopClock::advance(0.5);
    EXPECT_DOUBLE_EQ(start + 0.5, RunLoopClock::now());
    RunLoopClock::setTime(start);
    EXPECT_DOUBLE_EQ(start + 0.5, RunLoopClock::now());
    RunLoopClock::setManual(false);
    EXPECT_GE(RunLoopClock::now(), start + 0.5);
}

TEST(FileDialogStandInTest, ZenityGetsOneArgumentPerItemWhateverTheText)
{
    FileDialogRequest request;
    request.save = true;
    request.title = "Save \"$(rm -rf ~)\"; echo `id` | tee";
    request.directory = "/tmp/my folder";
    const std::vector<std::string> expected = {
        "zenity", "--file-selection", "--save", "--title=Save \"$(rm -rf ~)\"; echo `id` | tee",
        "--filename=/tmp/my folder/"};
    EXPECT_EQ(expected, ZenityFileDialogProvider::buildArguments(request));

    request.save = false;
    request.title.clear();
    request.directory.clear();
    EXPECT_EQ((std::vector<std::string>{"zenity", "--file-selection"}),
              ZenityFileDialogProvider::buildArguments(request));
}

}
