#ifndef PLATFORM_RUNLOOP_NSRUNLOOP_H
#define PLATFORM_RUNLOOP_NSRUNLOOP_H

#include "runloop/NSObject.h"

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <mutex>
#include <vector>

// Run loops, timers and the clock they read.
//
// Every thread has a run loop, made when first asked for; the main run loop
// belongs to the process's initial thread. A run loop only does work while
// its own thread runs it in a mode: it then makes the calls queued for that
// mode and fires the timers of that mode whose date has come.
//
// Tests drive time instead of sleeping: RunLoopClock::setManual(true) stops
// the clock, after which it moves only by RunLoopClock::advance/setTime, and
// NSRunLoop::runUntilIdle and NSRunLoop::runFor pump a loop without waiting.

typedef double NSTimeInterval;

// Modes are compared by content.
typedef const char* NSRunLoopMode;
extern const NSRunLoopMode NSDefaultRunLoopMode;
extern const NSRunLoopMode NSEventTrackingRunLoopMode;
extern const NSRunLoopMode NSModalPanelRunLoopMode;
// Stands for all three modes above, for timers and queued calls.
extern const NSRunLoopMode NSRunLoopCommonModes;

// Seconds on the run-loop clock.
class RunLoopClock {
public:
    // Seconds since an arbitrary start: the monotonic system clock, or the
    // test's time while the clock is manual.
    static NSTimeInterval now();

    // Stops the clock at its current reading (true) or lets it follow the
    // system clock again (false).
    static void setManual(bool manual);
    static bool isManual();
    // Manual clock only; time never goes backwards. Every run loop waiting
    // for a date is woken.
    static void advance(NSTimeInterval seconds);
    static void setTime(NSTimeInterval time);
};

struct NSDate {
    NSTimeInterval time;  // on RunLoopClock

    static NSDate date();
    static NSDate dateWithTimeIntervalSinceNow(NSTimeInterval seconds);
    static NSDate distantFuture();
    NSTimeInterval timeIntervalSinceNow() const;
};

class NSThread {
public:
    // True on the process's initial thread.
    static bool isMainThread();
};

class NSRunLoop;

// A timer calls selector(target, timer) from the run loops it was added to.
// The target is retained until the timer is invalidated. A repeating timer
// that fired late skips the periods it missed (one call, then the next date
// on its original schedule); a one-shot timer is invalidated after it fired.
// A target that throws hands its exception to whoever runs the loop; the
// timer counts as fired.
class NSTimer : public NSObject {
public:
    // An interval of 0 or less is taken as 0.1 ms.
    NSTimer(NSDate fireDate, NSTimeInterval interval, id target, SEL selector, id userInfo,
            bool repeats);

    void invalidate();
    bool isValid() const;
    NSDate fireDate() const;
    NSTimeInterval timeInterval() const;
    id userInfo() const;

protected:
    ~NSTimer() override;

private:
    friend class NSRunLoop;

    mutable std::mutex m_mutex;
    NSTimeInterval m_fireDate;
    NSTimeInterval m_interval;
    id m_target;
    SEL m_selector;
    id m_userInfo;
    bool m_repeats;
    bool m_valid;
    std::vector<NSRunLoop*> m_runLoops;
};

class NSRunLoop {
public:
    // The calling thread's run loop.
    static NSRunLoop* currentRunLoop();
    // The run loop of the process's initial thread.
    static NSRunLoop* mainRunLoop();

    // Schedules the timer in the mode (retaining it) until it is invalidated.
    // Call it on the run loop's own thread.
    void addTimer(NSTimer* timer, NSRunLoopMode mode);

    // Queues a call for this loop's thread, made when the loop runs in the
    // mode (any mode for NSRunLoopCommonModes). Any thread may call this.
    void performBlock(std::function<void()> block, NSRunLoopMode mode = NSRunLoopCommonModes);

    // Runs the loop once in the mode: makes one queued call or fires one due
    // timer, waiting up to limitDate for one (on the manual clock, until a
    // call is queued or the test moves the clock). Returns false when the
    // date passed with nothing to do. Only the loop's own thread may run it.
    bool runMode(NSRunLoopMode mode, NSDate limitDate);
    // Runs the loop in the default mode until the date.
    void runUntilDate(NSDate limitDate);

    // The mode the loop runs in now, or null.
    NSRunLoopMode currentMode() const;

    // Test driving. runUntilIdle makes every queued call of the mode and
    // fires every timer of the mode that is due now (each at most once), and
    // never waits; it returns the number of calls and firings. runFor moves
    // a manual clock forward to each timer date in turn within the span,
    // firing as it goes, so that every period is seen; on the system clock it
    // runs the loop until the span has passed.
    unsigned runUntilIdle(NSRunLoopMode mode = NSDefaultRunLoopMode);
    unsigned runFor(NSTimeInterval seconds, NSRunLoopMode mode = NSDefaultRunLoopMode);
    // Number of timers scheduled in the mode.
    unsigned getTimerCount(NSRunLoopMode mode) const;

    // While a scope object lives, the loop reports the mode as current, as
    // a modal session does while it runs the loop in that mode.
    class ModeScope {
    public:
        ModeScope(NSRunLoop* runLoop, NSRunLoopMode mode);
        ~ModeScope();
        ModeScope(const ModeScope&) = delete;
        ModeScope& operator=(const ModeScope&) = delete;

    private:
        NSRunLoop* m_runLoop;
        NSRunLoopMode m_previous;
    };

    NSRunLoop(const NSRunLoop&) = delete;
    NSRunLoop& operator=(const NSRunLoop&) = delete;
    ~NSRunLoop();

private:
    struct _Call {
        std::function<void()> block;
        NSRunLoopMode mode;
    };
    struct _Entry {
        NSTimer* timer;
        NSRunLoopMode mode;
        std::uint64_t order;
    };

    NSRunLoop();
    void checkThread(const char* operation) const;
    bool runOne(NSRunLoopMode mode, std::vector<NSTimer*>* fired);
    bool takeDueTimer(NSRunLoopMode mode, const std::vector<NSTimer*>* fired, NSTimer** timer);
    bool nextTimerDate(NSRunLoopMode mode, NSTimeInterval* date) const;
    void removeTimer(NSTimer* timer, std::vector<NSTimer*>* released);
    void wake();

    friend class NSTimer;
    friend class RunLoopClock;

    mutable std::mutex m_mutex;
    std::condition_variable m_condition;
    std::deque<_Call> m_calls;
    std::vector<_Entry> m_entries;
    std::uint64_t m_nextOrder;
    std::uint64_t m_wakeCount;
    long m_thread;
    NSRunLoopMode m_currentMode;
};

#endif
