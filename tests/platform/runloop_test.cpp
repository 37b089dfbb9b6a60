#include "dialog/NSSavePanel.h"
#include "runloop/NSRunLoop.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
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
