// Parameter listeners of the host API over our run loops, and calls on
// instances that have been closed.
#include "tinyunit.h"

#include "au/AudioUnitUtilities.h"
#include "cf/CFRunLoop.h"
#include "runloop/NSRunLoop.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <functional>
#include <ostream>
#include <stdexcept>
#include <thread>
#include <vector>

using platformtest::TinyHost;
using platformtest::TINY_PROPERTY;

namespace {

// Switches RunLoopClock to manual for the object's lifetime and back on destruction. Tests hold
// one as a const local declared before their Scene, so the clock stays manual until that Scene is
// destroyed.
class ManualClock {
public:
    ManualClock() { RunLoopClock::setManual(true); }
    ~ManualClock() { RunLoopClock::setManual(false); }
};

// One notification as a registration heard it: which of the scene's objects,
// which parameter, the value, and whether it came on the main thread.
struct Heard {
    // Index into the scene's m_objects, recovered in Scene::record from the object pointer the
    // registration was made with.
    int object;
    AudioUnitParameterID id;
    float value;
    bool onMainThread;

    // Compares every field exactly, the float value included, so an expected list must name the
    // exact value a callback received; EXPECT_EQ on vectors of Heard relies on it.
    bool operator==(const Heard& other) const
    {
        return object == other.object && id == other.id && value == other.value && onMainThread == other.onMainThread;
    }
};

// Lets gtest print a Heard in failure messages; the thread is printed only when it was not the
// main one.
std::ostream& operator<<(std::ostream& out, const Heard& heard)
{
    return out << "{object " << heard.object << ", parameter " << heard.id << ", " << heard.value
               << (heard.onMainThread ? "" : ", off the main thread") << "}";
}

// An open instance and a listener on the main run loop (default mode, 0.1 s)
// with object A registered for parameter 0. The clock is manual.
class Scene {
public:
    // Indices into m_objects; each gives a distinct address to register with, so one listener can
    // hold several registrations for the same parameter.
    enum { A = 0, B = 1, C = 2 };

    Scene()
    {
        // Drains whatever earlier tests left queued on the main loop in any common mode, so that
        // heard starts empty and only this scene's changes reach it.
        main()->runUntilIdle(NSRunLoopCommonModes);
        listener = makeListener();
        add(listener, A, 0);
    }

    ~Scene()
    {
        // Disposes only the listeners still in m_listeners; dispose already removed the ones
        // disposed by hand, so none is disposed twice. The loop is then drained again before the
        // Scene, which is the callback's refCon, goes away.
        for (AUParameterListenerRef made : m_listeners) {
            AUListenerDispose(made);
        }
        main()->runUntilIdle(NSRunLoopCommonModes);
    }

    static NSRunLoop* main() { return NSRunLoop::mainRunLoop(); }

    AUParameterListenerRef makeListener()
    {
        // Every listener reports to record with this scene as refCon, on the main run loop in its
        // default mode, with the 0.1 s interval the cases below measure against; each is kept in
        // m_listeners for the destructor.
        AUParameterListenerRef made = nullptr;
        EXPECT_EQ(noErr,
                  AUListenerCreate(&Scene::record, this, CFRunLoopGetMain(), kCFRunLoopDefaultMode, 0.1f, &made));
        m_listeners.push_back(made);
        return made;
    }

    OSStatus dispose(AUParameterListenerRef made)
    {
        const OSStatus result = AUListenerDispose(made);
        EXPECT_EQ(noErr, result);
        // made must be a listener this scene created and has not yet disposed, since the erase
        // takes the position that find returns.
        m_listeners.erase(std::find(m_listeners.begin(), m_listeners.end(), made));
        return result;
    }

    AudioUnitParameter parameter(AudioUnitParameterID id) const
    {
        // Every parameter the scene uses is in the global scope, element 0, of the scene's own
        // instance.
        return AudioUnitParameter{instance.unit(), id, kAudioUnitScope_Global, 0};
    }

