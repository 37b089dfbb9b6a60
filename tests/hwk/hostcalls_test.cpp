// Calls that a host makes on an instance from the input callback of its
// render, or from another thread while that callback runs. Each ends with a
// status and the render with its block processed. Each pattern runs in a
// child process that an alarm ends, so that a hang fails the test instead of
// hanging it; the child reports the statuses on its error stream.

#include "testplugin.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <new>
#include <stdexcept>
#include <thread>

using namespace hwktest;

namespace {

// Seconds a child may take; every pattern ends within a fraction of it.
const unsigned CHILD_LIMIT = 20;

const UInt32 FRAMES = 512;
const float GAIN = 2.0f;

// Stereo, initialised, with a gain the kernels apply, so that the output
// shows whether a block was processed.
bool start(TestHost& host)
{
    host.setInput(2, 4 * FRAMES, test_signal);
    host.prepareOutput(2, FRAMES);
    return noErr == host.setFormat(2, 2) && noErr == AudioUnitInitialize(host.unit())
           && noErr == AudioUnitSetParameter(host.unit(), TEST_PARAMETER_GAIN, kAudioUnitScope_Global, 0, GAIN, 0);
}

// Whether the last render's output is the block from `from` on, processed.
bool processed(const TestHost& host, size_t from)
{
    for (unsigned c = 0; c < 2; ++c) {
        for (UInt32 j = 0; j < FRAMES; ++j) {
            if (GAIN * host.m_input.channels[c][from + j] != host.m_output[c][j]) {
                return false;
            }
        }
    }
    return true;
}

// Closing through the component's own entry, as a host may instead of
// through the component manager.
OSStatus close_through_entry(TestHost& host)
{
    ComponentParameters parameters = {kComponentCloseSelect, nullptr};
    return test_plugin_entry()(&parameters, host.adapter());
}

struct HostCall {
    const char* name;
    std::function<OSStatus(TestHost&)> call;
};

const HostCall UNINITIALIZE = {"AudioUnitUninitialize",
                               [](TestHost& host) { return AudioUnitUninitialize(host.unit()); }};
const HostCall CLOSE = {"CloseComponent", [](TestHost& host) { return CloseComponent(host.unit()); }};
const HostCall CLOSE_THROUGH_ENTRY = {"the entry's close", close_through_entry};
// A render of 64 frames into buffers of its own.
const HostCall RENDER = {"AudioUnitRender", [](TestHost& host) {
                             float samples[2][64] = {};
                             alignas(AudioBufferList)
                                 unsigned char storage[sizeof(AudioBufferList) + sizeof(AudioBuffer)];
                             AudioBufferList* list = reinterpret_cast<AudioBufferList*>(storage);
                             list->mNumberBuffers = 2;
                             for (unsigned c = 0; c < 2; ++c) {
                                 list->mBuffers[c] = AudioBuffer{1, sizeof samples[c], samples[c]};
                             }
                             AudioUnitRenderActionFlags flags = 0;
                             AudioTimeStamp timeStamp = {};
                             return AudioUnitRender(host.unit(), &flags, &timeStamp, 0, 64, list);
                         }};

// The host's input callback of the next render: once in the render it says
// so and waits to be let go, then reads a property of its unit (the output's
// stream format), as a host's callback may.
class HeldRead {
public:
    explicit HeldRead(TestHost& host)
    {
        host.m_input.onPull = [this, &host](const AudioTimeStamp&) {
            m_pulling.store(true);
            while (!m_letGo.load()) {
                std::this_thread::yield();
            }
            CAStreamBasicDescription format;
            UInt32 size = sizeof format;
            m_status = AudioUnitGetProperty(host.unit(), kAudioUnitProperty_StreamFormat, kAudioUnitScope_Output, 0,
                                            &format, &size);
        };
    }

