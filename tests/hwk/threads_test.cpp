#include "support/realtimewatch.h"
#include "testplugin.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstring>
#include <functional>
#include <thread>
#include <vector>

using namespace hwktest;

namespace {

using hwk::AU_PROPERTY_BASE;

// Stereo at the adapter's default rate, initialised, with the test signal as
// input and output buffers of 512 frames.
void start_stereo(TestHost& host)
{
    ASSERT_EQ(noErr, host.setFormat(2, 2));
    ASSERT_EQ(noErr, AudioUnitInitialize(host.unit()));
    host.setInput(2, 4096, test_signal);
    host.prepareOutput(2, 512);
}

// The host's audio thread renders while another thread reads the published
// readings, parameters and formats, and the main thread changes parameters.
TEST(AuPluginThreads, RenderWhileAnotherThreadPollsProperties)
{
    TestHost host;
    ASSERT_EQ(noErr, host.setFormat(2, 2));
    ASSERT_EQ(noErr, AudioUnitInitialize(host.unit()));
    const UInt32 blocks = 200;
    const UInt32 frames = 512;
    host.setInput(2, static_cast<size_t>(blocks) * frames, test_signal);

    std::atomic<bool> done(false);
    std::atomic<int> reads(0);
    std::thread reader([&] {
        while (!done.load()) {
            double reading;
            UInt32 size = sizeof reading;
            EXPECT_EQ(noErr, AudioUnitGetProperty(host.unit(), AU_PROPERTY_BASE + TEST_PROPERTY_LEFT,
                                                  kAudioUnitScope_Global, 0, &reading, &size));
            size = sizeof reading;
            EXPECT_EQ(noErr, AudioUnitGetProperty(host.unit(), AU_PROPERTY_BASE + TEST_PROPERTY_RIGHT,
                                                  kAudioUnitScope_Global, 0, &reading, &size));
            AudioUnitParameterValue value;
            EXPECT_EQ(noErr, AudioUnitGetParameter(host.unit(), TEST_PARAMETER_MODE, kAudioUnitScope_Global, 0, &value));
            CAStreamBasicDescription format;
            size = sizeof format;
            EXPECT_EQ(noErr, AudioUnitGetProperty(host.unit(), kAudioUnitProperty_StreamFormat,
                                                  kAudioUnitScope_Output, 0, &format, &size));
            unsigned channel = 1;
            EXPECT_EQ(noErr, AudioUnitSetProperty(host.unit(), AU_PROPERTY_BASE + TEST_PROPERTY_RESET,
                                                  kAudioUnitScope_Global, 0, &channel, sizeof channel));
            reads.fetch_add(1);
        }
    });

    std::atomic<int> mismatches(0);
    std::thread audio([&] {
        for (UInt32 b = 0; b < blocks; ++b) {
            // Render overlaps reading: the first half waits for reads to begin.
            while (b < blocks / 2 && reads.load() <= static_cast<int>(b)) {
                std::this_thread::yield();
            }
            host.prepareOutput(2, frames);
            if (noErr != host.render(frames)) {
                mismatches.fetch_add(1);
                continue;
            }
            for (unsigned c = 0; c < 2; ++c) {
                if (0 != memcmp(host.m_input.channels[c].data() + static_cast<size_t>(b) * frames,
                                host.m_output[c].data(), frames * sizeof(float))) {
                    mismatches.fetch_add(1);
                }
            }
        }
    });
    for (int i = 0; i < 500; ++i) {
        AudioUnitSetParameter(host.unit(), TEST_PARAMETER_MODE, kAudioUnitScope_Global, 0, static_cast<float>(i % 4), 0);
        AudioUnitSetParameter(host.unit(), TEST_PARAMETER_LOUD, kAudioUnitScope_Global, 0, static_cast<float>(i % 2), 0);
    }
    audio.join();
    done.store(true);
    reader.join();
    EXPECT_EQ(0, mismatches.load());
    EXPECT_GT(reads.load(), 0);
}

// Two host threads schedule parameter changes while the audio thread renders
// 64-frame blocks (the thread sanitizer watches this suite). Each call either
// queues its change or, while the queue is full, refuses it with paramErr,
// and the audio passes unharmed. The queue never holds more than its room:
// afterwards it takes exactly that many changes again, and one render call
// applies them in the order they came.
TEST(AuPluginThreads, ParameterChangesScheduledFromTwoThreadsWhileRendering)
{
    TestHost host;
    ASSERT_EQ(noErr, host.setFormat(2, 2, 48000.0));
    ASSERT_EQ(noErr, AudioUnitInitialize(host.unit()));
    const UInt32 frames = 64;
    host.setInput(2, frames, test_signal);
    host.prepareOutput(2, frames);

    const int calls = 1000000;
    std::atomic<int> schedulers(2);
    std::atomic<int> queued(0);
    std::atomic<int> unexpected(0);
    auto schedule = [&](float value) {
        const AudioUnitParameterEvent event = {kAudioUnitScope_Global, 0, TEST_PARAMETER_LOUD,
                                               kParameterEvent_Immediate, 0, value};
        int mine = 0;
        for (int i = 0; i < calls; ++i) {
            const OSStatus result = AudioUnitScheduleParameters(host.unit(), &event, 1);
            if (noErr == result) {
                ++mine;
            } else if (paramErr != result) {
                unexpected.fetch_add(1);
            }
        }
        queued.fetch_add(mine);
        schedulers.fetch_sub(1);
    };
    std::thread first(schedule, 0.0f);
    std::thread second(schedule, 1.0f);
    int renders = 0;
    int failures = 0;
    while (schedulers.load() > 0) {
        host.m_input.position = 0;
        if (noErr != host.render(frames)) {
            ++failures;
        } else {
            for (unsigned c = 0; c < 2; ++c) {
                if (0 != memcmp(host.m_input.channels[c].data(), host.m_output[c].data(), frames * sizeof(float))) {
                    ++failures;
                }
            }
        }
        ++renders;
    }
    first.join();
    second.join();
    EXPECT_EQ(0, unexpected.load());
    EXPECT_EQ(0, failures) << "of " << renders << " renders";
    EXPECT_GT(queued.load(), 0);

    host.m_input.position = 0;
    ASSERT_EQ(noErr, host.render(frames)) << "takes what is left";
    AudioUnitParameterEvent event = {kAudioUnitScope_Global, 0, TEST_PARAMETER_GAIN, kParameterEvent_Immediate, 0, 0};
    for (UInt32 i = 0; i < AUBase::kMaxScheduledParameterEvents; ++i) {
        event.value = 1.0f + static_cast<float>(i) / 64.0f;
        ASSERT_EQ(noErr, AudioUnitScheduleParameters(host.unit(), &event, 1)) << i;
    }
    EXPECT_EQ(paramErr, AudioUnitScheduleParameters(host.unit(), &event, 1)) << "the queue is full";
    host.m_input.position = 0;
    ASSERT_EQ(noErr, host.render(frames));
    AudioUnitParameterValue gain = 0.0f;
    ASSERT_EQ(noErr, AudioUnitGetParameter(host.unit(), TEST_PARAMETER_GAIN, kAudioUnitScope_Global, 0, &gain));
    EXPECT_EQ(event.value, gain) << "the last change scheduled is the last applied";
    EXPECT_EQ(event.value * host.m_input.channels[0][1], host.m_output[0][1]);
}

// Initialising again with another channel count remakes the kernels; a
// property read from another thread must never see them half made.
TEST(AuPluginThreads, ReinitialisingIsSerialisedWithPropertyAccess)
{
    TestHost host;
    std::atomic<bool> done(false);
    std::thread reader([&] {
        while (!done.load()) {
            double reading;
            UInt32 size = sizeof reading;
            OSStatus result = AudioUnitGetProperty(host.unit(), AU_PROPERTY_BASE + TEST_PROPERTY_RIGHT,
                                                   kAudioUnitScope_Global, 0, &reading, &size);
            EXPECT_TRUE(result == noErr || result == kAudioUnitErr_Uninitialized) << result;
            unsigned channel = 1;
            AudioUnitSetProperty(host.unit(), AU_PROPERTY_BASE + TEST_PROPERTY_RESET, kAudioUnitScope_Global, 0,
                                 &channel, sizeof channel);
        }
    });
    for (int i = 0; i < 200; ++i) {
        const UInt32 channels = 1 + i % 6;
        EXPECT_EQ(noErr, AudioUnitUninitialize(host.unit()));
        EXPECT_EQ(noErr, host.setFormat(channels, channels));
        EXPECT_EQ(noErr, AudioUnitInitialize(host.unit()));
        EXPECT_EQ(noErr, AudioUnitReset(host.unit(), kAudioUnitScope_Global, 0));
    }
    done.store(true);
    reader.join();
}

// A reset that the host asks for while its audio thread renders does not
// touch the kernels under the audio thread: the call returns at once, and
// the audio thread resets the kernels as its render call ends, before its
// next block. With nothing rendering, a reset acts at once.
TEST(AuPluginThreads, ResetWhileRenderingReachesTheKernelsOnTheAudioThreadBeforeItsNextBlock)
{
    TestHost host;
    ASSERT_NO_FATAL_FAILURE(start_stereo(host));
    TestKernel* kernels[2] = {host.plugin()->kernel(0), host.plugin()->kernel(1)};

    TestKernel::s_processGate.close();
    std::thread::id audioThread;
    OSStatus rendered = -1;
    std::thread audio([&] {
        audioThread = std::this_thread::get_id();
        rendered = host.render(512);
    });
    TestKernel::s_processGate.awaitCaller();
    EXPECT_EQ(noErr, AudioUnitReset(host.unit(), kAudioUnitScope_Global, 0));
    for (TestKernel* kernel : kernels) {
        EXPECT_EQ(0, kernel->m_resets.load()) << "reset under the audio thread";
    }
    TestKernel::s_processGate.open();
    audio.join();
    EXPECT_EQ(noErr, rendered);
    for (TestKernel* kernel : kernels) {
        EXPECT_EQ(1, kernel->m_resets.load());
        EXPECT_EQ(audioThread, kernel->m_resetThread.load());
    }

    EXPECT_EQ(noErr, AudioUnitReset(host.unit(), kAudioUnitScope_Global, 0));
    for (TestKernel* kernel : kernels) {
        EXPECT_EQ(2, kernel->m_resets.load());
        EXPECT_EQ(std::this_thread::get_id(), kernel->m_resetThread.load());
    }
}

// While a reset runs on another thread, the audio thread does not wait for
// it and does not touch the kernels: that block passes unprocessed, as if
// the reset had come just after it.
TEST(AuPluginThreads, RenderDuringAResetPassesTheAudioUnprocessed)
{
    TestHost host;
    ASSERT_NO_FATAL_FAILURE(start_stereo(host));
    // A gain that the kernels would apply, so that skipping them shows.
    ASSERT_EQ(noErr, AudioUnitSetParameter(host.unit(), TEST_PARAMETER_GAIN, kAudioUnitScope_Global, 0, 2.0f, 0));
    const unsigned callsBefore = host.plugin()->kernel(0)->m_calls.load();

    TestKernel::s_resetGate.close();
    std::thread resetter([&] { EXPECT_EQ(noErr, AudioUnitReset(host.unit(), kAudioUnitScope_Global, 0)); });
    TestKernel::s_resetGate.awaitCaller();
    AudioUnitRenderActionFlags flags = 0;
    EXPECT_EQ(noErr, host.render(512, &flags));
    EXPECT_EQ(callsBefore, host.plugin()->kernel(0)->m_calls.load());
    for (unsigned c = 0; c < 2; ++c) {
        EXPECT_EQ(0, memcmp(host.m_input.channels[c].data(), host.m_output[c].data(), 512 * sizeof(float)));
    }
    EXPECT_EQ(0u, flags & kAudioUnitRenderAction_OutputIsSilent);
    TestKernel::s_resetGate.open();
    resetter.join();

    // The next block is processed again.
    host.prepareOutput(2, 512);
    EXPECT_EQ(noErr, host.render(512));
    EXPECT_EQ(callsBefore + 1, host.plugin()->kernel(0)->m_calls.load());
    EXPECT_EQ(2.0f * host.m_input.channels[0][512], host.m_output[0][0]);
}

// A render call that another thread makes while the instance is being
// uninitialised or closed, or while another render call is in progress: its
// own buffers, so that it shares nothing with the host's audio thread. It
// must be refused without a lock, an allocation or a touch of its buffers.
struct RefusedRender {
    explicit RefusedRender(AudioUnit unit)
        : storage(AudioBufferListSize(2))
    {
        AudioBufferList* list = reinterpret_cast<AudioBufferList*>(storage.data());
        list->mNumberBuffers = 2;
        for (unsigned c = 0; c < 2; ++c) {
            samples[c].assign(64, TestHost::OUTPUT_SENTINEL);
            list->mBuffers[c] = AudioBuffer{1, 64 * sizeof(float), samples[c].data()};
        }
        AudioTimeStamp timeStamp = {};
        qorvtest::RealTimeWatch watch;
        result = AudioUnitRender(unit, &flags, &timeStamp, 0, 64, list);
        watch.stop();
        allocations = watch.allocations();
        locks = watch.locks();
    }

