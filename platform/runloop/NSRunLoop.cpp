/*
 * Implements the run-loop clock, timers and the per-thread run loops that fire them. RunLoopClock
 * keeps one process-wide state behind a mutex, and each change to a manual clock wakes every
 * registered run loop so that its wait re-checks dates. A run loop keeps queued calls and timer
 * entries under its own mutex. runOne makes one queued call or fires one due timer, and runMode,
 * runUntilIdle and runFor are built on it. A timer records the loops it was added to so that
 * invalidate can remove it from each; wherever both locks are held, the loop's mutex is taken
 * before the timer's.
 */
#include "runloop/NSRunLoop.h"

#include "program/process.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <memory>
#include <set>
#include <unistd.h>

// Mode matching uses strcmp, so a pointer from elsewhere with the same text matches these.
const NSRunLoopMode NSDefaultRunLoopMode = "kCFRunLoopDefaultMode";
const NSRunLoopMode NSEventTrackingRunLoopMode = "NSEventTrackingRunLoopMode";
const NSRunLoopMode NSModalPanelRunLoopMode = "NSModalPanelRunLoopMode";
const NSRunLoopMode NSRunLoopCommonModes = "kCFRunLoopCommonModes";

namespace {

using platform::fail;
using platform::current_thread_id;

// What a run loop holds while it calls out of itself is given back however
// the call ends: a timer's target or a block may throw to whoever runs the
// loop, which then runs on.
class Retained {
public:
    explicit Retained(NSObject* object)
        : m_object(object)
    {
        // Unlike Adopted, this adds its own retain, and the destructor gives it back.
        m_object->retain();
    }
    Retained(const Retained&) = delete;
    Retained& operator=(const Retained&) = delete;
    ~Retained() { m_object->release(); }

private:
    NSObject* const m_object;
};

// A timer kept alive while it fires; a one-shot timer is invalidated once
// it has fired.
class Firing {
public:
    Firing(NSTimer* timer, bool repeats)
        : m_timer(timer)
        , m_repeats(repeats)
    {
        m_timer->retain();
    }
    Firing(const Firing&) = delete;
    Firing& operator=(const Firing&) = delete;
    ~Firing()
    {
        // Runs in the destructor, so a one-shot timer is invalidated even when its target throws.
        if (!m_repeats) {
            m_timer->invalidate();
        }
        m_timer->release();
    }

private:
    NSTimer* const m_timer;
    const bool m_repeats;
};

bool mode_matches(NSRunLoopMode registered, NSRunLoopMode running)
{
    // Only the registered side is widened: an entry in NSRunLoopCommonModes matches any running
    // mode; otherwise the two texts must be equal.
    return 0 == strcmp(registered, NSRunLoopCommonModes) || 0 == strcmp(registered, running);
}

// The clock's state. Manual readings are kept as they are; on the system clock
// an offset keeps the reading continuous when a test hands the clock back.
struct ClockState {
    std::mutex mutex;
    // Set when the state is first made; system readings are seconds since then.
    std::chrono::steady_clock::time_point epoch = std::chrono::steady_clock::now();
    bool manual = false;
    NSTimeInterval manualTime = 0;
    NSTimeInterval offset = 0;

    NSTimeInterval systemSeconds() const
    {
        return std::chrono::duration<double>(std::chrono::steady_clock::now() - epoch).count();
    }
};

ClockState& clock_state()
{
    // Allocated once and never deleted, like the registry below.
    static ClockState* state = new ClockState;
    return *state;
}

// Every live run loop, so that moving the manual clock wakes the waiting ones.
struct Registry {
    std::mutex mutex;
    std::set<NSRunLoop*> runLoops;
};

Registry& registry()
{
    static Registry* instance = new Registry;
    return *instance;
}

// Each non-main thread's own loop, deleted when that thread ends; the main thread uses mainRunLoop
// instead.
thread_local std::unique_ptr<NSRunLoop> t_runLoop;

}

// ---------------------------------------------------------------------------

NSTimeInterval RunLoopClock::now()
{
    ClockState& state = clock_state();
    std::lock_guard<std::mutex> guard(state.mutex);
    return state.manual ? state.manualTime : state.systemSeconds() + state.offset;
}

