/*
 * Drives the test plug-in through the component entry point and the AudioUnit host API: opening
 * and closing, stream-format checks, initialisation, segmented rendering, silence and bypass
 * flags, scheduled and clamped parameters, custom properties, saved state, buffer checks and view
 * publishing. Each test opens its own instance through a TestHost; rendering and custom properties
 * work only after a format is set and AudioUnitInitialize succeeds, so most tests do both first.
 * TestPlugin's static switches decide how the next instance behaves, which is why the fixture
 * clears them around every test. Some tests call the adapter's methods directly to reach checks
 * that the dispatcher would otherwise answer first.
 */
#include "testplugin.h"

#include "bundle/bundle.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

using namespace hwktest;

namespace {

// The flag a render sets to report silent output; the tests also pass it in to check that a stale
// value is not kept.
const AudioUnitRenderActionFlags SILENT = kAudioUnitRenderAction_OutputIsSilent;
using hwk::AU_PROPERTY_BASE;

class AuPluginTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The switches are static, so a value left set by one test would change every instance
        // opened by the next; TearDown clears them again even when a test fails part way.
        TestPlugin::s_hasViews = false;
        TestPlugin::s_hasPrivateState = false;
        TestPlugin::s_failConstruction = false;
        TestPlugin::s_badIndexedRange = false;
        TestPlugin::s_missingValueText = false;
    }
    void TearDown() override { SetUp(); }

    static float parameter(const TestHost& host, UInt32 id)
    {
        // The -999 start shows up in a failure message if the get fails and leaves the value
        // untouched.
        AudioUnitParameterValue value = -999.0f;
        EXPECT_EQ(noErr, AudioUnitGetParameter(host.unit(), id, kAudioUnitScope_Global, 0, &value));
        return value;
    }
    static void setParameter(const TestHost& host, UInt32 id, float value)
    {
        // A failing ASSERT here leaves only this helper, not the calling test, since gtest returns
        // from the enclosing void function.
        ASSERT_EQ(noErr, AudioUnitSetParameter(host.unit(), id, kAudioUnitScope_Global, 0, value, 0));
    }
};

TEST_F(AuPluginTest, OpensWithDefaultsAndPacksTheVersion)
{
    TestHost host;
    ASSERT_NE(nullptr, host.unit());
    ASSERT_NE(nullptr, host.plugin());
    EXPECT_EQ(0x00010403, GetComponentVersion(host.unit()));
    EXPECT_EQ(0.0f, parameter(host, TEST_PARAMETER_LOUD));
    EXPECT_EQ(1.0f, parameter(host, TEST_PARAMETER_GAIN));
    EXPECT_EQ(0.1f, parameter(host, TEST_PARAMETER_LONG));
    EXPECT_EQ(44100.0, host.plugin()->getSampleRate());
    // The sample rate has its 44.1 kHz default before initialisation, but the channel count stays
    // zero until initialisation makes the kernels.
    EXPECT_EQ(0u, host.plugin()->getChannelCount()) << "kernels come with initialisation";

    CAStreamBasicDescription format;
    UInt32 size = sizeof format;
    ASSERT_EQ(noErr, AudioUnitGetProperty(host.unit(), kAudioUnitProperty_StreamFormat, kAudioUnitScope_Output, 0,
                                          &format, &size));
    // The default output format is 44.1 kHz stereo, non-interleaved 32-bit float.
    EXPECT_TRUE(format == CAStreamBasicDescription(44100.0, 2));
    EXPECT_TRUE(format.IsNonInterleavedFloat32());
}

TEST_F(AuPluginTest, OpenAnswersMemFullWhenConstructionRunsOutOfMemory)
{
    TestPlugin::s_failConstruction = true;
    const int live = TestPlugin::s_live.load();
    ComponentDescription description = {kAudioUnitType_Effect, 1, 2, 0, 0};
    // The unit starts as a non-null pointer, so the check below shows that a failed open writes
    // nullptr back.
    AudioUnit unit = reinterpret_cast<AudioUnit>(&description);
    EXPECT_EQ(memFullErr, OpenComponentWithEntry(test_plugin_entry(), &description, &unit));
    EXPECT_EQ(nullptr, unit);
    // The live count is unchanged, so no TestPlugin is left alive after the failed construction.
    EXPECT_EQ(live, TestPlugin::s_live.load());
}

TEST_F(AuPluginTest, CloseDeletesThePlugin)
{
    const int live = TestPlugin::s_live.load();
    {
        TestHost host;
        // Opening adds exactly one live TestPlugin, and closing the host deletes it again.
        EXPECT_EQ(live + 1, TestPlugin::s_live.load());
    }
    EXPECT_EQ(live, TestPlugin::s_live.load());
}

TEST_F(AuPluginTest, StreamFormatsAreCheckedBeforeInitialisation)
{
    const struct {
        UInt32 in, out;
        OSStatus setResult;
        OSStatus initResult;
    } cases[] = {
        {1, 1, noErr, noErr},
        {2, 2, noErr, noErr},
        {6, 6, noErr, noErr},
        {7, 7, kAudioUnitErr_FormatNotSupported, noErr}, // refused: the default 2 channels stay
        {2, 1, noErr, kAudioUnitErr_FormatNotSupported},
    };
    for (const auto& c : cases) {
        TestHost host;
        EXPECT_EQ(c.setResult, host.setFormat(c.in, c.out)) << c.in << "/" << c.out;
        EXPECT_EQ(c.initResult, AudioUnitInitialize(host.unit())) << c.in << "/" << c.out;
        if (c.initResult == noErr) {
            // For example, the refused 7/7 case initialises with the default 2 channels, while 6/6
            // initialises with 6.
            const unsigned expected = c.setResult == noErr ? c.out : 2;
            EXPECT_EQ(expected, host.plugin()->getChannelCount());
        } else {
            // A refused initialisation makes no kernels, so the count stays at zero.
            EXPECT_EQ(0u, host.plugin()->getChannelCount()) << "a refused initialisation leaves the plug-in alone";
        }
    }
}

TEST_F(AuPluginTest, OnlyNonInterleavedFloatIsAccepted)
{
    TestHost host;
    CAStreamBasicDescription good(48000.0, 2);
    CAStreamBasicDescription interleaved = good;
    // Clearing one flag leaves a float format that is interleaved; a zero or NaN rate and zero
    // channels are refused just like the wrong sample types.
    interleaved.mFormatFlags &= ~kAudioFormatFlagIsNonInterleaved;
    CAStreamBasicDescription integer = good;
    integer.mFormatFlags = kAudioFormatFlagIsSignedInteger | kAudioFormatFlagIsNonInterleaved;
    CAStreamBasicDescription noRate(0.0, 2);
    CAStreamBasicDescription nanRate(NAN, 2);
    CAStreamBasicDescription noChannels(48000.0, 0);
    for (const CAStreamBasicDescription* format : {&interleaved, &integer, &noRate, &nanRate, &noChannels}) {
        EXPECT_EQ(kAudioUnitErr_FormatNotSupported,
                  AudioUnitSetProperty(host.unit(), kAudioUnitProperty_StreamFormat, kAudioUnitScope_Input, 0, format,
                                       sizeof *format));
    }
    // A size one byte short is a bad value, reported with a different code from an unsupported
    // format.
    EXPECT_EQ(kAudioUnitErr_InvalidPropertyValue,
              AudioUnitSetProperty(host.unit(), kAudioUnitProperty_StreamFormat, kAudioUnitScope_Input, 0, &good,
                                   sizeof good - 1));
    EXPECT_EQ(kAudioUnitErr_InvalidScope, AudioUnitSetProperty(host.unit(), kAudioUnitProperty_StreamFormat,
                                                               kAudioUnitScope_Global, 0, &good, sizeof good));
    // Only element 0 of the input and output scopes takes a stream format; Global scope and
    // element 1 get their own codes.
    EXPECT_EQ(kAudioUnitErr_InvalidElement, AudioUnitSetProperty(host.unit(), kAudioUnitProperty_StreamFormat,
                                                                 kAudioUnitScope_Input, 1, &good, sizeof good));
}