    bool untouched() const
    {
        for (const std::vector<float>& channel : samples) {
            for (float sample : channel) {
                if (TestHost::OUTPUT_SENTINEL != sample) {
                    return false;
                }
            }
        }
        return 0 == flags;
    }

    std::vector<unsigned char> storage;
    std::vector<float> samples[2];
    AudioUnitRenderActionFlags flags = 0;
    OSStatus result = -1;
    int allocations = -1;
    int locks = -1;
};

// Waits, for at most 10 s, until the condition holds; whether it came.
bool eventually(const std::function<bool()>& condition)
{
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!condition()) {
        if (std::chrono::steady_clock::now() > end) {
            return false;
        }
        std::this_thread::yield();
    }
    return true;
}

// Where a render is held: inside the kernels, or still pulling its input
// (the host's input callback, whatever the time stamp).
enum class HeldIn { KERNELS, PULL };

const char* name_of(HeldIn where)
{
    return HeldIn::KERNELS == where ? "held in the kernels" : "held pulling its input";
}

Gate s_pullGate;

// The audio thread held in a render of 512 frames, and a host call made
// meanwhile on another thread.
class CallDuringRender {
public:
    CallDuringRender(TestHost& host, std::function<OSStatus()> call, HeldIn where = HeldIn::KERNELS)
        : m_gate(HeldIn::KERNELS == where ? TestKernel::s_processGate : s_pullGate)
    {
        host.m_input.onPull = [](const AudioTimeStamp&) { s_pullGate.pass(); };
        m_gate.close();
        m_audio = std::thread([this, &host] { m_rendered = host.render(512); });
        m_gate.awaitCaller();
        m_other = std::thread([this, call] {
            m_called = call();
            m_returned.store(true);
        });
    }