void RunLoopClock::setManual(bool manual)
{
    ClockState& state = clock_state();
    {
        std::lock_guard<std::mutex> guard(state.mutex);
        if (manual == state.manual) {
            return;
        }
        if (manual) {
            // Switching on freezes the current reading. Switching off picks an offset that
            // continues from the frozen value. Example: manual turned on at 10 and advanced to 25;
            // turning it off at system 12 gives offset 13, so now() reads 25 and moves on from
            // there.
            state.manualTime = state.systemSeconds() + state.offset;
        } else {
            state.offset = state.manualTime - state.systemSeconds();
        }
        state.manual = manual;
    }
    // The clock lock is released first, so the two locks are never nested here.
    Registry& all = registry();
    std::lock_guard<std::mutex> guard(all.mutex);
    for (NSRunLoop* runLoop : all.runLoops) {
        runLoop->wake();
    }
}

bool RunLoopClock::isManual()
{
    ClockState& state = clock_state();
    std::lock_guard<std::mutex> guard(state.mutex);
    return state.manual;
}

void RunLoopClock::advance(NSTimeInterval seconds)
{
    // A negative step is treated as 0.
    setTime(now() + std::max(0.0, seconds));
}

void RunLoopClock::setTime(NSTimeInterval time)
{
    ClockState& state = clock_state();
    {
        std::lock_guard<std::mutex> guard(state.mutex);
        if (!state.manual) {
            fail("RunLoopClock: only a manual clock can be set.");
        }
        // An earlier time leaves the reading unchanged, but the loops are still woken.
        state.manualTime = std::max(state.manualTime, time);
    }
    Registry& all = registry();
    std::lock_guard<std::mutex> guard(all.mutex);
    for (NSRunLoop* runLoop : all.runLoops) {
        runLoop->wake();
    }
}

NSDate NSDate::date()
{
    return NSDate{RunLoopClock::now()};
}

NSDate NSDate::dateWithTimeIntervalSinceNow(NSTimeInterval seconds)
{
    return NSDate{RunLoopClock::now() + seconds};
}

NSDate NSDate::distantFuture()
{
    // Infinity makes runMode wait with no timeout.
    return NSDate{std::numeric_limits<double>::infinity()};
}

NSTimeInterval NSDate::timeIntervalSinceNow() const
{
    return time - RunLoopClock::now();
}

bool NSThread::isMainThread()
{
    // The thread whose id equals the process id counts as the initial thread.
    return current_thread_id() == static_cast<long>(getpid());
}

// ---------------------------------------------------------------------------

NSTimer::NSTimer(NSDate fireDate, NSTimeInterval interval, id target, SEL selector, id userInfo,
                 bool repeats)
    : m_fireDate(fireDate.time)
    , m_interval(interval > 0 ? interval : 0.0001)
    , m_target(target)
    , m_selector(selector)
    , m_userInfo(userInfo)
    , m_repeats(repeats)
    , m_valid(true)
{
    if (!target || !selector) {
        fail("NSTimer: a timer needs a target and a selector.");
    }
    // The target is given back by invalidate, and userInfo by the destructor.
    m_target->retain();
    if (m_userInfo) {
        m_userInfo->retain();
    }
}

NSTimer::~NSTimer()
{
    // Null once invalidate has already given the target back.
    if (m_target) {
        m_target->release();
    }
    if (m_userInfo) {
        m_userInfo->release();
    }
}

void NSTimer::invalidate()
{
    std::vector<NSRunLoop*> runLoops;
    id target = 0;
    {
        std::lock_guard<std::mutex> guard(m_mutex);
        if (!m_valid) {
            return;
        }
        m_valid = false;
        // The list and the target are taken under the lock and dealt with outside it. removeTimer
        // takes each loop's mutex, and a release may delete an object.
        runLoops.swap(m_runLoops);
        target = m_target;
        m_target = 0;
    }
    // Keep this timer alive while the run loops let go of it.
    retain();
    // Gets one entry per removed run-loop entry, so a timer added twice to a loop is released
    // twice, matching the two retains that addTimer took.
    std::vector<NSTimer*> released;
    for (NSRunLoop* runLoop : runLoops) {
        runLoop->removeTimer(this, &released);
    }
    for (NSTimer* timer : released) {
        timer->release();
    }
    if (target) {
        target->release();
    }
    // This can delete the timer when the run loops held all its other retains.
    release();
}

bool NSTimer::isValid() const
{
    std::lock_guard<std::mutex> guard(m_mutex);
    return m_valid;
}

NSDate NSTimer::fireDate() const
{
    std::lock_guard<std::mutex> guard(m_mutex);
    return NSDate{m_fireDate};
}

NSTimeInterval NSTimer::timeInterval() const
{
    // A one-shot timer reports 0 whatever interval it was given.
    return m_repeats ? m_interval : 0;
}

id NSTimer::userInfo() const
{
    return m_userInfo;
}