TEST_F(AuPluginTest, FormatChangeWhileInitialisedIsRefusedAndRateReachesThePlugin)
{
    TestHost host;
    ASSERT_EQ(noErr, host.setFormat(2, 2, 96000.0));
    ASSERT_EQ(noErr, AudioUnitInitialize(host.unit()));
    EXPECT_EQ(96000.0, host.plugin()->getSampleRate());
    // While initialised, the same format is accepted again, but a different format or a new
    // maximum frame count is refused until the instance is uninitialised.
    EXPECT_EQ(noErr, host.setFormat(2, 2, 96000.0)) << "the same format again is fine";
    EXPECT_EQ(kAudioUnitErr_Initialized, host.setFormat(1, 1, 96000.0));
    EXPECT_EQ(kAudioUnitErr_Initialized, host.setMaxFrames(8192));
    ASSERT_EQ(noErr, AudioUnitUninitialize(host.unit()));
    EXPECT_EQ(noErr, host.setFormat(1, 1, 48000.0));
    ASSERT_EQ(noErr, AudioUnitInitialize(host.unit()));
    EXPECT_EQ(1u, host.plugin()->getChannelCount());
    EXPECT_EQ(48000.0, host.plugin()->getSampleRate());
}

TEST_F(AuPluginTest, RenderPassesAudioThroughBitExactInSegments)
{
    const UInt32 channelCounts[] = {1, 2, 3, 4, 5, 6};
    // An odd last segment leaves a frame after the stereo pairs.
    const UInt32 frameCounts[] = {1, 4096, 10000, 10001};
    for (UInt32 channels : channelCounts) {
        for (UInt32 frames : frameCounts) {
            TestHost host;
            ASSERT_EQ(noErr, host.setFormat(channels, channels));
            // The default limit refuses more than 4096 frames, as the buffer test shows, so it is
            // raised to fit the largest case; the adapter still hands the kernels segments of at
            // most 4096.
            ASSERT_EQ(noErr, host.setMaxFrames(10001));
            ASSERT_EQ(noErr, AudioUnitInitialize(host.unit()));
            host.setInput(channels, frames, test_signal);
            host.prepareOutput(channels, frames);
            ASSERT_EQ(noErr, host.render(frames)) << channels << " x " << frames;
            for (UInt32 c = 0; c < channels; ++c) {
                // At the default gain of 1.0 each output channel must match its input bit for bit,
                // which memcmp checks over the raw floats.
                ASSERT_EQ(0, memcmp(host.m_input.channels[c].data(), host.m_output[c].data(), frames * sizeof(float)))
                    << "channel " << c << " of " << channels << " x " << frames;
                TestKernel* kernel = host.plugin()->kernel(c);
                // This is the frame count divided by 4096, rounded up; for example, 10001 frames
                // gives 3 segments of 4096, 4096 and 1809.
                const unsigned expected = (frames + 4095) / 4096;
                ASSERT_EQ(expected, kernel->m_calls.load());
                for (unsigned k = 0; k < expected; ++k) {
                    // Every segment but the last is full; the last one holds what remains after
                    // the full segments.
                    EXPECT_EQ(k + 1 < expected ? 4096u : frames - 4096u * k, kernel->m_segments[k]);
                }
            }
            // Even a render split into three segments reads the parameters only once.
            EXPECT_EQ(1u, host.plugin()->m_updates.load()) << "parameters are read once per render call";
        }
    }
}

TEST_F(AuPluginTest, SilenceIsReportedOnlyWhenEveryKernelIsSilent)
{
    const struct {
        bool inputSilent;
        bool loud;
        AudioUnitRenderActionFlags hostFlags;
        bool outputSilent;
    } cases[] = {
        {true, false, 0, true},
        {false, false, 0, false},
        {false, false, SILENT, false}, // a stale host flag is not taken for the input's
        {true, true, 0, false},
    };
    // Both mono and stereo are run, because silence is reported only when every kernel is silent.
    for (UInt32 channels : {1u, 2u}) {
        for (const auto& c : cases) {
            TestHost host;
            ASSERT_EQ(noErr, host.setFormat(channels, channels));
            ASSERT_EQ(noErr, AudioUnitInitialize(host.unit()));
            setParameter(host, TEST_PARAMETER_LOUD, c.loud ? 1.0f : 0.0f);
            // The samples are zeros in every case, so only the input's silent flag differs between
            // cases, not the data.
            host.setInput(channels, 64, [](unsigned, size_t) { return 0.0f; });
            host.m_input.silent = c.inputSilent;
            host.prepareOutput(channels, 64);
            AudioUnitRenderActionFlags flags = c.hostFlags;
            ASSERT_EQ(noErr, host.render(64, &flags));
            EXPECT_EQ(c.outputSilent, 0 != (flags & SILENT))
                << channels << " channels, input silent " << c.inputSilent << ", loud " << c.loud;
        }
    }
}

TEST_F(AuPluginTest, BypassPassesInputAndRunsNoKernel)
{
    TestHost host;
    ASSERT_EQ(noErr, host.setFormat(2, 2));
    ASSERT_EQ(noErr, AudioUnitInitialize(host.unit()));
    // With gain at 2, any processing would change the output, so equal input and output prove the
    // input went straight through.
    setParameter(host, TEST_PARAMETER_GAIN, 2.0f);
    UInt32 bypass = 1;
    ASSERT_EQ(noErr, AudioUnitSetProperty(host.unit(), kAudioUnitProperty_BypassEffect, kAudioUnitScope_Global, 0,
                                          &bypass, sizeof bypass));
    host.setInput(2, 100, test_signal);
    host.m_input.silent = true;
    host.prepareOutput(2, 100);
    AudioUnitRenderActionFlags flags = 0;
    ASSERT_EQ(noErr, host.render(100, &flags));
    EXPECT_EQ(0, memcmp(host.m_input.channels[1].data(), host.m_output[1].data(), 100 * sizeof(float)));
    // No parameter read and no kernel call: bypass skips the plug-in entirely.
    EXPECT_EQ(0u, host.plugin()->m_updates.load());
    EXPECT_EQ(0u, host.plugin()->kernel(0)->m_calls.load());
    EXPECT_TRUE(flags & SILENT) << "the input's silence passes through";

    bypass = 0;
    ASSERT_EQ(noErr, AudioUnitSetProperty(host.unit(), kAudioUnitProperty_BypassEffect, kAudioUnitScope_Global, 0,
                                          &bypass, sizeof bypass));
    // Rewinding the input makes the second render read the same samples as the first.
    host.m_input.position = 0;
    ASSERT_EQ(noErr, host.render(100));
    // With bypass off, the gain of 2 applies again: sample 1 comes out as twice its input.
    EXPECT_EQ(2.0f * host.m_input.channels[0][1], host.m_output[0][1]);
}