    ~CallDuringRender()
    {
        if (m_audio.joinable()) {
            release();
        }
    }

    // Whether the call has not returned after a moment.
    bool waits() const
    {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        return !m_returned.load();
    }

    // Lets the render go on; both calls have returned afterwards.
    void release()
    {
        m_gate.open();
        m_audio.join();
        m_other.join();
    }

    OSStatus m_rendered = -1;
    OSStatus m_called = -1;

private:
    Gate& m_gate;
    std::thread m_audio;
    std::thread m_other;
    std::atomic<bool> m_returned{false};
};

// A host should not uninitialise an instance while its audio thread renders,
// but when it does, the call waits for the render in progress, whether that
// is inside the kernels or still pulling its input, and the render ends
// normally with its block processed; a render that comes meanwhile is
// refused as on an uninitialised instance, and touches nothing.
TEST(AuPluginThreads, UninitialiseWaitsForTheRenderInProgress)
{
    for (HeldIn where : {HeldIn::KERNELS, HeldIn::PULL}) {
        SCOPED_TRACE(name_of(where));
        TestHost host;
        ASSERT_NO_FATAL_FAILURE(start_stereo(host));
        ASSERT_EQ(noErr,
                  AudioUnitSetParameter(host.unit(), TEST_PARAMETER_GAIN, kAudioUnitScope_Global, 0, 2.0f, 0));

        CallDuringRender uninitialise(host, [&host] { return AudioUnitUninitialize(host.unit()); }, where);
        EXPECT_TRUE(eventually([&host] { return keeps_renders_out(host.unit()); }));
        EXPECT_TRUE(uninitialise.waits()) << "uninitialised under the render";
        const RefusedRender refused(host.unit());
        EXPECT_EQ(kAudioUnitErr_Uninitialized, refused.result);
        EXPECT_TRUE(refused.untouched());
        EXPECT_EQ(0, refused.allocations);
        EXPECT_EQ(0, refused.locks);
        uninitialise.release();
        EXPECT_EQ(noErr, uninitialise.m_called);
        EXPECT_EQ(noErr, uninitialise.m_rendered);
        for (unsigned c = 0; c < 2; ++c) {
            for (unsigned j = 0; j < 512; ++j) {
                ASSERT_EQ(2.0f * host.m_input.channels[c][j], host.m_output[c][j]) << c << ", " << j;
            }
        }

        EXPECT_EQ(kAudioUnitErr_Uninitialized, host.render(512));
        ASSERT_EQ(noErr, AudioUnitInitialize(host.unit()));
        host.prepareOutput(2, 512);
        EXPECT_EQ(noErr, host.render(512)) << "renders again once initialised";
        EXPECT_EQ(2.0f * host.m_input.channels[0][512], host.m_output[0][0]);
    }
}