// ---------------------------------------------------------------------------

NSRunLoop::NSRunLoop()
    : m_nextOrder(0)
    , m_wakeCount(0)
    , m_thread(current_thread_id())
    , m_currentMode(0)
{
    Registry& all = registry();
    std::lock_guard<std::mutex> guard(all.mutex);
    // Registered so that clock changes wake this loop's waits.
    all.runLoops.insert(this);
}

NSRunLoop::~NSRunLoop()
{
    {
        Registry& all = registry();
        std::lock_guard<std::mutex> guard(all.mutex);
        // Unregistered first, so a clock change cannot wake a loop that is going away.
        all.runLoops.erase(this);
    }
    std::vector<_Entry> entries;
    std::deque<_Call> calls;
    {
        std::lock_guard<std::mutex> guard(m_mutex);
        // Queued calls are dropped without being made. Each timer is unlinked from this loop, so a
        // later invalidate does not reach it, and then gets its entry's retain back.
        entries.swap(m_entries);
        calls.swap(m_calls);
    }
    for (const _Entry& entry : entries) {
        {
            std::lock_guard<std::mutex> guard(entry.timer->m_mutex);
            std::vector<NSRunLoop*>& loops = entry.timer->m_runLoops;
            loops.erase(std::remove(loops.begin(), loops.end(), this), loops.end());
        }
        entry.timer->release();
    }
}

NSRunLoop* NSRunLoop::currentRunLoop()
{
    // The main thread always gets the main loop, never a thread_local one.
    if (NSThread::isMainThread()) {
        return mainRunLoop();
    }
    if (!t_runLoop) {
        t_runLoop.reset(new NSRunLoop);
    }
    return t_runLoop.get();
}

NSRunLoop* NSRunLoop::mainRunLoop()
{
    // Lives as long as the process; it belongs to the initial thread whoever
    // asks for it first.
    static NSRunLoop* mainLoop = []() {
        NSRunLoop* runLoop = new NSRunLoop;
        // The constructor recorded the asking thread; this gives ownership to the initial thread
        // even if another thread asked first.
        runLoop->m_thread = static_cast<long>(getpid());
        return runLoop;
    }();
    return mainLoop;
}

void NSRunLoop::checkThread(const char* operation) const
{
    // Prints and aborts instead of calling fail.
    if (current_thread_id() != m_thread) {
        fprintf(stderr, "NSRunLoop::%s: called on a thread that does not own the run loop.\n",
                operation);
        fflush(stderr);
        abort();
    }
}

void NSRunLoop::addTimer(NSTimer* timer, NSRunLoopMode mode)
{
    if (!timer || !mode) {
        fail("NSRunLoop::addTimer: a timer and a mode are required.");
    }
    checkThread("addTimer");
    {
        std::lock_guard<std::mutex> guard(timer->m_mutex);
        // An invalidated timer is neither scheduled nor retained.
        if (!timer->m_valid) {
            return;
        }
        // The loop appears once in the timer's list even when the timer is added in several modes,
        // but each call adds its own entry.
        if (std::find(timer->m_runLoops.begin(), timer->m_runLoops.end(), this) ==
            timer->m_runLoops.end()) {
            timer->m_runLoops.push_back(this);
        }
    }
    // One retain per entry, given back by whoever removes the entry.
    timer->retain();
    std::lock_guard<std::mutex> guard(m_mutex);
    // order breaks ties between equal fire dates: the entry added first fires first.
    m_entries.push_back(_Entry{timer, mode, m_nextOrder++});
    // Bumping the count makes a waiting runMode recompute its wake date.
    ++m_wakeCount;
    m_condition.notify_all();
}

void NSRunLoop::removeTimer(NSTimer* timer, std::vector<NSTimer*>* released)
{
    std::lock_guard<std::mutex> guard(m_mutex);
    for (std::size_t i = 0; i < m_entries.size();) {
        if (m_entries[i].timer == timer) {
            // Not released here; the caller releases once this loop's mutex is dropped.
            released->push_back(timer);
            m_entries.erase(m_entries.begin() + static_cast<std::ptrdiff_t>(i));
        } else {
            ++i;
        }
    }
}

void NSRunLoop::performBlock(std::function<void()> block, NSRunLoopMode mode)
{
    if (!block || !mode) {
        fail("NSRunLoop::performBlock: a block and a mode are required.");
    }
    std::lock_guard<std::mutex> guard(m_mutex);
    m_calls.push_back(_Call{std::move(block), mode});
    ++m_wakeCount;
    m_condition.notify_all();
}

