#include "testplugin.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstring>
#include <thread>

using namespace hwktest;

namespace {

using hwk::AU_PROPERTY_BASE;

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
    ASSERT_EQ(noErr, host.setFormat(2, 2));
    ASSERT_EQ(noErr, AudioUnitInitialize(host.unit()));
    host.setInput(2, 4096, test_signal);
    host.prepareOutput(2, 512);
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
    ASSERT_EQ(noErr, host.setFormat(2, 2));
    ASSERT_EQ(noErr, AudioUnitInitialize(host.unit()));
    // A gain that the kernels would apply, so that skipping them shows.
    ASSERT_EQ(noErr, AudioUnitSetParameter(host.unit(), TEST_PARAMETER_GAIN, kAudioUnitScope_Global, 0, 2.0f, 0));
    host.setInput(2, 4096, test_signal);
    host.prepareOutput(2, 512);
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

}