    void awaitPulling() const
    {
        while (!m_pulling.load()) {
            std::this_thread::yield();
        }
    }
    void letGo() { m_letGo.store(true); }
    // The read's status, once the render has ended.
    OSStatus status() const { return m_status; }

private:
    std::atomic<bool> m_pulling{false};
    std::atomic<bool> m_letGo{false};
    OSStatus m_status = 1;
};

// Named for the thread sanitizer's run, which takes the suites named ...Threads.
using AuHostCallThreads = testing::Test;

// A render's input callback that uninitialises or closes its own unit would
// wait for the render in progress, which is itself; one that renders it
// again would take the render memory from under it. The call is refused, the
// render goes on to its end with its block processed, and the instance goes
// on as it was: it renders again, and closes.
TEST_F(AuHostCallThreads, UninitialiseCloseOrRenderFromTheRendersOwnCallbackIsRefused)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    for (const HostCall& c : {UNINITIALIZE, CLOSE, CLOSE_THROUGH_ENTRY, RENDER}) {
        SCOPED_TRACE(c.name);
        EXPECT_EXIT(
            {
                alarm(CHILD_LIMIT);
                TestHost host;
                const bool started = start(host);
                OSStatus called = 1;
                host.m_input.onPull = [&](const AudioTimeStamp&) {
                    if (1 == called) {
                        called = c.call(host);
                    }
                };
                const OSStatus rendered = host.render(FRAMES);
                const bool wasProcessed = processed(host, 0);
                host.m_input.onPull = nullptr;
                host.prepareOutput(2, FRAMES);
                const OSStatus again = host.render(FRAMES);
                const bool againProcessed = processed(host, FRAMES);
                const OSStatus closed = host.close();
                fprintf(stderr, "started %d, call %d, render %d, processed %d, again %d %d, close %d\n", started,
                        static_cast<int>(called), static_cast<int>(rendered), wasProcessed,
                        static_cast<int>(again), againProcessed, static_cast<int>(closed));
                std::_Exit(0);
            },
            testing::ExitedWithCode(0), "started 1, call -10863, render 0, processed 1, again 0 1, close 0\n");
    }
}

// While another thread uninitialises or closes the instance, the render in
// progress reads a property of its unit from its input callback, as a host's
// callback may (here the output's stream format), once the call keeps
// renders out and so waits for this one. It waits without holding what the
// read needs: the read answers, the render ends with its block processed,
// and then the call ends. Through the component manager a close has already
// closed the instance to new calls, so the read finds it closed.
TEST_F(AuHostCallThreads, APropertyReadFromTheRenderWhileAnotherThreadUninitialisesOrClosesAnswers)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    const struct {
        HostCall call;
        const char* expected;
    } cases[] = {
        {UNINITIALIZE, "call 0, read 0, render 0, processed 1\n"},
        {CLOSE, "call 0, read -2147450879, render 0, processed 1\n"},
        {CLOSE_THROUGH_ENTRY, "call 0, read 0, render 0, processed 1\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.call.name);
        EXPECT_EXIT(
            {
                alarm(CHILD_LIMIT);
                TestHost host;
                if (!start(host)) {
                    std::_Exit(2);
                }
                HeldRead read(host);
                OSStatus rendered = 1;
                std::thread audio([&] { rendered = host.render(FRAMES); });
                read.awaitPulling();
                OSStatus called = 1;
                std::thread caller([&] { called = c.call.call(host); });
                while (!keeps_renders_out(host.unit())) {
                    std::this_thread::yield();
                }
                read.letGo();
                audio.join();
                caller.join();
                fprintf(stderr, "call %d, read %d, render %d, processed %d\n", static_cast<int>(called),
                        static_cast<int>(read.status()), static_cast<int>(rendered), processed(host, 0));
                std::_Exit(0);
            },
            testing::ExitedWithCode(0), c.expected);
    }
}