TEST_F(AuPluginTest, ScheduledParametersSplitTheBlock)
{
    TestHost host;
    ASSERT_EQ(noErr, host.setFormat(2, 2));
    ASSERT_EQ(noErr, AudioUnitInitialize(host.unit()));
    // Each sample gets its own value, i plus 1000 times the channel, so a wrong gain or a swapped
    // channel shows at its exact position.
    host.setInput(2, 512, [](unsigned c, size_t i) { return static_cast<float>(i + 1000 * c); });
    host.prepareOutput(2, 512);
    // The events are given out of order; the block splits at 100 and 300, while the Mode change at
    // 600 lies past the 512-frame block and so does not split it.
    const AudioUnitParameterEvent events[] = {
        {kAudioUnitScope_Global, 0, TEST_PARAMETER_GAIN, kParameterEvent_Immediate, 300, 0.5f},
        {kAudioUnitScope_Global, 0, TEST_PARAMETER_GAIN, kParameterEvent_Immediate, 100, 2.0f},
        {kAudioUnitScope_Global, 0, TEST_PARAMETER_MODE, kParameterEvent_Immediate, 600, 3.0f},
    };
    ASSERT_EQ(noErr, AudioUnitScheduleParameters(host.unit(), events, 3));
    ASSERT_EQ(noErr, host.render(512));
    for (unsigned c = 0; c < 2; ++c) {
        TestKernel* kernel = host.plugin()->kernel(c);
        ASSERT_EQ(3u, kernel->m_calls.load());
        EXPECT_EQ(100u, kernel->m_segments[0]);
        EXPECT_EQ(200u, kernel->m_segments[1]);
        // The segments are 100, 200 and 212, the 512 frames that remain after frame 300.
        EXPECT_EQ(212u, kernel->m_segments[2]);
        for (size_t i = 0; i < 512; ++i) {
            const float in = static_cast<float>(i + 1000 * c);
            // Gain is 1.0 before frame 100, 2.0 from the event at 100, and 0.5 from the event at
            // 300.
            const float gain = i < 100 ? 1.0f : i < 300 ? 2.0f : 0.5f;
            ASSERT_EQ(gain * in, host.m_output[c][i]) << c << ":" << i;
        }
    }
    EXPECT_EQ(0.5f, parameter(host, TEST_PARAMETER_GAIN));
    EXPECT_EQ(3.0f, parameter(host, TEST_PARAMETER_MODE)) << "a change past the block applies after it";
    // The parameters are read once per segment, three times here, not once for the whole render
    // call.
    EXPECT_EQ(3u, host.plugin()->m_updates.load());

    host.m_input.position = 0;
    ASSERT_EQ(noErr, host.render(512));
    // The second render has no scheduled events, so it adds a single call: 3 + 1 = 4.
    EXPECT_EQ(4u, host.plugin()->kernel(0)->m_calls.load()) << "scheduled changes last one render call";

    const AudioUnitParameterEvent bad[] = {
        {kAudioUnitScope_Global, 0, TEST_PARAMETER__count, kParameterEvent_Immediate, 0, 1.0f},
    };
    EXPECT_EQ(kAudioUnitErr_InvalidParameter, AudioUnitScheduleParameters(host.unit(), bad, 1));
    AudioUnitParameterEvent ramp = events[0];
    // An event type other than immediate is refused as a bad parameter, as is one event more than
    // the base's maximum.
    ramp.eventType = 2;
    EXPECT_EQ(paramErr, AudioUnitScheduleParameters(host.unit(), &ramp, 1));
    std::vector<AudioUnitParameterEvent> many(AUBase::kMaxScheduledParameterEvents + 1, events[0]);
    EXPECT_EQ(paramErr, AudioUnitScheduleParameters(host.unit(), many.data(), static_cast<UInt32>(many.size())));
}

TEST_F(AuPluginTest, HostParameterValuesAreClampedIntoRange)
{
    TestHost host;
    const struct {
        UInt32 id;
        float value;
        float stored;
    } cases[] = {
        {TEST_PARAMETER_GAIN, 5.0f, 2.0f},     {TEST_PARAMETER_GAIN, -7.0f, -2.0f},
        {TEST_PARAMETER_GAIN, NAN, 1.0f},      {TEST_PARAMETER_GAIN, 0.25f, 0.25f},
        {TEST_PARAMETER_MODE, 99.0f, 3.0f},    {TEST_PARAMETER_MODE, -1.0f, 0.0f},
        {TEST_PARAMETER_LOUD, INFINITY, 1.0f}, {TEST_PARAMETER_LONG, -INFINITY, 0.0f},
    };
    for (const auto& c : cases) {
        setParameter(host, c.id, c.value);
        EXPECT_EQ(c.stored, parameter(host, c.id)) << c.id << " " << c.value;
    }
    // An id at the parameter count and a non-Global scope both get InvalidParameter; element 1
    // gets InvalidElement.
    EXPECT_EQ(kAudioUnitErr_InvalidParameter,
              AudioUnitSetParameter(host.unit(), TEST_PARAMETER__count, kAudioUnitScope_Global, 0, 1.0f, 0));
    EXPECT_EQ(kAudioUnitErr_InvalidParameter,
              AudioUnitSetParameter(host.unit(), 0, kAudioUnitScope_Input, 0, 1.0f, 0));
    EXPECT_EQ(kAudioUnitErr_InvalidElement, AudioUnitSetParameter(host.unit(), 0, kAudioUnitScope_Global, 1, 1.0f, 0));

    // The plug-in hears the clamped value.
    ASSERT_EQ(noErr, AudioUnitInitialize(host.unit()));
    // 1e30 is clamped when stored, so the render hands the plug-in 2.0 as the gain.
    setParameter(host, TEST_PARAMETER_GAIN, 1e30f);
    host.setInput(2, 8, test_signal);
    host.prepareOutput(2, 8);
    ASSERT_EQ(noErr, host.render(8));
    EXPECT_EQ(2.0, host.plugin()->m_lastParameters[TEST_PARAMETER_GAIN]);
}