void NSRunLoop::wake()
{
    std::lock_guard<std::mutex> guard(m_mutex);
    // A counter rather than a flag, so a waiter compares it with the value it saw before waiting
    // and cannot lose a wake-up.
    ++m_wakeCount;
    m_condition.notify_all();
}

bool NSRunLoop::takeDueTimer(NSRunLoopMode mode, const std::vector<NSTimer*>* fired,
                             NSTimer** timer)
{
    // Called with m_mutex held.
    const NSTimeInterval now = RunLoopClock::now();
    const _Entry* best = 0;
    NSTimeInterval bestDate = 0;
    for (const _Entry& entry : m_entries) {
        if (!mode_matches(entry.mode, mode)) {
            continue;
        }
        // Timers already fired in this runUntilIdle pass are skipped, so each fires at most once
        // even when its next date is already due.
        if (fired && std::find(fired->begin(), fired->end(), entry.timer) != fired->end()) {
            continue;
        }
        NSTimeInterval date;
        {
            std::lock_guard<std::mutex> guard(entry.timer->m_mutex);
            if (!entry.timer->m_valid) {
                continue;
            }
            date = entry.timer->m_fireDate;
        }
        // A date equal to now counts as due.
        if (date > now) {
            continue;
        }
        // Earliest due date wins. Example: A is due at 5 and was added first, B is due at 4; B is
        // taken, and of two timers due at 4 the one added first is taken.
        if (!best || date < bestDate || (date == bestDate && entry.order < best->order)) {
            best = &entry;
            bestDate = date;
        }
    }
    if (!best) {
        return false;
    }
    *timer = best->timer;
    return true;
}

bool NSRunLoop::nextTimerDate(NSRunLoopMode mode, NSTimeInterval* date) const
{
    // Called with m_mutex held.
    bool found = false;
    for (const _Entry& entry : m_entries) {
        if (!mode_matches(entry.mode, mode)) {
            continue;
        }
        std::lock_guard<std::mutex> guard(entry.timer->m_mutex);
        // Invalid timers are ignored; the result is the earliest date of the valid ones.
        if (entry.timer->m_valid && (!found || entry.timer->m_fireDate < *date)) {
            *date = entry.timer->m_fireDate;
            found = true;
        }
    }
    return found;
}

bool NSRunLoop::runOne(NSRunLoopMode mode, std::vector<NSTimer*>* fired)
{
    std::unique_lock<std::mutex> guard(m_mutex);
    // Queued calls come before timers, oldest first, and only the first one whose mode matches is
    // taken.
    for (auto call = m_calls.begin(); call != m_calls.end(); ++call) {
        if (mode_matches(call->mode, mode)) {
            // The block is moved out and erased before unlocking, so it may queue more calls or
            // run the loop again.
            std::function<void()> block = std::move(call->block);
            m_calls.erase(call);
            guard.unlock();
            block();
            return true;
        }
    }
    NSTimer* timer = 0;
    if (!takeDueTimer(mode, fired, &timer)) {
        return false;
    }
    id target;
    SEL selector;
    bool repeats;
    {
        std::lock_guard<std::mutex> timerGuard(timer->m_mutex);
        const NSTimeInterval now = RunLoopClock::now();
        repeats = timer->m_repeats;
        if (repeats) {
            // Periods missed while the loop was busy are skipped, not made up.
            const double missed = std::floor((now - timer->m_fireDate) / timer->m_interval);
            timer->m_fireDate += timer->m_interval * (std::max(0.0, missed) + 1);
        } else {
            // An infinite date keeps the one-shot timer from being due again until Firing
            // invalidates it.
            timer->m_fireDate = std::numeric_limits<double>::infinity();
        }
        target = timer->m_target;
        selector = timer->m_selector;
    }
    // Declared before Retained, so at return the target is released first; the one-shot timer is
    // then invalidated and the timer released.
    const Firing firing(timer, repeats);
    const Retained retained(target);
    // Must be unlocked before the guards' destructors run, since invalidate takes this loop's
    // mutex.
    guard.unlock();
    if (fired) {
        fired->push_back(timer);
    }
    selector(target, timer);
    return true;
}

