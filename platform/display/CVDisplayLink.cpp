/*
 * Runs each display link as a thread of its own that calls the output callback either on a steady
 * refresh clock or, in stepped mode, once for each step DisplayLinkTesting grants. A link handle
 * and its thread share one LinkState through shared_ptr, so the state outlives a handle freed
 * while its thread is still finishing. A process-wide Global, never destroyed, holds the set of
 * running states, the stepped flag, one injected failure and the refresh rate. Start adds a state
 * to that set and the thread removes it on exit. Testing calls wake threads by notifying each
 * state's condition variable under its mutex.
 */
#include "display/CVDisplayLink.h"

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <set>
#include <thread>
#include <utility>
#include <vector>

namespace {

// mutex guards every field; condition wakes the thread (stop, steps, mode change) and wakes
// waiters on completed or running.
struct LinkState {
    std::mutex mutex;
    std::condition_variable condition;
    CVDisplayLinkOutputCallback callback = 0;
    void* context = 0;
    CGDirectDisplayID display = 0;
    // running stays true from Start until the thread has left its loop; stopRequested marks a stop
    // still in progress. A link counts as running only when running is set and stopRequested is
    // not.
    bool running = false;
    bool stopRequested = false;
    // Steps granted by DisplayLinkTesting::step and not yet taken.
    unsigned pendingSteps = 0;
    // Callbacks that have returned, counted across every start; step waits on it.
    unsigned long long completed = 0;
    std::thread thread;
};

struct Global {
    std::mutex mutex;
    std::set<std::shared_ptr<LinkState>> running;
    // Atomic so a link thread's wait predicates can read it while holding only its own state
    // mutex.
    std::atomic<bool> stepped{false};
    // Only one call kind can fail at a time; DISPLAY_LINK_CALL_NONE matches none of the real
    // calls.
    DisplayLinkCall failingCall = DISPLAY_LINK_CALL_NONE;
    CVReturn failingStatus = kCVReturnSuccess;
    double refreshRate = 60.0;
};

Global& global()
{
    static Global* instance = new Global;
    return *instance;
}

bool injected_failure(DisplayLinkCall call, CVReturn* status)
{
    Global& g = global();
    std::lock_guard<std::mutex> guard(g.mutex);
    if (g.failingCall != call) {
        return false;
    }
    *status = g.failingStatus;
    return true;
}

double refresh_period()
{
    Global& g = global();
    std::lock_guard<std::mutex> guard(g.mutex);
    return 1.0 / g.refreshRate;
}

}

struct __CVDisplayLink {
    // The thread holds its own copy of this pointer, which keeps the state alive after the handle
    // is deleted.
    std::shared_ptr<LinkState> state = std::make_shared<LinkState>();
    std::atomic<int> retainCount{1};
};

namespace {

// Holds the state mutex except while the callback runs. Each pass waits for a tick (a clock
// deadline or a granted step), copies the callback, calls it unlocked, then counts it as
// completed.
void link_thread(std::shared_ptr<LinkState> state, CVDisplayLinkRef link)
{
    using Clock = std::chrono::steady_clock;
    const auto start = Clock::now();
    long long frame = 0;
    // At 60 Hz the period is about 16.67 ms; it is read again each time a clock tick fires.
    auto period = std::chrono::duration<double>(refresh_period());
    auto next = start + std::chrono::duration_cast<Clock::duration>(period);
    std::unique_lock<std::mutex> guard(state->mutex);
    for (;;) {
        if (global().stepped.load()) {
            state->condition.wait(guard, [&state]() {
                return state->stopRequested || state->pendingSteps > 0 || !global().stepped.load();
            });
            if (state->stopRequested) {
                break;
            }
            // Woken because stepped mode ended: the clock restarts from now, so the first
            // unstepped callback comes at once.
            if (0 == state->pendingSteps) {
                next = Clock::now();
                continue;
            }
            --state->pendingSteps;
        } else {
            state->condition.wait_until(guard, next, [&state]() {
                return state->stopRequested || global().stepped.load();
            });
            if (state->stopRequested) {
                break;
            }
            if (global().stepped.load()) {
                continue;
            }
            const auto now = Clock::now();
            // Woke early or spuriously before the deadline.
            if (now < next) {
                continue;
            }
            // A late thread skips the refreshes it missed.
            period = std::chrono::duration<double>(refresh_period());
            // At 60 Hz, with next at 100 ms and the thread waking at 140 ms, next moves to 116.7,
            // 133.3 and then 150 ms: one callback now and the following one at 150 ms.
            while (next <= now) {
                next += std::chrono::duration_cast<Clock::duration>(period);
            }
        }
        // Copied under the lock, so CVDisplayLinkSetOutputCallback during a call affects only
        // later calls.
        CVDisplayLinkOutputCallback callback = state->callback;
        void* context = state->context;
        // Unlocked so the callback, and other threads, can call Stop, Start or IsRunning without
        // deadlock.
        guard.unlock();
        CVTimeStamp stamp = {};
        // videoTime counts the callbacks of this thread from 0. Both time pointers refer to the
        // same stamp, and its other fields stay zero.
        stamp.videoTime = frame++;
        stamp.hostTime = static_cast<std::uint64_t>(
            std::chrono::duration_cast<std::chrono::nanoseconds>(Clock::now().time_since_epoch())
                .count());
        stamp.rateScalar = 1.0;
        CVOptionFlags flagsOut = 0;
        callback(link, &stamp, &stamp, 0, &flagsOut, context);
        guard.lock();
        // Counted only after the callback returns, so step() waits for the return itself.
        ++state->completed;
        state->condition.notify_all();
    }
    // The thread is still joinable after it leaves; the next Start or Stop joins it.
    state->running = false;
    state->condition.notify_all();
    guard.unlock();
    Global& g = global();
    std::lock_guard<std::mutex> globalGuard(g.mutex);
    g.running.erase(state);
}

}

