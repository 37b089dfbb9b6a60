// The built meter plug-in, loaded from its bundle and driven through its
// exported entry point the way a host drives it.
#include "meterhost.h"

#include "hwk/auconstants.h"
#include "support/reference.h"
#include "zntl/zintelconstants.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <cstring>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <stdexcept>
#include <thread>
#include <vector>

#include <unistd.h>

using namespace zntltest;

namespace {

// The reading these tests expect from a meter that has seen no signal: after a reset, after its
// clip reading is cleared, and for the right channel of a mono meter.
const double LOWEST_DB = -6153.053;

std::vector<std::vector<float>> sines(unsigned channels, size_t frames, double rate)
{
    std::vector<std::vector<float>> x;
    for (unsigned c = 0; c < channels; ++c) {
        const std::vector<double> channel = qorvtest::sine(rate, 997.0 * (c + 1), 0.1 * (c + 1), 0.0, frames);
        // The iterator-range constructor narrows each double sample to float.
        x.emplace_back(channel.begin(), channel.end());
    }
    return x;
}

TEST(MeterEntry, IdentityAndTheCarbonViewShim)
{
    MeterHost host;
    // The version packs into one word. Major 1, minor 2 and build 3 would give 0x010203.
    ASSERT_NE(nullptr, host.unit());
    // Major in the high half, minor and build a byte each.
    EXPECT_EQ((zntl::ZINTEL_VERSION_MAJOR << 16) | (zntl::ZINTEL_VERSION_MINOR << 8) | zntl::ZINTEL_VERSION_BUILD,
              GetComponentVersion(host.unit()));
    // The parameter block is zero-filled and only the open selector is set. The Carbon view shim
    // answers even that with componentNotImplementedErr.
    ComponentParameters parameters = {};
    parameters.what = kComponentOpenSelect;
    EXPECT_EQ(componentNotImplementedErr, carbon_view_entry()(&parameters, 0));
}

TEST(MeterEntry, PassesAudioThroughBitExactForOneTwoAndSixChannels)
{
    for (unsigned channels : {1u, 2u, 6u}) {
        MeterHost host;
        ASSERT_EQ(noErr, host.setFormat(channels, 48000));
        ASSERT_EQ(noErr, host.initialize());
        host.setInput(sines(channels, 10000, 48000));
        // The staged input is copied before any render, and the outputs are compared against this
        // copy.
        const std::vector<std::vector<float>> input = host.m_input.channels;
        ASSERT_EQ(noErr, host.render(4096));
        // m_output holds only the most recent render's block. The first block is saved here and
        // the second is appended to it below.
        std::vector<std::vector<float>> first = host.m_output;
        // 4096 + 5904 = 10000 frames, the whole staged signal, so every sample is compared.
        ASSERT_EQ(noErr, host.render(5904));
        for (unsigned c = 0; c < channels; ++c) {
            first[c].insert(first[c].end(), host.m_output[c].begin(), host.m_output[c].end());
            EXPECT_EQ(input[c], first[c]) << channels << " channels, channel " << c;
        }
        // Published readings of the first two channels.
        EXPECT_NEAR(20 * log10(0.1), host.reading(zntl::ZINTEL_PROPERTY_PEAK_HOLD_LEFT), 0.01);
        if (channels > 1) {
            EXPECT_NEAR(20 * log10(0.2), host.reading(zntl::ZINTEL_PROPERTY_PEAK_HOLD_RIGHT), 0.01);
        }
    }
}

TEST(MeterEntry, SevenChannelsAreRefused)
{
    MeterHost host;
    // Six channels is the widest format accepted above. Seven is refused when the format is set,
    // before any initialise.
    EXPECT_EQ(kAudioUnitErr_FormatNotSupported, host.setFormat(7, 48000));
}

TEST(MeterEntry, OutputIsSilentOnlyWhenTheInputIsMarkedSilent)
{
    MeterHost host;
    ASSERT_EQ(noErr, host.setFormat(2, 48000));
    ASSERT_EQ(noErr, host.initialize());
    // Both rounds render all-zero samples, so only the silent mark differs between them. The
    // plug-in must pass the host's mark on, not infer silence from the samples.
    host.setInput(std::vector<std::vector<float>>(2, std::vector<float>(2048, 0.0f)));
    for (bool marked : {true, false}) {
        host.m_input.silent = marked;
        AudioUnitRenderActionFlags flags = 0;
        ASSERT_EQ(noErr, host.render(512, &flags));
        EXPECT_EQ(marked, 0 != (flags & kAudioUnitRenderAction_OutputIsSilent));
    }
}

TEST(MeterEntry, ResetPropertiesActPerChannel)
{
    MeterHost host;
    ASSERT_EQ(noErr, host.setFormat(2, 44100));
    ASSERT_EQ(noErr, host.initialize());
    // Full-scale samples of 1.0 put both clip readings at 0 dB.
    host.setInput(std::vector<std::vector<float>>(2, std::vector<float>(64, 1.0f)));
    ASSERT_EQ(noErr, host.render(64));
    EXPECT_EQ(0.0, host.reading(zntl::ZINTEL_PROPERTY_PEAK_CLIP_LEFT));
    // The format has two channels, so channel 5 is out of range. The write still returns noErr and
    // leaves both clip readings as they were.
    EXPECT_EQ(noErr, host.writeChannel(zntl::ZINTEL_PROPERTY_RESET_CLIP, 5));
    EXPECT_EQ(0.0, host.reading(zntl::ZINTEL_PROPERTY_PEAK_CLIP_LEFT));
    EXPECT_EQ(0.0, host.reading(zntl::ZINTEL_PROPERTY_PEAK_CLIP_RIGHT));
    // Channel 1 clears only the right clip reading. The left one keeps its 0 dB.
    EXPECT_EQ(noErr, host.writeChannel(zntl::ZINTEL_PROPERTY_RESET_CLIP, 1));
    EXPECT_EQ(0.0, host.reading(zntl::ZINTEL_PROPERTY_PEAK_CLIP_LEFT));
    EXPECT_NEAR(LOWEST_DB, host.reading(zntl::ZINTEL_PROPERTY_PEAK_CLIP_RIGHT), 0.01);
}

TEST(MeterEntry, MonoReadsOfTheRightChannelHandBackNoSignal)
{
    MeterHost host;
    ASSERT_EQ(noErr, host.setFormat(1, 48000));
    ASSERT_EQ(noErr, host.initialize());
    // The buffer starts at 42 so that a get that left it untouched would not pass for the floor
    // reading.
    double value = 42.0;
    UInt32 size = sizeof value;
    EXPECT_EQ(noErr, AudioUnitGetProperty(host.unit(), hwk::AU_PROPERTY_BASE + zntl::ZINTEL_PROPERTY_PEAK_RIGHT,
                                          kAudioUnitScope_Global, 0, &value, &size));
    EXPECT_NEAR(LOWEST_DB, value, 0.01);
}

TEST(MeterEntry, UpsampleParameterFromTheHostIsClampedAndSwitchesTheMeter)
{
    MeterHost host;
    ASSERT_EQ(noErr, host.setFormat(1, 48000));
    ASSERT_EQ(noErr, host.initialize());
    // A quarter-rate sine at 45 degrees: its samples are 0.707 of its peak,
    // so the factor shows in the reading.
    std::vector<float> x(4800);
    // At a quarter of the sample rate with a 45-degree phase, every sample is ±0.5·sin(45°) ≈
    // ±0.354. An unupsampled meter therefore never sees the 0.5 peak.
    for (size_t i = 0; i < x.size(); ++i) {
        x[i] = static_cast<float>(0.5 * sin(M_PI / 2 * i + M_PI / 4));
    }
    // The values are 0, a valid factor, one far out of range, a negative and NaN. NaN > 0.5f is
    // false, so NaN is expected to behave like 0 and -1, with no upsampling.
    for (float value : {0.0f, 3.0f, 99.0f, -1.0f, std::numeric_limits<float>::quiet_NaN()}) {
        host.setParameter(zntl::ZINTEL_PARAMETER_UPSAMPLE_RATE, value);
        host.setInput({x});
        ASSERT_EQ(noErr, host.render(4800));
        const double hold = host.reading(zntl::ZINTEL_PROPERTY_PEAK_HOLD_LEFT);
        // Any value above 0.5 counts as switching upsampling on, 99 included, once the plug-in
        // clamps it.
        const bool upsampled = value > 0.5f;
        if (upsampled) {
            // With upsampling the reading must exceed 20·log10(0.5) ≈ -6.02 dB, well above the
            // -9.03 dB of the raw samples.
            EXPECT_GT(hold, 20 * log10(0.5)) << value;
        } else {
            // Without upsampling the hold equals the sample peak: 20·log10(0.5·√0.5) ≈ -9.03 dB.
            EXPECT_NEAR(20 * log10(0.5 * sqrt(0.5)), hold, 1e-3) << value;
        }
    }
}

TEST(MeterEntry, SampleRatesTheMeterCannotServeAreRefusedAtInitialise)
{
    for (double rate : {0.0, -48000.0, std::numeric_limits<double>::quiet_NaN(),
                        std::numeric_limits<double>::infinity(), 7999.0, 768001.0, 1e9}) {
        MeterHost host;
        const OSStatus format = host.setFormat(2, rate);
        // A rate refused at setFormat is acceptable. Only a rate that setFormat accepts must then
        // fail at initialise.
        if (noErr == format) {
            EXPECT_NE(noErr, host.initialize()) << rate;
        }
    }
    for (double rate : {8000.0, 22050.0, 32000.0, 44100.0, 48000.0, 88200.0, 96000.0, 176400.0, 192000.0, 384000.0,
                        768000.0}) {
        MeterHost host;
        ASSERT_EQ(noErr, host.setFormat(1, rate));
        ASSERT_EQ(noErr, host.initialize()) << rate;
        // One second, rendered in host blocks that end with the signal.
        const UInt32 frames = static_cast<UInt32>(rate);
        host.setInput(sines(1, frames, rate));
        for (UInt32 done = 0; done < frames; done += 8000) {
            ASSERT_EQ(noErr, host.render(std::min<UInt32>(8000, frames - done)));
        }
        const double loudness = host.reading(zntl::ZINTEL_PROPERTY_LOUDNESS_LEFT);
        EXPECT_TRUE(std::isfinite(loudness)) << rate;
        // A 997 Hz sine of amplitude 0.1 reads -20 dB on the sine-calibrated
        // scale; at 8 kHz the band edge is lower but still above 997 Hz.
        EXPECT_NEAR(-20.0, loudness, 0.5) << rate;
    }
}

// The view reads the readings on the main thread while the host renders on
// its audio thread.
TEST(MeterEntryThreads, PropertiesAreReadWhileRendering)
{
    MeterHost host;
    ASSERT_EQ(noErr, host.setFormat(2, 48000));
    ASSERT_EQ(noErr, host.initialize());
    // 200 blocks of 480 frames use 96000 frames, exactly the two seconds staged here.
    host.setInput(sines(2, 48000 * 2, 48000));
    std::atomic<bool> started(false), done(false);
    // The reader spins until rendering is about to start, so its reads overlap the renders.
    std::thread reader([&] {
        while (!started.load()) {
            std::this_thread::yield();
        }
        int reads = 0;
        // The reader keeps going until rendering is done, and for at least 100 passes even if
        // rendering finishes first.
        while (!done.load() || reads < 100) {
            for (UInt32 index = zntl::ZINTEL_PROPERTY_LOUDNESS_LEFT; index < zntl::ZINTEL_PROPERTY__count; ++index) {
                // The reset-peak-hold property is written, not read. Its channel alternates
                // between 0 and 1 on successive passes.
                if (zntl::ZINTEL_PROPERTY_RESET_PEAK_HOLD == index) {
                    EXPECT_EQ(noErr, host.writeChannel(index, reads % 2));
                    continue;
                }
                double value = 0;
                UInt32 size = sizeof value;
                EXPECT_EQ(noErr, AudioUnitGetProperty(host.unit(), hwk::AU_PROPERTY_BASE + index,
                                                      kAudioUnitScope_Global, 0, &value, &size));
                // A reading taken mid-render must never be NaN, even while the meter is updating
                // it.
                EXPECT_FALSE(std::isnan(value));
            }
            ++reads;
        }
    });
    started = true;
    for (int block = 0; block < 200; ++block) {
        ASSERT_EQ(noErr, host.render(480));
    }
    done = true;
    reader.join();
}


// The host's audio thread renders while other threads reset the instance,
// switch its parameters and its bypass, read its readings and write their
// resets, and save and restore its state: every call succeeds, the audio
// passes unchanged, and nothing races (the thread sanitizer watches this
// suite). Afterwards, with nothing rendering, a reset acts at once.
TEST(MeterEntryThreads, HostCallsFromOtherThreadsWhileRendering)
{
    for (unsigned channels : {2u, 6u}) {
        MeterHost host;
        ASSERT_EQ(noErr, host.setFormat(channels, 48000));
        ASSERT_EQ(noErr, host.initialize());
        const UInt32 block = 256;
        const unsigned blocks = 400;
        // 401 blocks are staged: 400 for the loop below and one for the render after the other
        // threads have joined.
        host.setInput(sines(channels, static_cast<size_t>(block) * (blocks + 1), 48000));
        std::atomic<bool> done(false);
        std::atomic<int> calls(0);
        std::vector<std::thread> others;
        // This thread resets the instance over and over until rendering finishes.
        others.emplace_back([&] {
            while (!done.load()) {
                EXPECT_EQ(noErr, AudioUnitReset(host.unit(), kAudioUnitScope_Global, 0));
                calls.fetch_add(1);
            }
        });
        others.emplace_back([&] {
            for (unsigned i = 0; !done.load(); ++i) {
                // The upsample value cycles through 0, 1, 2 and 3. Peak hold flips every four
                // iterations, and bypass is on once in every seven.
                EXPECT_EQ(noErr, host.setParameter(zntl::ZINTEL_PARAMETER_UPSAMPLE_RATE, static_cast<float>(i % 4)));
                EXPECT_EQ(noErr, host.setParameter(zntl::ZINTEL_PARAMETER_PEAK_HOLD, static_cast<float>(i / 4 % 2)));
                const UInt32 bypass = 0 == i % 7;
                EXPECT_EQ(noErr, AudioUnitSetProperty(host.unit(), kAudioUnitProperty_BypassEffect,
                                                      kAudioUnitScope_Global, 0, &bypass, sizeof bypass));
                calls.fetch_add(1);
            }
        });
        // This thread reads raw property ids, writes index 7 through writeChannel instead of
        // reading it, clears a clip reading, and round-trips the saved state.
        others.emplace_back([&] {
            for (unsigned i = 0; !done.load(); ++i) {
                for (UInt32 index = 2; index < 11; ++index) {
                    if (7 == index) {
                        EXPECT_EQ(noErr, host.writeChannel(index, i % channels));
                        continue;
                    }
                    double value = 0;
                    UInt32 size = sizeof value;
                    EXPECT_EQ(noErr, AudioUnitGetProperty(host.unit(), 64400 + index, kAudioUnitScope_Global, 0,
                                                          &value, &size));
                    EXPECT_FALSE(std::isnan(value));
                }
                EXPECT_EQ(noErr, host.writeChannel(zntl::ZINTEL_PROPERTY_RESET_CLIP, i % channels));
                // The ClassInfo get hands back a property list that the caller owns. It is set
                // straight back and then released here.
                CFPropertyListRef state = 0;
                UInt32 size = sizeof state;
                EXPECT_EQ(noErr, AudioUnitGetProperty(host.unit(), kAudioUnitProperty_ClassInfo,
                                                      kAudioUnitScope_Global, 0, &state, &size));
                EXPECT_EQ(noErr, AudioUnitSetProperty(host.unit(), kAudioUnitProperty_ClassInfo,
                                                      kAudioUnitScope_Global, 0, &state, sizeof state));
                CFRelease(state);
                calls.fetch_add(1);
            }
        });
        for (unsigned b = 0; b < blocks; ++b) {
            // Render overlaps the other calls: the first blocks wait for them.
            while (b < blocks / 4 && calls.load() < static_cast<int>(b)) {
                std::this_thread::yield();
            }
            ASSERT_EQ(noErr, host.render(block));
            for (unsigned c = 0; c < channels; ++c) {
                // Whether bypassed or metering, each block must match the input at offset b·block
                // byte for byte.
                ASSERT_EQ(0, memcmp(host.m_input.channels[c].data() + static_cast<size_t>(b) * block,
                                    host.m_output[c].data(), block * sizeof(float)))
                    << channels << " channels, block " << b << ", channel " << c;
            }
        }
        done.store(true);
        for (std::thread& thread : others) {
            thread.join();
        }
        // The switching thread may have left bypass on, so it is turned off before the final
        // render, which has to meter.
        const UInt32 off = 0;
        EXPECT_EQ(noErr, AudioUnitSetProperty(host.unit(), kAudioUnitProperty_BypassEffect, kAudioUnitScope_Global,
                                              0, &off, sizeof off));
        ASSERT_EQ(noErr, host.render(block));
        // The final render lifts the peak well above the floor. The reset that follows, with
        // nothing rendering, brings peak and hold back to the floor and loudness to -120 at once.
        EXPECT_GT(host.reading(zntl::ZINTEL_PROPERTY_PEAK_LEFT), LOWEST_DB + 1);
        EXPECT_EQ(noErr, AudioUnitReset(host.unit(), kAudioUnitScope_Global, 0));
        EXPECT_NEAR(LOWEST_DB, host.reading(zntl::ZINTEL_PROPERTY_PEAK_LEFT), 0.01);
        EXPECT_NEAR(LOWEST_DB, host.reading(zntl::ZINTEL_PROPERTY_PEAK_HOLD_LEFT), 0.01);
        EXPECT_EQ(-120.0, host.reading(zntl::ZINTEL_PROPERTY_LOUDNESS_LEFT));
    }
}

// A host should not close the meter, nor uninitialise it, while its audio
// thread renders; when it does, the call waits for the render in progress,
// so that no render meters with kernels or buffers that are going (the
// sanitizers watch this suite). Each render passes its block through
// unchanged, or is refused while the meter is not initialised, or finds it
// closed.
TEST(MeterEntryThreads, CloseAndUninitialiseWhileRendering)
{
    for (int round = 0; round < 8; ++round) {
        MeterHost host;
        ASSERT_EQ(noErr, host.setFormat(2, 48000));
        ASSERT_EQ(noErr, host.initialize());
        const UInt32 block = 480;
        host.setInput(sines(2, static_cast<size_t>(block) * 100, 48000));
        std::atomic<int> rendered(0);
        // Only the audio thread appends to this, and it is read after that thread is joined.
        std::vector<OSStatus> failures;
        std::thread audio([&] {
            // The loop counts every render attempt and stops at the first badComponentInstance,
            // which the render returns once the meter is closed.
            for (OSStatus result = noErr; result != badComponentInstance; rendered.fetch_add(1)) {
                // The 48000-frame input is 100 whole blocks, so wrapping the position lets this
                // thread render indefinitely from aligned offsets.
                host.m_input.position %= host.m_input.channels[0].size();
                const size_t at = host.m_input.position;
                result = host.render(block);
                // A successful render must pass its block unchanged. Being uninitialised or closed
                // are the only refusals accepted, and any other status counts as a failure.
                if (noErr == result) {
                    for (unsigned c = 0; c < 2; ++c) {
                        if (0 != memcmp(host.m_input.channels[c].data() + at, host.m_output[c].data(),
                                        block * sizeof(float))) {
                            failures.push_back(result);
                        }
                    }
                } else if (kAudioUnitErr_Uninitialized != result && badComponentInstance != result) {
                    failures.push_back(result);
                }
            }
        });
        // Waits until at least one more render attempt has finished, so the next uninitialise or
        // close lands while rendering is under way.
        auto awaitRender = [&rendered] {
            const int before = rendered.load();
            while (rendered.load() == before) {
                std::this_thread::yield();
            }
        };
        // Rounds use 0, 1 and 2 uninitialise/initialise cycles in turn before the close.
        for (int cycle = 0; cycle < round % 3; ++cycle) {
            awaitRender();
            EXPECT_EQ(noErr, AudioUnitUninitialize(host.unit()));
            EXPECT_EQ(noErr, host.initialize());
        }
        awaitRender();
        EXPECT_EQ(noErr, host.close());
        audio.join();
        EXPECT_TRUE(failures.empty()) << failures.size() << " renders failed or changed the audio";
    }
}

// The host's input callback throws once, at the first pull: that render
// ends with a status, the next ones pass the audio, and uninitialising and
// closing return at once. Each way of ending runs in a child process that an
// alarm ends, so that a hang fails the test.
TEST(MeterEntryThreads, AHostCallbackThatThrowsEndsOnlyItsRender)
{
    // The threadsafe style re-executes the test binary for each child instead of only forking this
    // possibly multithreaded process.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    const struct {
        const char* name;
        bool uninitialises;
        const char* expected;
    } cases[] = {
        {"uninitialise, then close", true, "renders -10808 0 0, passed 0 1 1, uninitialise 0, close 0\n"},
        {"close at once", false, "renders -10808 0 0, passed 0 1 1, uninitialise 1, close 0\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EXIT(
            {
                alarm(20);
                const UInt32 block = 512;
                MeterHost host;
                if (noErr != host.setFormat(2, 48000) || noErr != host.initialize()) {
                    // A failed setup exits with code 2, so the exit check fails without matching
                    // any expected line.
                    std::_Exit(2);
                }
                host.setInput(sines(2, 3 * block, 48000));
                bool thrown = false;
                host.m_input.onPull = [&thrown](const AudioTimeStamp&) {
                    if (!thrown) {
                        thrown = true;
                        throw std::runtime_error("the host's source failed");
                    }
                };
                OSStatus rendered[3];
                bool passed[3];
                for (int i = 0; i < 3; ++i) {
                    // The input offset is taken before the render, so the output is compared with
                    // the slice that render consumed.
                    const size_t at = host.m_input.position;
                    rendered[i] = host.render(block);
                    passed[i] = 0 == memcmp(host.m_input.channels[0].data() + at, host.m_output[0].data(),
                                            block * sizeof(float))
                                && 0 == memcmp(host.m_input.channels[1].data() + at, host.m_output[1].data(),
                                               block * sizeof(float));
                }
                const OSStatus uninitialised = c.uninitialises ? AudioUnitUninitialize(host.unit()) : 1;
                const OSStatus closed = host.close();
                fprintf(stderr, "renders %d %d %d, passed %d %d %d, uninitialise %d, close %d\n",
                        static_cast<int>(rendered[0]), static_cast<int>(rendered[1]),
                        static_cast<int>(rendered[2]), passed[0], passed[1], passed[2],
                        static_cast<int>(uninitialised), static_cast<int>(closed));
                std::_Exit(0);
            },
            testing::ExitedWithCode(0), c.expected);
    }
}

}