TEST_F(AuPluginTest, CustomPropertiesMapToTheGlobalRangeFrom64400)
{
    // Hosts and saved views know the readings by these ids.
    EXPECT_EQ(64400u, AU_PROPERTY_BASE);
    TestHost host;
    UInt32 size = 0;
    Boolean writable = false;
    ASSERT_EQ(noErr, AudioUnitGetPropertyInfo(host.unit(), AU_PROPERTY_BASE + TEST_PROPERTY_LEFT,
                                              kAudioUnitScope_Global, 0, &size, &writable));
    // Each custom property reports its own size: 8 bytes for the reading, 4 for the reset channel.
    EXPECT_EQ(8u, size);
    EXPECT_TRUE(writable);
    ASSERT_EQ(noErr, AudioUnitGetPropertyInfo(host.unit(), AU_PROPERTY_BASE + TEST_PROPERTY_RESET,
                                              kAudioUnitScope_Global, 0, &size, &writable));
    EXPECT_EQ(4u, size);
    double reading = 0;
    size = sizeof reading;
    // Before initialisation, custom properties can be neither read nor written.
    EXPECT_EQ(kAudioUnitErr_Uninitialized,
              AudioUnitGetProperty(host.unit(), AU_PROPERTY_BASE, kAudioUnitScope_Global, 0, &reading, &size));
    unsigned channel = 0;
    EXPECT_EQ(kAudioUnitErr_Uninitialized,
              AudioUnitSetProperty(host.unit(), AU_PROPERTY_BASE + TEST_PROPERTY_RESET, kAudioUnitScope_Global, 0,
                                   &channel, sizeof channel));
    // Ids beside the range and other scopes go to the base.
    for (UInt32 id : {AU_PROPERTY_BASE - 1, AU_PROPERTY_BASE + TEST_PROPERTY__count}) {
        EXPECT_EQ(kAudioUnitErr_InvalidProperty,
                  AudioUnitGetPropertyInfo(host.unit(), id, kAudioUnitScope_Global, 0, &size, &writable));
    }
    EXPECT_EQ(kAudioUnitErr_InvalidProperty,
              AudioUnitGetPropertyInfo(host.unit(), AU_PROPERTY_BASE, kAudioUnitScope_Input, 0, &size, &writable));

    ASSERT_EQ(noErr, host.setFormat(2, 2));
    ASSERT_EQ(noErr, AudioUnitInitialize(host.unit()));
    // Each channel gets a ramp of its own, so the right reading, the last sample of channel 1, is
    // 2 × 0.01 × 15.
    host.setInput(2, 16, [](unsigned c, size_t i) { return static_cast<float>(c + 1) * 0.01f * static_cast<float>(i); });
    host.prepareOutput(2, 16);
    ASSERT_EQ(noErr, host.render(16));
    size = sizeof reading;
    ASSERT_EQ(noErr, AudioUnitGetProperty(host.unit(), AU_PROPERTY_BASE + TEST_PROPERTY_RIGHT, kAudioUnitScope_Global,
                                          0, &reading, &size));
    EXPECT_EQ(8u, size);
    // The expected value is computed in float and then widened, matching the reading exactly.
    EXPECT_EQ(static_cast<double>(2.0f * 0.01f * 15.0f), reading);

    // The reset property takes a channel index; writing 1 makes only kernel 1 record a request.
    channel = 1;
    EXPECT_EQ(noErr, AudioUnitSetProperty(host.unit(), AU_PROPERTY_BASE + TEST_PROPERTY_RESET, kAudioUnitScope_Global,
                                          0, &channel, sizeof channel));
    EXPECT_EQ(1, host.plugin()->kernel(1)->m_resetRequests.load());
    channel = 0;
    EXPECT_EQ(kAudioUnitErr_InvalidPropertyValue,
              AudioUnitSetProperty(host.unit(), AU_PROPERTY_BASE + TEST_PROPERTY_REFUSED, kAudioUnitScope_Global, 0,
                                   &channel, sizeof channel))
        << "a value the plug-in refuses";
}

TEST_F(AuPluginTest, BadPropertySizesAndPointersFailWithoutTouchingMemory)
{
    TestHost host;
    ASSERT_EQ(noErr, host.setFormat(1, 1));
    ASSERT_EQ(noErr, AudioUnitInitialize(host.unit()));
    const UInt32 reset = AU_PROPERTY_BASE + TEST_PROPERTY_RESET;
    unsigned channel = 0;
    // Sizes 3 and 8 and a null pointer are all refused for the 4-byte property, and no kernel
    // records a reset request.
    EXPECT_EQ(kAudioUnitErr_InvalidPropertyValue,
              AudioUnitSetProperty(host.unit(), reset, kAudioUnitScope_Global, 0, &channel, 3));
    EXPECT_EQ(kAudioUnitErr_InvalidPropertyValue,
              AudioUnitSetProperty(host.unit(), reset, kAudioUnitScope_Global, 0, &channel, 8));
    EXPECT_EQ(kAudioUnitErr_InvalidPropertyValue,
              AudioUnitSetProperty(host.unit(), reset, kAudioUnitScope_Global, 0, nullptr, 4));
    EXPECT_EQ(0, host.plugin()->kernel(0)->m_resetRequests.load());

    // A buffer smaller than the property gets nothing.
    unsigned char small[7];
    // The 0xAB fill is a sentinel: any byte the refused read wrote would no longer match it.
    memset(small, 0xAB, sizeof small);
    UInt32 size = sizeof small;
    EXPECT_EQ(kAudioUnitErr_InvalidPropertyValue,
              AudioUnitGetProperty(host.unit(), AU_PROPERTY_BASE, kAudioUnitScope_Global, 0, small, &size));
    for (unsigned char b : small) {
        EXPECT_EQ(0xAB, b);
    }
    // A null size pointer gives paramErr, while a null buffer with a size pointer asks for the
    // size.
    EXPECT_EQ(paramErr, AudioUnitGetProperty(host.unit(), AU_PROPERTY_BASE, kAudioUnitScope_Global, 0, small, nullptr));
    size = 0;
    EXPECT_EQ(noErr, AudioUnitGetProperty(host.unit(), AU_PROPERTY_BASE, kAudioUnitScope_Global, 0, nullptr, &size));
    EXPECT_EQ(8u, size) << "a null buffer asks for the size";

    // A mono instance has no right-channel reading: the host reads zeros,
    // not what its buffer held.
    double reading;
    // The 0xAB fill makes any leftover bytes show, so a zero reading proves the adapter wrote
    // zeros.
    memset(&reading, 0xAB, sizeof reading);
    size = sizeof reading;
    ASSERT_EQ(noErr, AudioUnitGetProperty(host.unit(), AU_PROPERTY_BASE + TEST_PROPERTY_RIGHT, kAudioUnitScope_Global,
                                          0, &reading, &size));
    EXPECT_EQ(0.0, reading);

    // Direct calls, as a view would make them without the dispatcher.
    TestAuPlugin* adapter = host.adapter();
    // Called without the dispatcher, the adapter itself refuses a null buffer on get and on set.
    EXPECT_EQ(kAudioUnitErr_InvalidPropertyValue,
              adapter->GetProperty(AU_PROPERTY_BASE, kAudioUnitScope_Global, 0, nullptr));
    EXPECT_EQ(kAudioUnitErr_InvalidPropertyValue,
              adapter->SetProperty(reset, kAudioUnitScope_Global, 0, nullptr, 4));
}