// Run in the child process: an uninitialise or a close keeps renders out,
// then, while it waits for the instance's lock, other host calls that got
// the lock first uninitialise and initialise the instance again, and a render
// starts. The call keeps renders out once more and waits for that render,
// whose input callback reads a property of its unit, without the lock.
void report_an_initialize_that_slips_in(const HostCall& call)
{
    TestHost host;
    if (!start(host)) {
        std::_Exit(2);
    }
    TestAuPlugin* unit = host.adapter();
    LockComponentInstance(host.unit());
    OSStatus called = 1;
    std::thread caller([&] { called = call.call(host); });
    while (!unit->IsRenderingStopped()) {
        std::this_thread::yield();
    }
    // What an uninitialise and an Initialize that took the lock first do.
    unit->DoCleanup();
    const OSStatus initialised = unit->DoInitialize();
    const bool stoppedOnceInitialised = unit->IsRenderingStopped();
    HeldRead read(host);
    OSStatus rendered = 1;
    std::thread audio([&] { rendered = host.render(FRAMES); });
    read.awaitPulling();
    UnlockComponentInstance(host.unit());
    while (!keeps_renders_out(host.unit())) {
        std::this_thread::yield();
    }
    read.letGo();
    audio.join();
    caller.join();
    fprintf(stderr, "initialise %d, stopped %d, call %d, read %d, render %d, processed %d\n",
            static_cast<int>(initialised), stoppedOnceInitialised, static_cast<int>(called),
            static_cast<int>(read.status()), static_cast<int>(rendered), processed(host, 0));
}

// An Initialize that comes in after an uninitialise or a close has kept
// renders out, but before it takes the instance's lock, lets renders in
// again; the unit then no longer says that it has stopped rendering, and
// the call keeps them out and waits for them once more before it goes on.
TEST_F(AuHostCallThreads, AnInitializeBeforeTheUninitialiseOrCloseTakesTheLockIsWaitedOutAgain)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    for (const HostCall& c : {UNINITIALIZE, CLOSE_THROUGH_ENTRY}) {
        SCOPED_TRACE(c.name);
        EXPECT_EXIT(
            {
                alarm(CHILD_LIMIT);
                report_an_initialize_that_slips_in(c);
                std::_Exit(0);
            },
            testing::ExitedWithCode(0), "initialise 0, stopped 0, call 0, read 0, render 0, processed 1\n");
    }
}

// A host's input callback that throws, because its own source failed say,
// ends that render with a status: the dispatcher turns the exception into
// one. The render gives back all it took on the way out, so the instance is
// as it was: the next render is processed, and uninitialising (from another
// thread) and closing return at once. The failed render leaves the output
// as the host handed it.
TEST_F(AuHostCallThreads, AnExceptionFromTheInputCallbackEndsOnlyItsRender)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    const struct {
        const char* name;
        int failing;
        void (*raise)();
        const char* expected;
    } cases[] = {
        {"an error at the first render", 0, [] { throw std::runtime_error("the host's source failed"); },
         "render -10808 untouched, render 0 processed, render 0 processed, uninitialise 0, close 0\n"},
        {"an error at a later render", 1, [] { throw std::runtime_error("the host's source failed"); },
         "render 0 processed, render -10808 untouched, render 0 processed, uninitialise 0, close 0\n"},
        {"an allocation failure", 0, [] { throw std::bad_alloc(); },
         "render -108 untouched, render 0 processed, render 0 processed, uninitialise 0, close 0\n"},
        {"a value of no exception class", 2, [] { throw 7; },
         "render 0 processed, render 0 processed, render -10808 untouched, uninitialise 0, close 0\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EXIT(
            {
                alarm(CHILD_LIMIT);
                TestHost host;
                if (!start(host)) {
                    std::_Exit(2);
                }
                int render = 0;
                host.m_input.onPull = [&](const AudioTimeStamp&) {
                    if (render == c.failing) {
                        c.raise();
                    }
                };
                for (; render < 3; ++render) {
                    host.prepareOutput(2, FRAMES);
                    const size_t from = host.m_input.position;
                    const OSStatus rendered = host.render(FRAMES);
                    const bool untouched = qorvtest::AuHost::OUTPUT_SENTINEL == host.m_output[0][0]
                                           && qorvtest::AuHost::OUTPUT_SENTINEL == host.m_output[1][FRAMES - 1];
                    fprintf(stderr, "render %d %s, ", static_cast<int>(rendered),
                            processed(host, from) ? "processed" : untouched ? "untouched" : "spoilt");
                }
                OSStatus uninitialised = 1;
                std::thread([&] { uninitialised = AudioUnitUninitialize(host.unit()); }).join();
                const OSStatus closed = host.close();
                fprintf(stderr, "uninitialise %d, close %d\n", static_cast<int>(uninitialised),
                        static_cast<int>(closed));
                std::_Exit(0);
            },
            testing::ExitedWithCode(0), c.expected);
    }
}

}
