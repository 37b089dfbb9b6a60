// Rendering allocates nothing and locks nothing.

#include "support/realtimewatch.h"
#include "testplugin.h"

#include <gtest/gtest.h>

#include <mutex>

using qorvtest::RealTimeWatch;
using namespace hwktest;

namespace {

TEST(RealTimeRender, TheWatchSeesAllocationsAndLocks)
{
    // The pointer is volatile, so the store is kept.
    static int* volatile sink;
    RealTimeWatch watch;
    // Through a volatile pointer, so that the compiler cannot drop the pair.
    sink = new int(3);
    delete sink;
    std::mutex mutex;
    mutex.lock();
    mutex.unlock();
    watch.stop();
    // At least two, one for the new and one for the delete.
    EXPECT_GE(watch.allocations(), 2);
    // The watch is expected to see the one mutex lock only when QORV_HOOK_LIBC is set.
    EXPECT_EQ(QORV_HOOK_LIBC ? 1 : 0, watch.locks());
}

TEST(RealTimeRender, RenderAllocatesNothingAndLocksNothing)
{
    for (UInt32 channels : {1u, 2u, 6u}) {
        TestHost host;
        ASSERT_EQ(noErr, host.setFormat(channels, channels));
        // 10000 max frames and 40000 input frames cover every render below: 10000 + 1 + 4096 + 333
        // + 512 = 14942.
        ASSERT_EQ(noErr, host.setMaxFrames(10000));
        ASSERT_EQ(noErr, AudioUnitInitialize(host.unit()));
        host.setInput(channels, 40000, test_signal);
        host.prepareOutput(channels, 10000);
        // Two immediate events within the next render's frames, so scheduling and applying
        // parameter changes fall inside the watch.
        const AudioUnitParameterEvent events[] = {
            {kAudioUnitScope_Global, 0, TEST_PARAMETER_GAIN, kParameterEvent_Immediate, 700, 0.5f},
            {kAudioUnitScope_Global, 0, TEST_PARAMETER_LOUD, kParameterEvent_Immediate, 10, 1.0f},
        };
        UInt32 bypass = 1;
        OSStatus results[6];

        // The watch starts only after setup, so allocations made while configuring the unit are
        // not counted.
        RealTimeWatch watch;
        results[0] = host.render(10000);
        results[1] = host.render(1);
        results[2] = AudioUnitScheduleParameters(host.unit(), events, 2);
        results[3] = host.render(4096);
        // The silent-input path is watched as well.
        host.m_input.silent = true;
        results[4] = host.render(333);
        watch.stop();
        const int allocations = watch.allocations();
        const int locks = watch.locks();

        for (int i = 0; i < 5; ++i) {
            EXPECT_EQ(noErr, results[i]) << i;
        }
        EXPECT_EQ(0, allocations) << channels << " channels";
        EXPECT_EQ(0, locks) << channels << " channels";

        // Bypass is switched on outside any watch; only the bypassed render is checked.
        ASSERT_EQ(noErr, AudioUnitSetProperty(host.unit(), kAudioUnitProperty_BypassEffect, kAudioUnitScope_Global,
                                              0, &bypass, sizeof bypass));
        RealTimeWatch bypassWatch;
        results[5] = host.render(512);
        bypassWatch.stop();
        EXPECT_EQ(noErr, results[5]);
        EXPECT_EQ(0, bypassWatch.allocations());
        EXPECT_EQ(0, bypassWatch.locks());
    }
}

}