TEST_F(AuPluginTest, ParameterInfoAndValueTexts)
{
    TestHost host;
    const struct {
        UInt32 id;
        const char* name;
        AudioUnitParameterUnit unit;
        float minValue, maxValue, defaultValue;
    } cases[] = {
        {TEST_PARAMETER_LOUD, "Loud", kAudioUnitParameterUnit_Boolean, 0, 1, 0},
        {TEST_PARAMETER_GAIN, "Gain", kAudioUnitParameterUnit_Generic, -2, 2, 1},
        {TEST_PARAMETER_MODE, "Mode", kAudioUnitParameterUnit_Indexed, 0, 3, 0},
    };
    for (const auto& c : cases) {
        AudioUnitParameterInfo info;
        UInt32 size = sizeof info;
        ASSERT_EQ(noErr, AudioUnitGetProperty(host.unit(), kAudioUnitProperty_ParameterInfo, kAudioUnitScope_Global,
                                              c.id, &info, &size));
        // Each name is expected both as the C string and as an ASCII CF string, which the caller
        // must release.
        EXPECT_STREQ(c.name, info.name);
        EXPECT_STREQ(c.name, CFStringGetCStringPtr(info.cfNameString, kCFStringEncodingASCII));
        EXPECT_EQ(0xC0000000u | 0x00000010u | 0x08000000u, info.flags);
        EXPECT_EQ(c.unit, info.unit);
        EXPECT_EQ(c.minValue, info.minValue);
        EXPECT_EQ(c.maxValue, info.maxValue);
        EXPECT_EQ(c.defaultValue, info.defaultValue);
        CFRelease(info.cfNameString);
    }

    // A long UTF-8 name: no CF name (it is not ASCII), and the field keeps
    // whole characters only.
    AudioUnitParameterInfo info;
    UInt32 size = sizeof info;
    ASSERT_EQ(noErr, AudioUnitGetProperty(host.unit(), kAudioUnitProperty_ParameterInfo, kAudioUnitScope_Global,
                                          TEST_PARAMETER_LONG, &info, &size));
    EXPECT_EQ(nullptr, info.cfNameString);
    EXPECT_EQ(0xC0000000u, info.flags);
    // The fixed field holds 50 bytes of the name; the 2-byte accent that would start at byte 50 is
    // dropped whole, not split.
    EXPECT_EQ(std::string(LONG_PARAMETER_NAME, 50), std::string(info.name)) << "the accent at bytes 50-51 is dropped";

    // An id at the parameter count and a non-Global scope are both refused as invalid parameters.
    EXPECT_EQ(kAudioUnitErr_InvalidParameter,
              AudioUnitGetProperty(host.unit(), kAudioUnitProperty_ParameterInfo, kAudioUnitScope_Global,
                                   TEST_PARAMETER__count, &info, &size));
    EXPECT_EQ(kAudioUnitErr_InvalidParameter,
              AudioUnitGetProperty(host.unit(), kAudioUnitProperty_ParameterInfo, kAudioUnitScope_Output, 0, &info,
                                   &size));

    CFArrayRef strings = nullptr;
    size = sizeof strings;
    ASSERT_EQ(noErr, AudioUnitGetProperty(host.unit(), kAudioUnitProperty_ParameterValueStrings,
                                          kAudioUnitScope_Global, TEST_PARAMETER_MODE, &strings, &size));
    // Indexed Mode covers 0 to 3, so it has four texts, one per value, which the caller owns and
    // releases.
    ASSERT_EQ(4, CFArrayGetCount(strings));
    const char* expected[] = {"A", "B", "C", "D"};
    for (CFIndex i = 0; i < 4; ++i) {
        EXPECT_STREQ(expected[i], CFStringGetCStringPtr(static_cast<CFStringRef>(CFArrayGetValueAtIndex(strings, i)),
                                                        kCFStringEncodingASCII));
    }
    CFRelease(strings);

    // A boolean has no texts: the adapter answers noErr and leaves the
    // array alone; the host is told there is no such property.
    CFArrayRef untouched = reinterpret_cast<CFArrayRef>(&info);
    EXPECT_EQ(noErr, host.adapter()->GetParameterValueStrings(kAudioUnitScope_Global, TEST_PARAMETER_LOUD, &untouched));
    EXPECT_EQ(reinterpret_cast<CFArrayRef>(&info), untouched);
    EXPECT_EQ(kAudioUnitErr_InvalidProperty,
              AudioUnitGetProperty(host.unit(), kAudioUnitProperty_ParameterValueStrings, kAudioUnitScope_Global,
                                   TEST_PARAMETER_LOUD, &strings, &size));
    EXPECT_EQ(kAudioUnitErr_InvalidParameter,
              host.adapter()->GetParameterValueStrings(kAudioUnitScope_Input, TEST_PARAMETER_MODE, &strings));
    // A null out pointer is accepted with noErr.
    EXPECT_EQ(noErr, host.adapter()->GetParameterValueStrings(kAudioUnitScope_Global, TEST_PARAMETER_MODE, nullptr));

    UInt32 ids[TEST_PARAMETER__count];
    size = sizeof ids;
    ASSERT_EQ(noErr, AudioUnitGetProperty(host.unit(), kAudioUnitProperty_ParameterList, kAudioUnitScope_Global, 0,
                                          ids, &size));
    // The parameter list fills the whole array, and the fourth entry is id 3.
    EXPECT_EQ(sizeof ids, size);
    EXPECT_EQ(3u, ids[3]);
}

TEST(Utf8PrefixTest, NeverSplitsASequence)
{
    const struct {
        const char* name;
        size_t size;
        size_t length;
    } cases[] = {
        {"abc", 52, 3},
        {"abcd", 4, 3},
        {"ab\xc3\xa9", 4, 2},          // 2-byte sequence cut after its first byte
        {"ab\xc3\xa9", 5, 4},          // fits with the terminator
        {"a\xe2\x82\xac", 4, 1},       // 3-byte sequence cut after two bytes
        {"\xf0\x9f\x8e\xb5x", 4, 0},   // 4-byte sequence at the start
        {"\xf0\x9f\x8e\xb5x", 5, 4},
        {"", 1, 0},
        {"abc", 0, 0},
    };
    for (const auto& c : cases) {
        // A size of 0 leaves no room even for the terminator, so nothing is kept.
        EXPECT_EQ(c.length, hwk::get_utf8_prefix_length(c.name, c.size)) << c.name << " in " << c.size;
    }
}

TEST_F(AuPluginTest, SavedStateRoundTripsWithThePrivateBlock)
{
    // With private state on, the saved dictionary gets an extra data block from the plug-in.
    TestPlugin::s_hasPrivateState = true;
    TestHost host;
    setParameter(host, TEST_PARAMETER_GAIN, 0.25f);
    setParameter(host, TEST_PARAMETER_MODE, 2.0f);
    CFPropertyListRef state = nullptr;
    UInt32 size = sizeof state;
    ASSERT_EQ(noErr, AudioUnitGetProperty(host.unit(), kAudioUnitProperty_ClassInfo, kAudioUnitScope_Global, 0, &state,
                                          &size));
    ASSERT_NE(nullptr, state);
    ASSERT_EQ(CFDictionaryGetTypeID(), CFGetTypeID(state));
    CFDictionaryRef dictionary = static_cast<CFDictionaryRef>(state);
    // Seven entries: the six standard keys checked below plus the private block.
    EXPECT_EQ(7, CFDictionaryGetCount(dictionary));
    for (const char* key : {"version", "type", "subtype", "manufacturer", "data", "name"}) {
        CFStringRef cfKey = CFStringCreateWithCString(kCFAllocatorDefault, key, kCFStringEncodingASCII);
        EXPECT_TRUE(CFDictionaryContainsKey(dictionary, cfKey)) << key;
        CFRelease(cfKey);
    }
    CFDataRef block = static_cast<CFDataRef>(CFDictionaryGetValue(dictionary, CFSTR("com.quorvane.hwk.data")));
    ASSERT_NE(nullptr, block);
    // The block holds 14 bytes with a NUL inside, so both sides are built with explicit lengths to
    // keep the bytes after it.
    EXPECT_EQ(std::string("private\0state", 14),
              std::string(reinterpret_cast<const char*>(CFDataGetBytePtr(block)), CFDataGetLength(block)));

    // The parameters are changed before the restore, so reading the saved values back proves the
    // restore applied them.
    setParameter(host, TEST_PARAMETER_GAIN, -1.0f);
    setParameter(host, TEST_PARAMETER_MODE, 0.0f);
    ASSERT_EQ(noErr, AudioUnitSetProperty(host.unit(), kAudioUnitProperty_ClassInfo, kAudioUnitScope_Global, 0, &state,
                                          sizeof state));
    EXPECT_EQ(0.25f, parameter(host, TEST_PARAMETER_GAIN));
    EXPECT_EQ(2.0f, parameter(host, TEST_PARAMETER_MODE));
    // The plug-in is handed its private block exactly once, byte for byte.
    ASSERT_EQ(1u, host.plugin()->m_restored.size());
    EXPECT_EQ(std::string("private\0state", 14), host.plugin()->m_restored[0]);
    CFRelease(state);
}