// Closing while the audio thread renders waits for the render in progress
// before the plug-in and its kernels go, whether the host closes through the
// component manager or hands the close to the component's entry itself. A
// render that comes meanwhile is refused, by the component manager or by
// the instance, and touches nothing.
TEST(AuPluginThreads, CloseWaitsForTheRenderInProgress)
{
    const struct {
        const char* how;
        std::function<OSStatus(TestHost&)> close;
        OSStatus refusal;
    } cases[] = {
        {"CloseComponent", [](TestHost& host) { return host.close(); }, badComponentInstance},
        {"the component's entry",
         [](TestHost& host) {
             ComponentParameters parameters = {kComponentCloseSelect, nullptr};
             return test_plugin_entry()(&parameters, host.adapter());
         },
         kAudioUnitErr_Uninitialized},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.how);
        const int live = TestPlugin::s_live.load();
        TestHost host;
        ASSERT_NO_FATAL_FAILURE(start_stereo(host));

        CallDuringRender close(host, [&] { return c.close(host); });
        EXPECT_TRUE(eventually([&host] { return keeps_renders_out(host.unit()); }));
        EXPECT_TRUE(close.waits()) << "closed under the render";
        EXPECT_EQ(live + 1, TestPlugin::s_live.load());
        const RefusedRender refused(host.unit());
        EXPECT_EQ(c.refusal, refused.result);
        EXPECT_TRUE(refused.untouched());
        EXPECT_EQ(0, refused.allocations);
        EXPECT_EQ(0, refused.locks);
        close.release();
        EXPECT_EQ(noErr, close.m_called);
        EXPECT_EQ(noErr, close.m_rendered);
        EXPECT_EQ(live, TestPlugin::s_live.load());
        EXPECT_EQ(0, memcmp(host.m_input.channels[1].data(), host.m_output[1].data(), 512 * sizeof(float)));
    }
}