CVReturn CVDisplayLinkCreateWithActiveCGDisplays(CVDisplayLinkRef* displayLinkOut)
{
    if (!displayLinkOut) {
        return kCVReturnInvalidArgument;
    }
    CVReturn status;
    // The output is set to null on an injected failure.
    if (injected_failure(DISPLAY_LINK_CALL_CREATE, &status)) {
        *displayLinkOut = 0;
        return status;
    }
    *displayLinkOut = new __CVDisplayLink;
    (*displayLinkOut)->state->display = CGMainDisplayID();
    return kCVReturnSuccess;
}

CVReturn CVDisplayLinkSetOutputCallback(CVDisplayLinkRef displayLink,
                                        CVDisplayLinkOutputCallback callback, void* userInfo)
{
    if (!displayLink) {
        return kCVReturnInvalidArgument;
    }
    CVReturn status;
    // A null callback is accepted here, but Start then refuses it.
    if (injected_failure(DISPLAY_LINK_CALL_SET_OUTPUT_CALLBACK, &status)) {
        return status;
    }
    std::lock_guard<std::mutex> guard(displayLink->state->mutex);
    displayLink->state->callback = callback;
    displayLink->state->context = userInfo;
    return kCVReturnSuccess;
}

CVReturn CVDisplayLinkSetCurrentCGDisplay(CVDisplayLinkRef displayLink,
                                          CGDirectDisplayID displayId)
{
    if (!displayLink) {
        return kCVReturnInvalidArgument;
    }
    CVReturn status;
    if (injected_failure(DISPLAY_LINK_CALL_SET_CURRENT_DISPLAY, &status)) {
        return status;
    }
    // The injected failure is checked before the display id.
    if (displayId != CGMainDisplayID()) {
        return kCVReturnInvalidDisplay;
    }
    std::lock_guard<std::mutex> guard(displayLink->state->mutex);
    displayLink->state->display = displayId;
    return kCVReturnSuccess;
}

CVReturn CVDisplayLinkStart(CVDisplayLinkRef displayLink)
{
    if (!displayLink) {
        return kCVReturnInvalidArgument;
    }
    CVReturn status;
    if (injected_failure(DISPLAY_LINK_CALL_START, &status)) {
        return status;
    }
    std::shared_ptr<LinkState> state = displayLink->state;
    std::unique_lock<std::mutex> guard(state->mutex);
    if (!state->callback) {
        return kCVReturnDisplayLinkCallbacksNotSet;
    }
    // An active link returns success without a second thread. During a stop requested from the
    // link's own callback it returns kCVReturnDisplayLinkAlreadyRunning, because that thread
    // cannot join itself.
    if (state->running) {
        if (!state->stopRequested) {
            return kCVReturnSuccess;
        }
        if (std::this_thread::get_id() == state->thread.get_id()) {
            return kCVReturnDisplayLinkAlreadyRunning;
        }
    }
    // Even a finished thread must be joined before the member is assigned: assigning to a joinable
    // std::thread calls std::terminate.
    if (state->thread.joinable()) {
        // Unlocked while joining because the old thread needs the mutex to leave its loop.
        guard.unlock();
        state->thread.join();
        guard.lock();
    }
    state->running = true;
    state->stopRequested = false;
    state->pendingSteps = 0;
    {
        Global& g = global();
        std::lock_guard<std::mutex> globalGuard(g.mutex);
        // Added before the thread starts, so step() and setStepped() reach the link at once.
        g.running.insert(state);
    }
    state->thread = std::thread(link_thread, state, displayLink);
    return kCVReturnSuccess;
}