TEST_F(AuPluginTest, SavedStateWithoutPrivateStateIsTheBasesDictionary)
{
    TestHost host;
    CFPropertyListRef state = nullptr;
    ASSERT_EQ(noErr, host.adapter()->SaveState(&state));
    CFPropertyListRef base = nullptr;
    // The base's SaveState is called directly to get the dictionary the adapter should produce
    // when it has no private state.
    ASSERT_EQ(noErr, host.adapter()->AUBase::SaveState(&base));
    EXPECT_TRUE(CFEqual(state, base));
    EXPECT_FALSE(CFDictionaryContainsKey(static_cast<CFDictionaryRef>(state), CFSTR(HWK_AU_STATE_KEY)));
    ASSERT_EQ(noErr, host.adapter()->RestoreState(state));
    // With no private key in the state, the plug-in's restore is never called.
    EXPECT_TRUE(host.plugin()->m_restored.empty()) << "no key, nothing for the plug-in";
    CFRelease(state);
    CFRelease(base);
}

// Damaged states are refused as a whole: the parameters keep their values.
TEST_F(AuPluginTest, DamagedStatesAreRefusedAndChangeNothing)
{
    TestHost host;
    CFPropertyListRef good = nullptr;
    setParameter(host, TEST_PARAMETER_GAIN, 0.5f);
    ASSERT_EQ(noErr, host.adapter()->SaveState(&good));
    setParameter(host, TEST_PARAMETER_GAIN, 1.5f);

    // Returns a mutable copy of the saved state with one key replaced, or removed when the value
    // is null; the caller releases it.
    auto variant = [&](CFStringRef key, CFTypeRef value) {
        CFMutableDictionaryRef copy =
            CFDictionaryCreateMutableCopy(kCFAllocatorDefault, 0, static_cast<CFDictionaryRef>(good));
        if (value) {
            CFDictionarySetValue(copy, key, value);
        } else {
            CFDictionaryRemoveValue(copy, key);
        }
        return copy;
    };
    // Data blocks that, as their names say, are truncated, carry too large a count, or use a bad
    // scope; each takes the place of the saved data.
    const UInt8 truncatedBytes[] = {0, 0, 0, 0, 0, 0, 0, 4, 0, 0, 0, 1};
    const UInt8 countTooBig[] = {0, 0, 0, 0, 0xff, 0xff, 0xff, 0xff, 0, 0, 0, 1, 0, 0, 0, 0};
    const UInt8 badScope[] = {0, 0, 0, 9, 0, 0, 0, 0};
    CFDataRef truncated = CFDataCreate(kCFAllocatorDefault, truncatedBytes, sizeof truncatedBytes);
    CFDataRef tooBig = CFDataCreate(kCFAllocatorDefault, countTooBig, sizeof countTooBig);
    CFDataRef scope = CFDataCreate(kCFAllocatorDefault, badScope, sizeof badScope);
    SInt32 other = 7;
    CFNumberRef otherNumber = CFNumberCreate(kCFAllocatorDefault, kCFNumberSInt32Type, &other);
    // Eight damaged states: the private key holding something other than data, data damaged in
    // three ways or not data at all, a mismatched subtype or version, and a missing manufacturer.
    CFMutableDictionaryRef variants[] = {
        variant(CFSTR(HWK_AU_STATE_KEY), CFSTR("not data")),
        variant(CFSTR("data"), truncated),
        variant(CFSTR("data"), tooBig),
        variant(CFSTR("data"), scope),
        variant(CFSTR("data"), CFSTR("not data")),
        variant(CFSTR("subtype"), otherNumber),
        variant(CFSTR("version"), otherNumber),
        variant(CFSTR("manufacturer"), nullptr),
    };
    for (CFMutableDictionaryRef state : variants) {
        EXPECT_EQ(kAudioUnitErr_InvalidPropertyValue,
                  AudioUnitSetProperty(host.unit(), kAudioUnitProperty_ClassInfo, kAudioUnitScope_Global, 0, &state,
                                       sizeof state));
        // Gain still reads 1.5 after each refusal, so nothing of the damaged state was applied.
        EXPECT_EQ(1.5f, parameter(host, TEST_PARAMETER_GAIN));
        CFRelease(state);
    }
    EXPECT_TRUE(host.plugin()->m_restored.empty());
    CFPropertyListRef notADictionary = CFSTR("state");
    EXPECT_EQ(kAudioUnitErr_InvalidPropertyValue, host.adapter()->RestoreState(notADictionary));
    // A state that is not a dictionary, a null state, and a null pointer passed through the
    // property are all refused.
    EXPECT_EQ(kAudioUnitErr_InvalidPropertyValue, host.adapter()->RestoreState(nullptr));
    CFPropertyListRef nullState = nullptr;
    EXPECT_EQ(kAudioUnitErr_InvalidPropertyValue,
              AudioUnitSetProperty(host.unit(), kAudioUnitProperty_ClassInfo, kAudioUnitScope_Global, 0, &nullState,
                                   sizeof nullState));

    // Parameters this version does not know are skipped; the rest applies.
    const UInt8 unknownId[] = {0, 0, 0, 0, 0, 0, 0, 2, 0, 0, 0, 99, 0x3f, 0x80, 0, 0, 0, 0, 0, 1, 0x3e, 0x80, 0, 0};
    CFDataRef unknown = CFDataCreate(kCFAllocatorDefault, unknownId, sizeof unknownId);
    CFMutableDictionaryRef skipped = variant(CFSTR("data"), unknown);
    EXPECT_EQ(noErr, host.adapter()->RestoreState(skipped));
    // The known entry in the block still applies, so gain reads 0.25 even though the unknown id
    // was skipped.
    EXPECT_EQ(0.25f, parameter(host, TEST_PARAMETER_GAIN));
    CFRelease(skipped);
    CFRelease(unknown);
    CFRelease(truncated);
    CFRelease(tooBig);
    CFRelease(scope);
    CFRelease(otherNumber);
    CFRelease(good);
}

TEST_F(AuPluginTest, ResetResetsEveryKernel)
{
    TestHost host;
    ASSERT_EQ(noErr, host.setFormat(2, 2));
    ASSERT_EQ(noErr, AudioUnitInitialize(host.unit()));
    // A global reset reaches every kernel, once each.
    EXPECT_EQ(noErr, AudioUnitReset(host.unit(), kAudioUnitScope_Global, 0));
    EXPECT_EQ(1, host.plugin()->kernel(0)->m_resets.load());
    EXPECT_EQ(1, host.plugin()->kernel(1)->m_resets.load());
}