bool NSRunLoop::runMode(NSRunLoopMode mode, NSDate limitDate)
{
    if (!mode) {
        fail("NSRunLoop::runMode: a mode is required.");
    }
    checkThread("runMode");
    ModeScope scope(this, mode);
    for (;;) {
        // Each unit of work ends the call; a past limit date still allows one unit first.
        if (runOne(mode, 0)) {
            return true;
        }
        std::unique_lock<std::mutex> guard(m_mutex);
        const NSTimeInterval now = RunLoopClock::now();
        // The limit is checked only after an attempt found nothing to do.
        if (now >= limitDate.time) {
            return false;
        }
        bool pending = false;
        // Work queued, or a timer that became due, between runOne dropping the lock and this check
        // makes the loop go round again instead of waiting.
        for (const _Call& call : m_calls) {
            pending = pending || mode_matches(call.mode, mode);
        }
        NSTimeInterval wakeDate = limitDate.time;
        NSTimeInterval timerDate;
        if (nextTimerDate(mode, &timerDate)) {
            pending = pending || timerDate <= now;
            wakeDate = std::min(wakeDate, timerDate);
        }
        if (pending) {
            continue;
        }
        // Snapshot taken under the lock; performBlock, addTimer and clock changes bump the count
        // and end the wait.
        const std::uint64_t seen = m_wakeCount;
        auto woken = [this, seen]() { return m_wakeCount != seen; };
        // On a manual clock a real-time timeout means nothing, so only a wake ends the wait; an
        // infinite date also has no timeout.
        if (RunLoopClock::isManual() || std::isinf(wakeDate)) {
            m_condition.wait(guard, woken);
        } else {
            // Waits until the earlier of the limit and the next timer date.
            const auto delay = std::chrono::duration<double>(wakeDate - now);
            m_condition.wait_for(guard, delay, woken);
        }
    }
}

void NSRunLoop::runUntilDate(NSDate limitDate)
{
    // runMode returns after each unit of work, so it is called again until the date passes.
    while (RunLoopClock::now() < limitDate.time) {
        runMode(NSDefaultRunLoopMode, limitDate);
    }
}

NSRunLoopMode NSRunLoop::currentMode() const
{
    return m_currentMode;
}

unsigned NSRunLoop::runUntilIdle(NSRunLoopMode mode)
{
    if (!mode) {
        fail("NSRunLoop::runUntilIdle: a mode is required.");
    }
    checkThread("runUntilIdle");
    ModeScope scope(this, mode);
    // Shared across the whole pass so that no timer fires twice in it.
    std::vector<NSTimer*> fired;
    unsigned count = 0;
    while (runOne(mode, &fired)) {
        ++count;
    }
    return count;
}

unsigned NSRunLoop::runFor(NSTimeInterval seconds, NSRunLoopMode mode)
{
    checkThread("runFor");
    // A negative span is treated as 0.
    const NSTimeInterval end = RunLoopClock::now() + std::max(0.0, seconds);
    unsigned count = 0;
    // On the system clock runMode is repeated until the span ends; a final idle pass then makes
    // whatever is due exactly at the end.
    if (!RunLoopClock::isManual()) {
        while (RunLoopClock::now() < end) {
            if (runMode(mode, NSDate{end})) {
                ++count;
            }
        }
        return count + runUntilIdle(mode);
    }
    // Example: a timer repeating every 1 s first due at 1, runFor(3) from 0 on a manual clock: the
    // clock jumps to 1, 2 and 3 and fires at each; the next date, 4, is past the end, so the count
    // is 3.
    for (;;) {
        count += runUntilIdle(mode);
        NSTimeInterval next = 0;
        bool found;
        {
            std::lock_guard<std::mutex> guard(m_mutex);
            found = nextTimerDate(mode, &next);
        }
        if (!found || next > end) {
            break;
        }
        RunLoopClock::setTime(next);
    }
    // The clock reaches the end even when no timer lay within the span.
    RunLoopClock::setTime(end);
    return count + runUntilIdle(mode);
}

unsigned NSRunLoop::getTimerCount(NSRunLoopMode mode) const
{
    std::lock_guard<std::mutex> guard(m_mutex);
    unsigned count = 0;
    for (const _Entry& entry : m_entries) {
        // Counts entries, so a timer added twice counts twice, and common-mode entries count for
        // any mode asked about.
        if (mode_matches(entry.mode, mode)) {
            ++count;
        }
    }
    return count;
}

NSRunLoop::ModeScope::ModeScope(NSRunLoop* runLoop, NSRunLoopMode mode)
    : m_runLoop(runLoop)
    , m_previous(runLoop->m_currentMode)
{
    // The previous mode is restored by the destructor, so nested runs report the right mode again
    // once the inner run ends.
    m_runLoop->m_currentMode = mode;
}

NSRunLoop::ModeScope::~ModeScope()
{
    m_runLoop->m_currentMode = m_previous;
}