CVReturn CVDisplayLinkStop(CVDisplayLinkRef displayLink)
{
    if (!displayLink) {
        return kCVReturnInvalidArgument;
    }
    std::shared_ptr<LinkState> state = displayLink->state;
    std::unique_lock<std::mutex> guard(state->mutex);
    // Set even when the link is idle; the next Start clears it.
    state->stopRequested = true;
    state->condition.notify_all();
    if (std::this_thread::get_id() == state->thread.get_id()) {
        // Stopped from its own callback: the thread ends when it returns.
        return kCVReturnSuccess;
    }
    guard.unlock();
    if (state->thread.joinable()) {
        state->thread.join();
    }
    return kCVReturnSuccess;
}

bool CVDisplayLinkIsRunning(CVDisplayLinkRef displayLink)
{
    if (!displayLink) {
        return false;
    }
    std::lock_guard<std::mutex> guard(displayLink->state->mutex);
    return displayLink->state->running && !displayLink->state->stopRequested;
}

CVDisplayLinkRef CVDisplayLinkRetain(CVDisplayLinkRef displayLink)
{
    if (displayLink) {
        displayLink->retainCount.fetch_add(1);
    }
    return displayLink;
}

void CVDisplayLinkRelease(CVDisplayLinkRef displayLink)
{
    // fetch_sub returns the previous count, so only the release that takes it from 1 to 0 frees
    // the link.
    if (!displayLink || 1 != displayLink->retainCount.fetch_sub(1)) {
        return;
    }
    CVDisplayLinkStop(displayLink);
    std::shared_ptr<LinkState> state = displayLink->state;
    if (state->thread.joinable()) {
        // Only the link's own thread gets here with the thread still joinable
        // (released from its callback): let it finish on its own.
        state->thread.detach();
    }
    // The state survives through the thread's own shared_ptr if that thread is still finishing.
    delete displayLink;
}

void DisplayLinkTesting::setStepped(bool stepped)
{
    Global& g = global();
    std::set<std::shared_ptr<LinkState>> running;
    {
        std::lock_guard<std::mutex> guard(g.mutex);
        // Stored under g.mutex, then each state is notified under its own mutex, so a thread
        // between its predicate check and its wait cannot miss the change.
        g.stepped.store(stepped);
        running = g.running;
    }
    for (const std::shared_ptr<LinkState>& state : running) {
        std::lock_guard<std::mutex> guard(state->mutex);
        state->condition.notify_all();
    }
}

bool DisplayLinkTesting::isStepped()
{
    return global().stepped.load();
}

// First grants the steps to every active link, then waits on each link in turn for its completed
// count to reach the target.
void DisplayLinkTesting::step(unsigned count)
{
    Global& g = global();
    std::set<std::shared_ptr<LinkState>> running;
    {
        std::lock_guard<std::mutex> guard(g.mutex);
        running = g.running;
    }
    std::vector<std::pair<std::shared_ptr<LinkState>, unsigned long long>> targets;
    for (const std::shared_ptr<LinkState>& state : running) {
        std::lock_guard<std::mutex> guard(state->mutex);
        if (state->running && !state->stopRequested) {
            // Steps asked for earlier and not yet taken count as well.
            state->pendingSteps += count;
            // With completed at 10, no pending steps and count 3, the target is 13.
            targets.emplace_back(state, state->completed + state->pendingSteps);
            state->condition.notify_all();
        }
    }
    for (auto& target : targets) {
        LinkState& state = *target.first;
        std::unique_lock<std::mutex> guard(state.mutex);
        state.condition.wait(guard, [&state, &target]() {
            return state.completed >= target.second || !state.running || state.stopRequested;
        });
    }
}

void DisplayLinkTesting::setFailure(DisplayLinkCall call, CVReturn status)
{
    Global& g = global();
    std::lock_guard<std::mutex> guard(g.mutex);
    g.failingCall = call;
    g.failingStatus = status;
}

void DisplayLinkTesting::setRefreshRate(double hertz)
{
    Global& g = global();
    std::lock_guard<std::mutex> guard(g.mutex);
    // A zero or negative rate falls back to 60 Hz; running threads pick it up at their next clock
    // tick.
    g.refreshRate = hertz > 0 ? hertz : 60.0;
}

unsigned DisplayLinkTesting::getRunningCount()
{
    Global& g = global();
    std::lock_guard<std::mutex> guard(g.mutex);
    return static_cast<unsigned>(g.running.size());
}