    void add(AUParameterListenerRef to, int object, AudioUnitParameterID id)
    {
        const AudioUnitParameter address = parameter(id);
        // The registration's object pointer is the address of m_objects[object], which record
        // turns back into the index.
        EXPECT_EQ(noErr, AUListenerAddParameter(to, &m_objects[object], &address));
    }

    void set(AudioUnitParameterID id, float value, AUParameterListenerRef sender = nullptr, int sendingObject = -1)
    {
        const AudioUnitParameter address = parameter(id);
        // A negative sendingObject stands for no object. With a sender but no object, all of that
        // sender's registrations are skipped, as the case that sets 8 below shows.
        EXPECT_EQ(noErr, AUParameterSet(sender, sendingObject < 0 ? nullptr : &m_objects[sendingObject], &address,
                                        value, 0));
    }

    // turn runs the main loop until nothing is left to do in mode. pass runs it for the given
    // seconds, and under the manual clock those seconds are what the listener's interval is
    // measured by.
    void turn(NSRunLoopMode mode = NSDefaultRunLoopMode) { main()->runUntilIdle(mode); }
    void pass(NSTimeInterval seconds, NSRunLoopMode mode = NSDefaultRunLoopMode) { main()->runFor(seconds, mode); }

    TinyHost instance;
    AUParameterListenerRef listener;
    // Every notification in order of delivery, appended by record.
    std::vector<Heard> heard;
    // The notifications, counted from 1, after which the callback throws, as
    // a host's own code may.
    std::vector<size_t> throwAfter;

private:
    // Static because the API takes a plain function, with refCon carrying the scene. The
    // notification is recorded before any throw, so a throwing callback still shows in heard.
    static void record(void* refCon, void* object, const AudioUnitParameter* parameter, AudioUnitParameterValue value)
    {
        Scene* scene = static_cast<Scene*>(refCon);
        // Pointer difference from the start of m_objects: an object of &m_objects[2] gives index
        // 2, Scene::C.
        const int index = static_cast<int>(static_cast<char*>(object) - scene->m_objects);
        scene->heard.push_back(Heard{index, parameter->mParameterID, value, NSThread::isMainThread()});
        // Compared against the count after the push, so throwAfter {1, 3, 4} throws on the first,
        // third and fourth notifications and returns normally on the second.
        if (std::count(scene->throwAfter.begin(), scene->throwAfter.end(), scene->heard.size())) {
            throw std::runtime_error("the host's callback failed");
        }
    }