TEST_F(AuPluginTest, RenderChecksTheHostsBuffers)
{
    TestHost host;
    ASSERT_EQ(noErr, host.setFormat(2, 2));
    host.setInput(2, 64, test_signal);
    host.prepareOutput(2, 64);
    // An uninitialised instance refuses to render at all.
    EXPECT_EQ(kAudioUnitErr_Uninitialized, host.render(64));
    ASSERT_EQ(noErr, AudioUnitInitialize(host.unit()));
    // 4097 frames is one more than the default maximum of 4096.
    EXPECT_EQ(kAudioUnitErr_TooManyFramesToProcess, host.render(4097));

    // The list the host renders into is changed one field at a time, each restored before the
    // next, so every call has a single fault.
    AudioBufferList* list = host.outputList();
    list->mBuffers[1].mDataByteSize = 63 * sizeof(float);
    EXPECT_EQ(paramErr, host.render(64)) << "a buffer shorter than the frame count";
    list->mBuffers[1].mDataByteSize = 64 * sizeof(float);
    list->mNumberBuffers = 1;
    EXPECT_EQ(paramErr, host.render(64)) << "fewer buffers than channels";
    list->mNumberBuffers = 2;
    list->mBuffers[0].mNumberChannels = 2;
    EXPECT_EQ(paramErr, host.render(64)) << "an interleaved buffer";
    list->mBuffers[0].mNumberChannels = 1;
    // Each bad buffer was refused before any parameters were read.
    EXPECT_EQ(0u, host.plugin()->m_updates.load());

    // Buffers without memory get the instance's, processed in place.
    list->mBuffers[0].mData = nullptr;
    // At gain 1.0 the buffer the instance supplies holds the input unchanged, which shows it was
    // processed in place.
    ASSERT_EQ(noErr, host.render(64));
    ASSERT_NE(nullptr, list->mBuffers[0].mData);
    EXPECT_EQ(0, memcmp(host.m_input.channels[0].data(), list->mBuffers[0].mData, 64 * sizeof(float)));

    TestHost unconnected;
    // Clearing the render callback leaves the input unconnected; that is allowed before
    // initialisation, but the same set is refused once initialised.
    AURenderCallbackStruct none = {nullptr, nullptr};
    ASSERT_EQ(noErr, AudioUnitSetProperty(unconnected.unit(), kAudioUnitProperty_SetRenderCallback,
                                          kAudioUnitScope_Input, 0, &none, sizeof none));
    ASSERT_EQ(noErr, AudioUnitInitialize(unconnected.unit()));
    unconnected.prepareOutput(2, 16);
    EXPECT_EQ(kAudioUnitErr_NoConnection, unconnected.render(16));
    EXPECT_EQ(kAudioUnitErr_Initialized,
              AudioUnitSetProperty(unconnected.unit(), kAudioUnitProperty_SetRenderCallback, kAudioUnitScope_Input, 0,
                                   &none, sizeof none));
}

TEST_F(AuPluginTest, ProcessBufferListsFillsMissingInputWithSilenceAndSkipsMissingOutput)
{
    TestHost host;
    ASSERT_EQ(noErr, host.setFormat(2, 2));
    ASSERT_EQ(noErr, AudioUnitInitialize(host.unit()));
    std::vector<float> in0(10, 0.5f), out0(10, 9.0f), out1(10, 9.0f);
    std::vector<unsigned char> inStorage(AudioBufferListSize(2)), outStorage(AudioBufferListSize(2));
    AudioBufferList* input = reinterpret_cast<AudioBufferList*>(inStorage.data());
    AudioBufferList* output = reinterpret_cast<AudioBufferList*>(outStorage.data());
    input->mNumberBuffers = 2;
    // 40 bytes is exactly 10 floats; input 1 has no memory and is read as silence, and output 0
    // has none and is skipped.
    input->mBuffers[0] = {1, 40, in0.data()};
    input->mBuffers[1] = {1, 40, nullptr};
    output->mNumberBuffers = 2;
    output->mBuffers[0] = {1, 40, nullptr};
    output->mBuffers[1] = {1, 40, out1.data()};
    AudioUnitRenderActionFlags flags = 0;
    ASSERT_EQ(noErr, host.adapter()->ProcessBufferLists(flags, *input, *output, 10));
    EXPECT_EQ(std::vector<float>(10, 0.0f), out1);
    // Kernel 0 still ran on the 0.5 input even though its output had nowhere to go.
    EXPECT_EQ(0.5, host.plugin()->kernel(0)->m_reading.load()) << "channel 0 was processed, its output skipped";

    // Three input buffers for two channels is refused.
    input->mNumberBuffers = 3;
    EXPECT_EQ(paramErr, host.adapter()->ProcessBufferLists(flags, *input, *output, 10));
}

// The adapter checks the buffers itself, in bytes: a host that calls it
// directly (the base's own check does not stand in front) with a buffer of
// one float too few, or with the frame count where the byte count belongs,
// is refused before anything is read or written.
TEST_F(AuPluginTest, ProcessBufferListsRefusesBuffersShorterThanTheFramesInBytes)
{
    TestHost host;
    ASSERT_EQ(noErr, host.setFormat(2, 2));
    ASSERT_EQ(noErr, AudioUnitInitialize(host.unit()));
    const UInt32 nFrames = 10;
    // 40 bytes for 10 frames; the "sized in frames" cases give only 10 bytes, the mistake of
    // passing the frame count as the byte count.
    const UInt32 enough = nFrames * sizeof(float);
    const struct {
        const char* what;
        UInt32 inputBytes;
        UInt32 outputBytes;
        OSStatus result;
    } cases[] = {
        {"exactly enough", enough, enough, noErr},
        {"more than enough", enough + 4, enough + 8, noErr},
        {"input one float short", enough - sizeof(float), enough, paramErr},
        {"output one byte short", enough, enough - 1, paramErr},
        {"input sized in frames", nFrames, enough, paramErr},
        {"output sized in frames", enough, nFrames, paramErr},
    };
    for (const auto& c : cases) {
        // Each buffer is two floats longer than the frames it holds, and outputs start at the 9.0
        // sentinel, so any stray write shows.
        std::vector<float> in0(nFrames + 2, 0.5f), in1(nFrames + 2, -0.5f);
        std::vector<float> out0(nFrames + 2, 9.0f), out1(nFrames + 2, 9.0f);
        std::vector<unsigned char> inStorage(AudioBufferListSize(2)), outStorage(AudioBufferListSize(2));
        AudioBufferList* input = reinterpret_cast<AudioBufferList*>(inStorage.data());
        AudioBufferList* output = reinterpret_cast<AudioBufferList*>(outStorage.data());
        input->mNumberBuffers = 2;
        input->mBuffers[0] = {1, enough, in0.data()};
        input->mBuffers[1] = {1, c.inputBytes, in1.data()};
        output->mNumberBuffers = 2;
        output->mBuffers[0] = {1, enough, out0.data()};
        output->mBuffers[1] = {1, c.outputBytes, out1.data()};
        // The -7 sentinel stays only if kernel 0 never ran.
        host.plugin()->kernel(0)->m_reading = -7.0;
        AudioUnitRenderActionFlags flags = 0;
        EXPECT_EQ(c.result, host.adapter()->ProcessBufferLists(flags, *input, *output, nFrames)) << c.what;
        if (noErr == c.result) {
            // At gain 1.0, output channel 1 equals its -0.5 input over the processed frames.
            EXPECT_EQ(std::vector<float>(nFrames, -0.5f), std::vector<float>(out1.begin(), out1.begin() + nFrames))
                << c.what;
        } else {
            EXPECT_EQ(std::vector<float>(nFrames + 2, 9.0f), out0) << c.what << ": nothing written";
            EXPECT_EQ(std::vector<float>(nFrames + 2, 9.0f), out1) << c.what << ": nothing written";
            EXPECT_EQ(-7.0, host.plugin()->kernel(0)->m_reading.load()) << c.what << ": no kernel ran";
        }
    }
}