// A host should not render an instance on two threads at once, but when it
// does, the second render call is refused while the first is in progress,
// and touches nothing: the first has the instance's render memory and
// kernels. Both count while they are in progress, so uninitialising then
// still waits for the first.
TEST(AuPluginThreads, ASecondRenderWhileOneIsInProgressIsRefused)
{
    for (HeldIn where : {HeldIn::KERNELS, HeldIn::PULL}) {
        SCOPED_TRACE(name_of(where));
        TestHost host;
        ASSERT_NO_FATAL_FAILURE(start_stereo(host));
        ASSERT_EQ(noErr,
                  AudioUnitSetParameter(host.unit(), TEST_PARAMETER_GAIN, kAudioUnitScope_Global, 0, 2.0f, 0));

        std::atomic<bool> refusedFirst(false);
        CallDuringRender uninitialise(
            host,
            [&] {
                const RefusedRender refused(host.unit());
                EXPECT_EQ(kAudioUnitErr_CannotDoInCurrentContext, refused.result);
                EXPECT_TRUE(refused.untouched());
                EXPECT_EQ(0, refused.allocations);
                EXPECT_EQ(0, refused.locks);
                refusedFirst.store(true);
                return AudioUnitUninitialize(host.unit());
            },
            where);
        ASSERT_TRUE(eventually([&] { return refusedFirst.load() && keeps_renders_out(host.unit()); }));
        EXPECT_TRUE(uninitialise.waits()) << "uninitialised under the first render";
        uninitialise.release();
        EXPECT_EQ(noErr, uninitialise.m_called);
        EXPECT_EQ(noErr, uninitialise.m_rendered);
        for (unsigned c = 0; c < 2; ++c) {
            for (unsigned j = 0; j < 512; ++j) {
                ASSERT_EQ(2.0f * host.m_input.channels[c][j], host.m_output[c][j]) << c << ", " << j;
            }
        }
    }
}