    // Only the addresses of these bytes are used, never their contents.
    char m_objects[3] = {};
    std::vector<AUParameterListenerRef> m_listeners;
};

TEST(ParameterListenerTest, DeliveryFollowsTheListenersLoopModeAndInterval)
{
    // Each case runs on a fresh Scene and lists every notification it expects, in order of
    // delivery.
    const ManualClock clock;
    const struct {
        const char* name;
        std::function<void(Scene&)> act;
        std::vector<Heard> expected;
    } cases[] = {
        {"a burst before the next turn is told once, with its last value",
         [](Scene& s) {
             s.set(0, 1);
             s.set(0, 2);
             // Three sets before any turn coalesce, and only the last value, 3, is told.
             s.set(0, 3);
             EXPECT_TRUE(s.heard.empty()) << "nothing before the loop turns";
             s.turn();
         },
         {{Scene::A, 0, 3, true}}},
        {"after a notification, changes within the interval are told once at its end",
         [](Scene& s) {
             s.set(0, 1);
             s.turn();
             s.set(0, 2);
             s.set(0, 3);
             s.turn();
             // The first notification started the interval, so the later changes wait. 0.09 s is
             // short of it; 0.02 s more makes 0.11 s, after which the latest value, 3, is told
             // once.
             s.pass(0.09);
             EXPECT_EQ(1u, s.heard.size()) << "the interval has not passed";
             s.pass(0.02);
         },
         {{Scene::A, 0, 1, true}, {Scene::A, 0, 3, true}}},
        {"the value told is the one the instance holds",
         [](Scene& s) {
             // The expected value is TINY_MAX_VALUE, not 42, because what is told is the value the
             // instance holds after the set.
             s.set(0, 42);
             s.turn();
         },
         {{Scene::A, 0, platformtest::TINY_MAX_VALUE, true}}},
        {"another parameter's change is not told",
         [](Scene& s) {
             // Only parameter 0 is registered, so a change of parameter 1 is never told, even
             // after a full second.
             s.set(1, 5);
             s.pass(1);
         },
         {}},
        {"a change during event tracking or a modal panel waits for the default mode",
         [](Scene& s) {
             s.set(0, 4);
             // Neither mode runs the queued notification, as the listener was made for the default
             // mode; the turn in that mode then tells 4.
             s.turn(NSEventTrackingRunLoopMode);
             s.turn(NSModalPanelRunLoopMode);
             EXPECT_TRUE(s.heard.empty());
             s.turn();
             // This change falls within the interval begun by 4, so it waits on the timer, and a
             // second in either of the other modes does not fire it.
             s.set(0, 5);
             s.pass(1, NSEventTrackingRunLoopMode);
             s.pass(1, NSModalPanelRunLoopMode);
             EXPECT_EQ(1u, s.heard.size()) << "the interval's timer fires in the default mode only";
             s.turn();
         },
         {{Scene::A, 0, 4, true}, {Scene::A, 0, 5, true}}},
        {"a change from another thread is told on the listener's thread",
         [](Scene& s) {
             // The thread is joined before the turn, so the main loop delivers the notification
             // with onMainThread true.
             std::thread([&s]() { s.set(0, 6); }).join();
             s.turn();
         },
         {{Scene::A, 0, 6, true}}},
        {"the sender's registration is skipped: with its object, or all of them when none is named",
         [](Scene& s) {
             // The first listener now holds A and B for parameter 0, and a second listener holds
             // C.
             s.add(s.listener, Scene::B, 0);
             s.add(s.makeListener(), Scene::C, 0);
             // Sent by the first listener as A, only A is skipped, so B and C hear 7. The pass
             // lets both listeners' intervals end before the next change.
             s.set(0, 7, s.listener, Scene::A);
             s.turn();
             s.pass(1);
             // With no object named, both of the sender's registrations, A and B, are skipped, and
             // only C hears 8.
             s.set(0, 8, s.listener);
             s.turn();
         },
         {{Scene::B, 0, 7, true}, {Scene::C, 0, 7, true}, {Scene::C, 0, 8, true}}},
        {"a registration made twice is told once",
         [](Scene& s) {
             // A was already registered in the constructor; registering it again adds no second
             // notification.
             s.add(s.listener, Scene::A, 0);
             s.set(0, 3);
             s.turn();
         },
         {{Scene::A, 0, 3, true}}},
        {"a disposed listener is not called, not even for a queued notification",
         [](Scene& s) {
             s.set(0, 9);
             // Disposed before the loop turns, so the notification queued by the set never reaches
             // record.
             s.dispose(s.listener);
             s.pass(1);
         },
         {}},
        {"a disposed listener is not reached by later changes, while a queued notification keeps it alive",
         [](Scene& s) {
             s.set(0, 9);
             s.dispose(s.listener);
             // After disposal the listener hears nothing, neither the queued 9 nor the later 10.
             s.set(0, 10);
             s.pass(1);
         },
         {}},
        {"a disposed listener is not called when its interval's timer was set",
         [](Scene& s) {
             s.set(0, 1);
             s.turn();
             s.set(0, 2);
             s.turn();
             // 2 is waiting on the interval's timer when the listener is disposed, so only 1 is
             // heard.
             s.dispose(s.listener);
             s.pass(1);
         },
         {{Scene::A, 0, 1, true}}},
        {"a closed instance's registrations are dropped with what they had queued",
         [](Scene& s) {
             s.set(0, 1);
             // The close drops the notification queued for the instance's registration before the
             // loop runs.
             EXPECT_EQ(noErr, s.instance.close());
             s.pass(1);
         },
         {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Scene scene;
        // A failed ASSERT ends the whole test, so the cases after a failed open do not run.
        ASSERT_EQ(noErr, scene.instance.openStatus());
        c.act(scene);
        EXPECT_EQ(c.expected, scene.heard);
    }
}

TEST(ParameterListenerTest, CallsOnAClosedInstanceAnswerBadComponentInstance)
{
    const ManualClock clock;
    Scene scene;
    // The handle is kept so calls can still be made through it after the close.
    const AudioUnit closed = scene.instance.unit();
    ASSERT_EQ(noErr, scene.instance.close());
    // A new instance may take the closed one's place in the component manager.
    TinyHost next;
    // Each call below must fail on closed yet succeed on next, so a reused handle would show up as
    // a success on closed.
    ASSERT_EQ(noErr, next.openStatus());

    UInt32 word = 0;
    UInt32 size = sizeof word;
    AudioUnitParameterValue value = 0;
    AudioUnitRenderActionFlags flags = 0;
    AudioTimeStamp timeStamp = {};
    // One buffer of one channel, sizeof word bytes, backed by word.
    AudioBufferList list = {1, {{1, sizeof word, &word}}};
    // Written by GetComponentInstanceDescription; the test never reads it.
    ComponentDescription description;
    const AudioUnitParameter address = {closed, 0, kAudioUnitScope_Global, 0};
    const struct {
        const char* call;
        std::function<OSStatus(AudioUnit)> make;
    } calls[] = {
        {"AudioUnitInitialize", [](AudioUnit u) { return AudioUnitInitialize(u); }},
        {"AudioUnitUninitialize", [](AudioUnit u) { return AudioUnitUninitialize(u); }},
        {"AudioUnitReset", [](AudioUnit u) { return AudioUnitReset(u, kAudioUnitScope_Global, 0); }},
        {"AudioUnitGetPropertyInfo",
         [](AudioUnit u) { return AudioUnitGetPropertyInfo(u, TINY_PROPERTY, kAudioUnitScope_Global, 0, 0, 0); }},
        {"AudioUnitGetProperty",
         [&](AudioUnit u) { return AudioUnitGetProperty(u, TINY_PROPERTY, kAudioUnitScope_Global, 0, &word, &size); }},
        {"AudioUnitSetProperty",
         [&](AudioUnit u) {
             return AudioUnitSetProperty(u, TINY_PROPERTY, kAudioUnitScope_Global, 0, &word, sizeof word);
         }},
        {"AudioUnitGetParameter",
         [&](AudioUnit u) { return AudioUnitGetParameter(u, 0, kAudioUnitScope_Global, 0, &value); }},
        {"AudioUnitSetParameter",
         [](AudioUnit u) { return AudioUnitSetParameter(u, 0, kAudioUnitScope_Global, 0, 1.0f, 0); }},
        {"AudioUnitScheduleParameters", [](AudioUnit u) { return AudioUnitScheduleParameters(u, 0, 0); }},
        {"AudioUnitRender", [&](AudioUnit u) { return AudioUnitRender(u, &flags, &timeStamp, 0, 1, &list); }},
        {"GetComponentVersion", [](AudioUnit u) { return static_cast<OSStatus>(GetComponentVersion(u)); }},
        {"GetComponentInstanceDescription",
         [&](AudioUnit u) { return GetComponentInstanceDescription(u, &description); }},
        {"AUParameterSet",
         [](AudioUnit u) {
             const AudioUnitParameter p = {u, 0, kAudioUnitScope_Global, 0};
             // Sent with no listener and no object, so no registration is skipped.
             return AUParameterSet(0, 0, &p, 1.0f, 0);
         }},
        {"AUListenerAddParameter",
         [&scene](AudioUnit u) {
             const AudioUnitParameter p = {u, 0, kAudioUnitScope_Global, 0};
             // Only the status is checked; a registration made on next stays with the scene's
             // listener until the scene disposes it.
             return AUListenerAddParameter(scene.listener, &scene, &p);
         }},
    };
    for (const auto& c : calls) {
        // Each call is made on closed first and then on next; a success on next shows that the
        // failure on closed does not come from the call's arguments.
        EXPECT_EQ(badComponentInstance, c.make(closed)) << c.call;
        EXPECT_EQ(noErr, c.make(next.unit())) << c.call << " on the instance opened after";
    }
    EXPECT_EQ(nullptr, GetComponentInstanceStorage(closed));
    EXPECT_EQ(badComponentInstance, CloseComponent(closed)) << "closing twice";
    // address names the closed instance, so this set is refused.
    EXPECT_EQ(badComponentInstance, AUParameterSet(0, 0, &address, 1.0f, 0));
    // A full second on the loop brings no notification, either from the close or from the refused
    // sets.
    scene.pass(1);
    EXPECT_TRUE(scene.heard.empty());
}

TEST(ParameterListenerTest, RefusesMissingArguments)
{
    // Starts as a non-null value, its own address, so the next check shows that a failed create
    // writes nullptr.
    AUParameterListenerRef listener = reinterpret_cast<AUParameterListenerRef>(&listener);
    auto proc = [](void*, void*, const AudioUnitParameter*, AudioUnitParameterValue) {};
    // Each of these calls leaves out one required argument: the callback, the run loop, the mode
    // or the out pointer.
    EXPECT_EQ(paramErr, AUListenerCreate(nullptr, 0, CFRunLoopGetMain(), kCFRunLoopDefaultMode, 0.1f, &listener));
    EXPECT_EQ(nullptr, listener);
    EXPECT_EQ(paramErr, AUListenerCreate(proc, 0, nullptr, kCFRunLoopDefaultMode, 0.1f, &listener));
    EXPECT_EQ(paramErr, AUListenerCreate(proc, 0, CFRunLoopGetMain(), nullptr, 0.1f, &listener));
    EXPECT_EQ(paramErr, AUListenerCreate(proc, 0, CFRunLoopGetMain(), kCFRunLoopDefaultMode, 0.1f, nullptr));
    EXPECT_EQ(paramErr, AUListenerDispose(nullptr));
    // A real listener, so the refusals that follow come from the parameter address and not from
    // the listener.
    ASSERT_EQ(noErr, AUListenerCreate(proc, 0, CFRunLoopGetMain(), kCFRunLoopDefaultMode, 0.1f, &listener));
    EXPECT_EQ(paramErr, AUListenerAddParameter(listener, 0, nullptr));
    // An address with no instance, refused both by registration and by a set.
    const AudioUnitParameter none = {nullptr, 0, kAudioUnitScope_Global, 0};
    EXPECT_EQ(paramErr, AUListenerAddParameter(nullptr, 0, &none));
    EXPECT_EQ(paramErr, AUParameterSet(listener, 0, nullptr, 1.0f, 0));
    EXPECT_EQ(paramErr, AUParameterSet(listener, 0, &none, 1.0f, 0));
    TinyHost instance;
    // The id equal to TINY_PARAMETER_COUNT is expected to name no parameter, and a set to it
    // answers kAudioUnitErr_InvalidParameter rather than paramErr.
    const AudioUnitParameter missing = {instance.unit(), platformtest::TINY_PARAMETER_COUNT, kAudioUnitScope_Global, 0};
    EXPECT_EQ(kAudioUnitErr_InvalidParameter, AUParameterSet(listener, 0, &missing, 1.0f, 0));
    EXPECT_EQ(noErr, AUListenerDispose(listener));
}

TEST(ParameterListenerTest, CoreFoundationRunLoopsAreTheFoundationOnes)
{
    // The test runs on the main thread, so its current CF loop is the main one.
    EXPECT_EQ(CFRunLoopGetMain(), CFRunLoopGetCurrent());
    // ns_run_loop maps a CF loop handle to the NSRunLoop of the same thread.
    EXPECT_EQ(NSRunLoop::mainRunLoop(), platform::ns_run_loop(CFRunLoopGetMain()));
    EXPECT_STREQ(NSDefaultRunLoopMode, CFStringGetCStringPtr(kCFRunLoopDefaultMode, kCFStringEncodingUTF8));
    NSRunLoop* workers = nullptr;
    CFRunLoopRef current = nullptr;
    // A new thread gets its own loop, distinct from the main one, and both APIs agree on which
    // loop that is.
    std::thread([&]() {
        workers = NSRunLoop::currentRunLoop();
        current = CFRunLoopGetCurrent();
        EXPECT_EQ(workers, platform::ns_run_loop(current));
    }).join();
    EXPECT_NE(CFRunLoopGetMain(), current);
}

TEST(ParameterListenerThreads, SetsFromAnotherThreadArriveInOrderOnTheListenersThread)
{
    const ManualClock clock;
    Scene scene;
    const int count = 1000;
    std::atomic<bool> done{false};
    // 0.01f * i is computed the same way here and in the final check, so the last value compares
    // exactly.
    std::thread setter([&]() {
        for (int i = 1; i <= count; ++i) {
            scene.set(0, 0.01f * i);
        }
        done = true;
    });
    // The main loop runs in 0.05 s steps while the setter works, delivering coalesced values as
    // they come.
    while (!done) {
        scene.pass(0.05);
    }
    setter.join();
    // A last second lets any pending interval end, so the final value, 10, is told.
    scene.pass(1);
    ASSERT_FALSE(scene.heard.empty());
    // Coalescing may drop values but must not reorder them, so each value heard must exceed the
    // one before it.
    for (size_t i = 0; i < scene.heard.size(); ++i) {
        EXPECT_TRUE(scene.heard[i].onMainThread);
        if (i > 0) {
            EXPECT_LT(scene.heard[i - 1].value, scene.heard[i].value) << "only newer values follow";
        }
    }
    EXPECT_EQ(0.01f * count, scene.heard.back().value) << "the last value is told";
}

TEST(ParameterListenerThreads, DisposalOnAnotherThreadWaitsForTheRunningCallback)
{
    struct Shared {
        std::atomic<bool> inCallback{false};
        std::atomic<bool> disposing{false};
        std::atomic<bool> callbackDone{false};
    } shared;
    // Marks that it is inside, spins until disposal has begun, then sleeps before marking itself
    // done.
    auto proc = [](void* refCon, void*, const AudioUnitParameter*, AudioUnitParameterValue) {
        Shared* s = static_cast<Shared*>(refCon);
        s->inCallback = true;
        while (!s->disposing) {
            std::this_thread::yield();
        }
        // Long enough for a disposal that does not wait to return first.
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        s->callbackDone = true;
    };
    TinyHost instance;
    ASSERT_EQ(noErr, instance.openStatus());
    AUParameterListenerRef listener = nullptr;
    ASSERT_EQ(noErr, AUListenerCreate(proc, &shared, CFRunLoopGetMain(), kCFRunLoopDefaultMode, 0.1f, &listener));
    const AudioUnitParameter address = {instance.unit(), 0, kAudioUnitScope_Global, 0};
    ASSERT_EQ(noErr, AUListenerAddParameter(listener, &shared, &address));
    // No sender and no object, so the registration is told on the next turn.
    ASSERT_EQ(noErr, AUParameterSet(0, 0, &address, 1.0f, 0));
    bool doneWhenDisposed = false;
    // Waits until the callback is running, then disposes from this thread; doneWhenDisposed
    // records whether the callback had finished by the time disposal returned.
    std::thread disposer([&]() {
        while (!shared.inCallback) {
            std::this_thread::yield();
        }
        shared.disposing = true;
        EXPECT_EQ(noErr, AUListenerDispose(listener));
        doneWhenDisposed = shared.callbackDone;
    });
    // Delivers on the main thread the notification whose callback holds until the disposer starts.
    NSRunLoop::mainRunLoop()->runUntilIdle();
    disposer.join();
    EXPECT_TRUE(doneWhenDisposed);
}

// A callback that throws, from a queued delivery or from the listener's
// timer, hands its exception to whoever runs the loop and leaves the
// listener working: the changes still waiting are told on the loop's next
// turn, later changes are told, and a disposal on another thread returns
// at once. In a child process that an alarm ends, so that a hang fails.
// Run in the child process: what the listener told and how its calls ended.
void report_a_listener_whose_callback_throws()
{
    const ManualClock clock;
    Scene scene;
    // The listener now holds A on parameter 0 and B on parameter 1.
    scene.add(scene.listener, Scene::B, 1);
    // The first, third and fourth notifications throw, and the second returns normally.
    scene.throwAfter = {1, 3, 4};
    scene.set(0, 1);
    scene.set(1, 2);
    bool queuedThrew = false;
    try {
        // Tells A its 1, which throws out of the turn and leaves B's 2 queued, so heardFirst is 1.
        scene.turn();
    } catch (const std::runtime_error&) {
        queuedThrew = true;
    }
    const size_t heardFirst = scene.heard.size();
    // The next turn tells B its 2 without a throw, so heardNext is 2.
    scene.turn();
    const size_t heardNext = scene.heard.size();
    // Within the interval: the listener's timer tells it.
    scene.set(0, 3);
    bool timerThrew = false;
    try {
        // No time has passed since A's last notification, so 3 waits on the interval's timer,
        // which fires within 0.2 s and throws.
        scene.pass(0.2);
    } catch (const std::runtime_error&) {
        timerThrew = true;
    }
    // Another 0.2 s with nothing left to tell, so the expected list gains nothing here.
    scene.pass(0.2);
    // The last callback throws too: nothing after it takes its mark off.
    scene.set(1, 4);
    bool lastThrew = false;
    try {
        // B's change is outside any pending interval, so it is told on this turn and throws.
        scene.turn();
    } catch (const std::runtime_error&) {
        lastThrew = true;
    }
    // Starts at 1 so that the printed value is 0 only if the disposal itself returned noErr.
    OSStatus disposed = 1;
    // Disposal from another thread right after a throwing callback must return; if it does not,
    // the alarm ends the child.
    std::thread([&] { disposed = scene.dispose(scene.listener); }).join();
    const std::vector<Heard> expected = {
        {Scene::A, 0, 1, true}, {Scene::B, 1, 2, true}, {Scene::A, 0, 3, true}, {Scene::B, 1, 4, true}};
    // The parent matches this one line whole, with each bool printed as 1 or 0.
    fprintf(stderr, "threw %d %d %d, heard %zu %zu, all %d, disposed %d\n", queuedThrew, timerThrew, lastThrew,
            heardFirst, heardNext, expected == scene.heard, static_cast<int>(disposed));
}

// A callback that throws, from a queued delivery or from the listener's
// timer, hands its exception to whoever runs the loop and leaves the
// listener working: the changes still waiting are told on the loop's next
// turn, later changes are told, and a disposal on another thread returns
// at once. In a child process that an alarm ends, so that a hang fails.
TEST(ParameterListenerThreads, ACallbackThatThrowsLeavesTheListenerWorking)
{
    // The threadsafe style runs the child from a fresh start of the test binary. alarm(20) ends a
    // hung child, and _Exit leaves without running destructors.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            alarm(20);
            report_a_listener_whose_callback_throws();
            std::_Exit(0);
        },
        testing::ExitedWithCode(0), "threw 1 1 1, heard 1 2, all 1, disposed 0\n");
}

// A call whose component throws, from its own code or from a host callback
// it runs, is no longer counted once the exception has left it: a close
// returns at once.
TEST(ComponentInstanceThreads, ACallThatThrowsIsNotWaitedForAtClose)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            alarm(20);
            TinyHost instance;
            UInt32 word = 0;
            UInt32 size = sizeof word;
            platformtest::tiny_throw_reads = true;
            bool threw = false;
            try {
                // With tiny_throw_reads set, the component's read throws out through the call.
                AudioUnitGetProperty(instance.unit(), TINY_PROPERTY, kAudioUnitScope_Global, 0, &word, &size);
            } catch (const std::runtime_error&) {
                threw = true;
            }
            platformtest::tiny_throw_reads = false;
            const OSStatus read =
                AudioUnitGetProperty(instance.unit(), TINY_PROPERTY, kAudioUnitScope_Global, 0, &word, &size);
            fprintf(stderr, "threw %d, read %d, close %d\n", threw, static_cast<int>(read),
                    static_cast<int>(instance.close()));
            std::_Exit(0);
        },
        testing::ExitedWithCode(0), "threw 1, read 0, close 0\n");
}