TEST_F(AuPluginTest, ViewsArePublishedThroughTheirProperties)
{
    TestPlugin::s_hasViews = true;
    TestHost host;
    UInt32 size = 0;
    Boolean writable = true;
    ASSERT_EQ(noErr, AudioUnitGetPropertyInfo(host.unit(), kAudioUnitProperty_CocoaUI, kAudioUnitScope_Global, 0,
                                              &size, &writable));
    // The size is 16 bytes, the size of AudioUnitCocoaViewInfo, and the property is read-only.
    EXPECT_EQ(16u, size);
    EXPECT_FALSE(writable);

    AudioUnitCocoaViewInfo view;
    size = sizeof view;
    // Until the view bundle is registered the lookup fails with fnfErr and logs its message to
    // stderr, which is captured here.
    testing::internal::CaptureStderr();
    EXPECT_EQ(fnfErr, AudioUnitGetProperty(host.unit(), kAudioUnitProperty_CocoaUI, kAudioUnitScope_Global, 0, &view,
                                           &size));
    EXPECT_NE(std::string::npos, testing::internal::GetCapturedStderr().find("AuPlugin: Failed to find bundle."));

    // Once the bundle is registered under /tmp, the view info names that directory and the factory
    // class.
    ASSERT_TRUE(platform::register_bundle("com.quorvane.test.hwk.view", "/tmp/"));
    ASSERT_EQ(noErr, AudioUnitGetProperty(host.unit(), kAudioUnitProperty_CocoaUI, kAudioUnitScope_Global, 0, &view,
                                          &size));
    CFStringRef path = CFURLCopyFileSystemPath(view.mCocoaAUViewBundleLocation, kCFURLPOSIXPathStyle);
    EXPECT_STREQ("/tmp", CFStringGetCStringPtr(path, kCFStringEncodingUTF8));
    EXPECT_STREQ("TestViewFactory", CFStringGetCStringPtr(view.mCocoaAUViewClass[0], kCFStringEncodingUTF8));
    // The path, the bundle location and the class name are all released, since each comes back
    // owned by the caller.
    CFRelease(path);
    CFRelease(view.mCocoaAUViewBundleLocation);
    CFRelease(view.mCocoaAUViewClass[0]);
    platform::unregister_bundle("com.quorvane.test.hwk.view");
    EXPECT_EQ(kAudioUnitErr_PropertyNotWritable,
              AudioUnitSetProperty(host.unit(), kAudioUnitProperty_CocoaUI, kAudioUnitScope_Global, 0, &view,
                                   sizeof view));

    ComponentDescription descriptions[1];
    size = sizeof descriptions;
    ASSERT_EQ(noErr, AudioUnitGetProperty(host.unit(), kAudioUnitProperty_GetUIComponentList, kAudioUnitScope_Global,
                                          0, descriptions, &size));
    EXPECT_EQ(platform::four_char_code("auvw"), descriptions[0].componentType);
    EXPECT_EQ(TEST_VIEW_SUBTYPE, descriptions[0].componentSubType);
    EXPECT_EQ(TEST_MANUFACTURER, descriptions[0].componentManufacturer);
    // The single UI component is described by the test's view subtype and manufacturer, with no
    // flags.
    EXPECT_EQ(0u, descriptions[0].componentFlags);
    EXPECT_FALSE(host.adapter()->SupportsTail());
}

TEST_F(AuPluginTest, WithoutViewsTheBaseAnswers)
{
    TestHost host;
    UInt32 size = 0;
    Boolean writable = false;
    // With views off, the adapter defers to the base, which knows neither view property and
    // reports no custom UI components.
    EXPECT_EQ(kAudioUnitErr_InvalidProperty, AudioUnitGetPropertyInfo(host.unit(), kAudioUnitProperty_CocoaUI,
                                                                      kAudioUnitScope_Global, 0, &size, &writable));
    EXPECT_EQ(kAudioUnitErr_InvalidProperty,
              AudioUnitGetPropertyInfo(host.unit(), kAudioUnitProperty_GetUIComponentList, kAudioUnitScope_Global, 0,
                                       &size, &writable));
    EXPECT_EQ(0u, host.adapter()->GetNumCustomUIComponents());
}

TEST(AudioUnitCodes, ValuesAreFixed)
{
    EXPECT_EQ(-10878, kAudioUnitErr_InvalidParameter);
    EXPECT_EQ(-10867, kAudioUnitErr_Uninitialized);
    EXPECT_EQ(-10851, kAudioUnitErr_InvalidPropertyValue);
    EXPECT_EQ(-10868, kAudioUnitErr_FormatNotSupported);
    EXPECT_EQ(-43, fnfErr);
    EXPECT_EQ(-108, memFullErr);
    EXPECT_EQ(-3004, componentNotImplementedErr);
    EXPECT_EQ(31, kAudioUnitProperty_CocoaUI);
    EXPECT_EQ(0x10, kAudioUnitRenderAction_OutputIsSilent);
    EXPECT_EQ(0, kAudioUnitScope_Global);
    EXPECT_EQ(16u, sizeof(AudioUnitCocoaViewInfo));
    // Codes of our own, fixed here so that a host built against an older
    // header keeps working.
    EXPECT_EQ(-10801, kAudioUnitErr_InvalidProperty);
    EXPECT_EQ(-10802, kAudioUnitErr_InvalidScope);
    EXPECT_EQ(-10803, kAudioUnitErr_InvalidElement);
    EXPECT_EQ(-10804, kAudioUnitErr_PropertyNotWritable);
    EXPECT_EQ(-10805, kAudioUnitErr_NoConnection);
    EXPECT_EQ(-10806, kAudioUnitErr_TooManyFramesToProcess);
    EXPECT_EQ(-10807, kAudioUnitErr_Initialized);
    EXPECT_EQ(-10808, kAudioUnitErr_FailedInitialization);
    // The nine property ids are expected to run from 1 to 9 in this order; for example, ClassInfo
    // is 1 and GetUIComponentList is 9.
    const UInt32 properties[] = {kAudioUnitProperty_ClassInfo, kAudioUnitProperty_StreamFormat,
                                 kAudioUnitProperty_MaximumFramesPerSlice, kAudioUnitProperty_SetRenderCallback,
                                 kAudioUnitProperty_BypassEffect, kAudioUnitProperty_ParameterList,
                                 kAudioUnitProperty_ParameterInfo, kAudioUnitProperty_ParameterValueStrings,
                                 kAudioUnitProperty_GetUIComponentList};
    for (UInt32 i = 0; i < 9; ++i) {
        EXPECT_EQ(i + 1, properties[i]);
    }
    EXPECT_EQ(-1, kComponentOpenSelect);
    EXPECT_EQ(-2, kComponentCloseSelect);
    EXPECT_EQ(-4, kComponentVersionSelect);
    EXPECT_EQ(14, kAudioUnitRenderSelect);
    EXPECT_EQ(1, kAudioUnitScope_Input);
    EXPECT_EQ(2, kAudioUnitScope_Output);
}

TEST_F(AuPluginTest, UnknownSelectorIsNotImplemented)
{
    TestHost host;
    ComponentParameters parameters = {99, nullptr};
    // Selector 99 is sent straight to the entry point with the instance's storage, bypassing the
    // host API.
    EXPECT_EQ(componentNotImplementedErr, test_plugin_entry()(&parameters, GetComponentInstanceStorage(host.unit())));
}

using AuPluginDeathTest = AuPluginTest;

TEST_F(AuPluginDeathTest, ContractViolations)
{
    TestPlugin::s_hasViews = true;
    TestHost host;
    EXPECT_DEATH(host.adapter()->GetUIComponentDescs(nullptr), "Assertion failed: \\(0 != descriptions\\)");
    EXPECT_DEATH(host.adapter()->SaveState(nullptr), "Assertion failed: \\(0 != data\\)");
    // Mode's range must start at 0 for its texts to line up with values; the bad range and a
    // missing text each stop the process on their assertions.
    TestPlugin::s_badIndexedRange = true;
    CFArrayRef strings = nullptr;
    EXPECT_DEATH(host.adapter()->GetParameterValueStrings(kAudioUnitScope_Global, TEST_PARAMETER_MODE, &strings),
                 "Assertion failed: \\(0.0 == info.minValue\\)");
    TestPlugin::s_badIndexedRange = false;
    TestPlugin::s_missingValueText = true;
    EXPECT_DEATH(host.adapter()->GetParameterValueStrings(kAudioUnitScope_Global, TEST_PARAMETER_MODE, &strings),
                 "Assertion failed: \\(0 != value\\)");
}

}