// The host's audio thread renders without pause while another thread
// uninitialises, initialises again, resets and at last closes the instance
// (the thread sanitizer watches this suite). Each render either processes
// its block, or is refused while the instance is not initialised, or finds
// it closed; nothing is freed under it.
TEST(AuPluginThreads, UninitialiseAndCloseWhileRendering)
{
    for (int round = 0; round < 10; ++round) {
        TestHost host;
        ASSERT_EQ(noErr, host.setFormat(2, 2));
        ASSERT_EQ(noErr, AudioUnitInitialize(host.unit()));
        const UInt32 frames = 64;
        host.setInput(2, 64 * frames, test_signal);
        host.prepareOutput(2, frames);
        std::atomic<int> rendered(0);
        int unexpected = 0;
        int mismatches = 0;
        std::thread audio([&] {
            for (bool closed = false; !closed;) {
                if (host.m_input.position == host.m_input.channels[0].size()) {
                    host.m_input.position = 0;
                }
                const size_t at = host.m_input.position;
                const OSStatus result = host.render(frames);
                if (noErr == result) {
                    for (unsigned c = 0; c < 2; ++c) {
                        if (0 != memcmp(host.m_input.channels[c].data() + at, host.m_output[c].data(),
                                        frames * sizeof(float))) {
                            ++mismatches;
                        }
                    }
                } else if (badComponentInstance == result) {
                    closed = true;
                } else if (kAudioUnitErr_Uninitialized != result) {
                    ++unexpected;
                }
                rendered.fetch_add(1);
            }
        });
        for (int cycle = 0; cycle < 5 + round; ++cycle) {
            const int before = rendered.load();
            while (rendered.load() == before) {
                std::this_thread::yield();
            }
            EXPECT_EQ(noErr, AudioUnitUninitialize(host.unit()));
            EXPECT_EQ(noErr, AudioUnitInitialize(host.unit()));
            EXPECT_EQ(noErr, AudioUnitReset(host.unit(), kAudioUnitScope_Global, 0));
        }
        EXPECT_EQ(noErr, host.close());
        audio.join();
        EXPECT_EQ(0, unexpected);
        EXPECT_EQ(0, mismatches);
    }
}

}