#include "support/realtimewatch.h"

namespace {

// The host's audio thread: rendering through the entry point allocates
// nothing and takes no lock, for every channel count, with parameter
// changes, silence, a factor switch and long host buffers.
TEST(MeterEntry, RenderAllocatesNothingAndLocksNothing)
{
    for (unsigned channels : {1u, 2u, 6u}) {
        MeterHost host;
        ASSERT_EQ(noErr, host.setFormat(channels, 48000));
        ASSERT_EQ(noErr, host.initialize());
        std::vector<std::vector<float>> input = sines(channels, 58000, 48000);
        // Samples that are not finite take the meters' other paths.
        input[0][45000] = std::numeric_limits<float>::quiet_NaN();
        input[channels - 1][46000] = std::numeric_limits<float>::infinity();
        host.setInput(input);
        ASSERT_EQ(noErr, host.render(10000)); // the host's buffers exist before the watch
        OSStatus results[5];
        double reading = 0;
        // The watch counts allocations and lock acquisitions on this thread from here until stop.
        // The parameter changes and silent renders are therefore measured as well.
        qorvtest::RealTimeWatch watch;
        results[0] = host.render(10000);
        host.setParameter(zntl::ZINTEL_PARAMETER_UPSAMPLE_RATE, 3);
        host.setParameter(zntl::ZINTEL_PARAMETER_PEAK_HOLD, 1);
        results[1] = host.render(10000);
        host.m_input.silent = true;
        results[2] = host.render(10000);
        results[3] = host.render(10000);
        host.m_input.silent = false;
        results[4] = host.render(10000);
        watch.stop();
        // The reading is taken after the watch stops, so a get that allocated or locked would not
        // be counted against render.
        reading = host.reading(zntl::ZINTEL_PROPERTY_PEAK_LEFT);
        for (OSStatus result : results) {
            EXPECT_EQ(noErr, result);
        }
        EXPECT_EQ(0, watch.allocations()) << channels << " channels";
        EXPECT_EQ(0, watch.locks()) << channels << " channels";
        // A peak above -100 dB shows the meter still reports signal after the non-finite samples,
        // the silence and the factor switch.
        EXPECT_GT(reading, -100.0);
    }
}

}