// A close waits for the calls in progress on the instance, whatever they are
// (here a property read held inside the component, which the component
// manager knows nothing of), so that none finds the instance deleted; new
// calls find it closed at once.
TEST(ComponentInstanceThreads, CloseWaitsForTheCallsInProgress)
{
    TinyHost instance;
    ASSERT_EQ(noErr, instance.openStatus());
    const AudioUnit unit = instance.unit();
    UInt32 value = 7;
    // Stores 7 so that the held read has a known value to return.
    ASSERT_EQ(noErr, AudioUnitSetProperty(unit, TINY_PROPERTY, kAudioUnitScope_Global, 0, &value, sizeof value));
    // Property reads now stop inside the component until the flag is cleared, and tiny_reads_held
    // becomes nonzero once one is held.
    platformtest::tiny_hold_reads = true;
    UInt32 word = 0;
    UInt32 size = sizeof word;
    OSStatus read = 1;
    std::thread reader(
        [&] { read = AudioUnitGetProperty(unit, TINY_PROPERTY, kAudioUnitScope_Global, 0, &word, &size); });
    // The close must start only once the read is inside the component.
    while (0 == platformtest::tiny_reads_held) {
        std::this_thread::yield();
    }
    std::atomic<bool> closed{false};
    OSStatus closing = 1;
    std::thread closer([&] {
        closing = instance.close();
        closed = true;
    });
    AudioUnitParameterValue parameter = 0;
    // A badComponentInstance answer shows the close has begun: new calls are refused while the
    // held read still runs.
    while (badComponentInstance != AudioUnitGetParameter(unit, 0, kAudioUnitScope_Global, 0, &parameter)) {
        std::this_thread::yield();
    }
    // Gives a close that does not wait for the read time to finish first.
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    EXPECT_FALSE(closed) << "closed under the read";
    // Releasing the read lets it return 7 and lets the close complete.
    platformtest::tiny_hold_reads = false;
    reader.join();
    closer.join();
    EXPECT_EQ(noErr, read);
    EXPECT_EQ(7u, word);
    EXPECT_EQ(noErr, closing);
}

TEST(ComponentInstanceThreads, OfTwoClosesAtOnceOneClosesTheInstance)
{
    // Fifty rounds give the race between the two closes several chances.
    for (int round = 0; round < 50; ++round) {
        TinyHost instance;
        ASSERT_EQ(noErr, instance.openStatus());
        const AudioUnit unit = instance.unit();
        std::atomic<bool> go{false};
        OSStatus results[2] = {1, 1};
        // Both threads spin on go, so their CloseComponent calls start as close together as the
        // scheduler allows.
        auto close = [&](int i) {
            while (!go) {
                std::this_thread::yield();
            }
            results[i] = CloseComponent(unit);
        };
        std::thread first(close, 0);
        std::thread second(close, 1);
        go = true;
        first.join();
        second.join();
        std::sort(results, results + 2);
        EXPECT_EQ(badComponentInstance, results[0]);
        EXPECT_EQ(noErr, results[1]);
        // The TinyHost's own close comes after the instance is already gone, so it is refused too.
        EXPECT_EQ(badComponentInstance, instance.close()) << "the host's own close comes too late";
    }
}

}
