/*
 * Exercises hwk::Plugin through a probe subclass whose kernels log each process call into a vector
 * the plugin holds, and count their own deletions through a pointer into the plugin. Changes to
 * the channel count and the sample rate decide when the plugin makes, keeps or deletes kernels,
 * and the tests read those counts straight off the plugin. Interleaved double blocks reach each
 * kernel in place, with the channel count as the stride, while float blocks are cut into segments
 * whose length is the constructor's second argument. Further tests cover parameter rounding, name
 * truncation, the enumeration value arrays and the plugin directory lookup.
 */
#include "hwk/parameterinfo.h"
#include "hwk/plugin.h"

#include "bundle/bundle.h"
#include "support/valuearrays.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

// One record per kernel process call: which kernel ran, the frame count and stride it got, and the
// silence flag as it arrived.
struct KernelCall {
    int kernel;
    unsigned nFrames;
    unsigned stride;
    bool silentIn;
};

// Kernel that records its calls, writes 2 x input + its index, and answers a
// configurable silence.
class ProbeKernel : public hwk::Kernel<double> {
public:
    // calls and deleted point into the plugin, which must outlive the kernel. reportsSound decides
    // whether process clears the caller's silence flag.
    ProbeKernel(int id, double sampleRate, std::vector<KernelCall>* calls, int* deleted, bool reportsSound)
        : m_id(id)
        , m_sampleRate(sampleRate)
        , m_calls(calls)
        , m_deleted(deleted)
        , m_reportsSound(reportsSound)
        , m_resets(0)
    {
    }
    ~ProbeKernel() override { ++*m_deleted; }
    // Writes 2 x sample + id % 10 at each stride step, so the output shows which kernel ran.
    // Example: kernel 1 given input 4 writes 9.
    void process(const double* source, double* destination, unsigned nFrames, unsigned stride, bool& silent) override
    {
        m_calls->push_back({m_id, nFrames, stride, silent});
        for (unsigned j = 0; j < nFrames; ++j) {
            destination[j * stride] = 2.0 * source[j * stride] + m_id % 10;
        }
        // The flag is only ever cleared, never set, so a flag that came in true stays true unless
        // some kernel reports sound.
        if (m_reportsSound) {
            silent = false;
        }
    }
    void reset() override { ++m_resets; }

    int m_id;
    double m_sampleRate;
    std::vector<KernelCall>* m_calls;
    int* m_deleted;
    bool m_reportsSound;
    int m_resets;
};

class ProbePlugin : public hwk::Plugin {
public:
    explicit ProbePlugin(double sampleRate, unsigned segment = 4096)
        : hwk::Plugin(sampleRate, segment)
    {
    }
    hwk::Category getCategory() const override { return hwk::CATEGORY_ANALYSIS; }
    void getParameterInfo(unsigned, hwk::ParameterInfo*) const override {}
    const char* getParameterValueString(unsigned, unsigned) const override { return ""; }
    void getProperty(unsigned, void*) const override {}
    void getPropertyInfo(unsigned, hwk::PropertyInfo*) const override {}
    bool setProperty(unsigned, const void*, unsigned) override { return true; }
    void updateParameters(const hwk::ParameterList&) override {}

    // The cast holds because createKernel only ever makes ProbeKernels.
    ProbeKernel* kernel(unsigned channel) const { return static_cast<ProbeKernel*>(getKernel(channel)); }

    mutable std::vector<KernelCall> m_calls;
    mutable int m_made = 0;
    mutable int m_deleted = 0;
    // Indexed by creation order over the plugin's whole life, not by channel. Ids past its end
    // report silence.
    std::vector<bool> m_soundy; // which new kernels report a non-silent output
    const char* m_moduleName = 0;

protected:
    // The id is the running creation count, so kernels remade after a change get fresh ids: 2, 3
    // and so on.
    hwk::Kernel<double>* createKernel(double sampleRate) const override
    {
        int id = m_made++;
        bool sound = static_cast<size_t>(id) < m_soundy.size() && m_soundy[id];
        return new ProbeKernel(id, sampleRate, &m_calls, &m_deleted, sound);
    }
    const char* getModuleName() const override { return m_moduleName; }
};

TEST(PluginTest, NoChannelsIsSilentAndCallsNoKernel)
{
    ProbePlugin plugin(48000.0);
    double buffer[4] = {1, 2, 3, 4};
    bool silent = false;
    // No setChannelCount call has been made, so there are no kernels to run, yet the flag still
    // comes back true.
    plugin.process(buffer, buffer, 4, 1, silent);
    EXPECT_TRUE(silent);
    EXPECT_TRUE(plugin.m_calls.empty());
    EXPECT_EQ(0u, plugin.getChannelCount());
}

TEST(PluginTest, ChannelCountMakesAndReplacesKernels)
{
    ProbePlugin plugin(44100.0);
    plugin.setChannelCount(2);
    EXPECT_EQ(2, plugin.m_made);
    ProbeKernel* first = plugin.kernel(0);
    plugin.setChannelCount(2);
    EXPECT_EQ(2, plugin.m_made) << "an unchanged count keeps the kernels";
    EXPECT_EQ(first, plugin.kernel(0));
    // Going from 2 to 1 deletes both old kernels and makes one new one instead of trimming: made
    // goes from 2 to 3 and deleted from 0 to 2.
    plugin.setChannelCount(1);
    EXPECT_EQ(2, plugin.m_deleted);
    EXPECT_EQ(3, plugin.m_made);
    EXPECT_EQ(1u, plugin.getChannelCount());
    EXPECT_EQ(44100.0, plugin.kernel(0)->m_sampleRate);
}

TEST(PluginTest, SampleRateRemakesKernelsOnlyOnChange)
{
    ProbePlugin plugin(44100.0);
    plugin.setChannelCount(2);
    ProbeKernel* first = plugin.kernel(0);
    plugin.setSampleRate(44100.0);
    EXPECT_EQ(first, plugin.kernel(0));
    EXPECT_EQ(2, plugin.m_made);
    plugin.setSampleRate(96000.0);
    EXPECT_EQ(4, plugin.m_made);
    EXPECT_EQ(2, plugin.m_deleted);
    EXPECT_EQ(96000.0, plugin.getSampleRate());
    EXPECT_EQ(96000.0, plugin.kernel(1)->m_sampleRate);
    // NaN never equals itself, so each NaN set is a change and remakes both kernels: made goes
    // from 4 to 6, then from 6 to 8.
    plugin.setSampleRate(NAN);
    EXPECT_EQ(6, plugin.m_made) << "NaN counts as a change";
    plugin.setSampleRate(NAN);
    EXPECT_EQ(8, plugin.m_made);
}

TEST(PluginTest, DestructionDeletesEveryKernel)
{
    int deleted = 0;
    {
        ProbePlugin plugin(44100.0);
        plugin.setChannelCount(3);
        plugin.m_deleted = 0;
        // The local int outlives the plugin, so the deletions can be counted after the plugin's
        // destructor has run.
        plugin.kernel(0)->m_deleted = &deleted;
        plugin.kernel(1)->m_deleted = &deleted;
        plugin.kernel(2)->m_deleted = &deleted;
    }
    EXPECT_EQ(3, deleted);
}

TEST(PluginTest, ResetReachesEveryKernel)
{
    ProbePlugin plugin(44100.0);
    plugin.setChannelCount(2);
    plugin.reset();
    EXPECT_EQ(1, plugin.kernel(0)->m_resets);
    EXPECT_EQ(1, plugin.kernel(1)->m_resets);
}

TEST(PluginTest, DoubleProcessRunsEachChannelInPlaceAndCombinesSilence)
{
    struct Case {
        std::vector<bool> soundy;
        bool silentIn;
        bool silentOut;
    };
    const Case cases[] = {
        {{false, false, false}, true, true},
        {{false, true, false}, true, false},
        {{false, false, false}, false, false}, // pass-through kernels keep the flag
        {{true, true, true}, true, false},
    };
    // A new plugin for each case, so kernel ids restart at 0 and each soundy entry maps onto the
    // channel with the same index.
    for (const Case& c : cases) {
        ProbePlugin plugin(44100.0);
        plugin.m_soundy = c.soundy;
        plugin.setChannelCount(3);
        // Pass-through kernels here do not touch the flag unless they report sound.
        std::vector<double> block(3 * 5);
        // Frame j, channel ch holds j * 3 + ch.
        for (size_t i = 0; i < block.size(); ++i) {
            block[i] = static_cast<double>(i);
        }
        bool silent = c.silentIn;
        plugin.process(block.data(), block.data(), 5, 3, silent);
        EXPECT_EQ(c.silentOut, silent);
        ASSERT_EQ(3u, plugin.m_calls.size());
        for (int k = 0; k < 3; ++k) {
            EXPECT_EQ(k, plugin.m_calls[k].kernel);
            EXPECT_EQ(c.silentIn, plugin.m_calls[k].silentIn) << "every kernel hears the caller's flag";
            EXPECT_EQ(3u, plugin.m_calls[k].stride);
        }
        for (unsigned j = 0; j < 5; ++j) {
            for (unsigned ch = 0; ch < 3; ++ch) {
                // Kernel ch doubles its sample and adds its id, which equals ch. Example: frame 1,
                // channel 2 holds 5 and becomes 12.
                EXPECT_EQ(2.0 * (j * 3 + ch) + ch, block[j * 3 + ch]);
            }
        }
    }
}

TEST(PluginTest, FloatProcessCutsSegmentsOfTheScratchLength)
{
    ProbePlugin plugin(44100.0, 4096);
    plugin.setChannelCount(1);
    std::vector<float> in(10000);
    for (size_t i = 0; i < in.size(); ++i) {
        in[i] = static_cast<float>(i) * 0.25f;
    }
    std::vector<float> out(in.size(), -1.0f);
    bool silent = true;
    plugin.process(in.data(), out.data(), 10000, 1, silent);
    // 10000 frames cut into 4096-frame segments: 4096 + 4096 + 1808 = 10000, so there are three
    // calls.
    ASSERT_EQ(3u, plugin.m_calls.size());
    EXPECT_EQ(4096u, plugin.m_calls[0].nFrames);
    EXPECT_EQ(4096u, plugin.m_calls[1].nFrames);
    EXPECT_EQ(1808u, plugin.m_calls[2].nFrames);
    for (size_t i = 0; i < in.size(); ++i) {
        // Kernel 0 adds nothing, so each output is exactly the doubled input rounded back to
        // float.
        ASSERT_EQ(static_cast<float>(2.0 * in[i]), out[i]) << i;
    }
    EXPECT_TRUE(silent);
}

TEST(PluginTest, FloatProcessSilenceNeedsEverySegmentSilent)
{
    // The second kernel made (after a rate change) reports sound: the
    // segment it runs on makes the block non-silent.
    ProbePlugin plugin(44100.0, 4);
    plugin.setChannelCount(1);
    float in[10] = {0};
    float out[10];
    bool silent = true;
    plugin.process(in, out, 10, 1, silent);
    EXPECT_TRUE(silent);
    plugin.m_soundy = {false, true};
    // The rate change remakes the one kernel as id 1, which m_soundy marks as sounding.
    plugin.setSampleRate(48000.0);
    plugin.process(in, out, 10, 1, silent);
    EXPECT_FALSE(silent);
    bool untouched = false;
    plugin.process(in, out, 0, 1, untouched);
    EXPECT_FALSE(untouched) << "an empty block leaves the flag as it came";
    untouched = true;
    plugin.process(in, out, 0, 1, untouched);
    EXPECT_TRUE(untouched);
}

TEST(PluginTest, FloatProcessRoundsBackToFloat)
{
    ProbePlugin plugin(44100.0, 8);
    plugin.setChannelCount(1);
    const float in[3] = {0.1f, -1.0e-30f, 3.4e38f};
    float out[3];
    bool silent = false;
    plugin.process(in, out, 3, 1, silent);
    EXPECT_EQ(static_cast<float>(2.0 * static_cast<double>(in[0])), out[0]);
    // Doubling a tiny negative value stays exact and representable in float.
    EXPECT_EQ(static_cast<float>(-2.0e-30f), out[1]);
    EXPECT_TRUE(std::isinf(out[2])) << "2 x FLT_MAX rounds to infinity in float";
}

TEST(PluginTest, DefaultsOfTheOptionalOperations)
{
    ProbePlugin plugin(44100.0);
    // carbon is pre-filled so the test can see that a failing call leaves it untouched.
    hwk::CarbonViewInfo carbon = {1, 2};
    hwk::CocoaViewInfo cocoa = {0, 0};
    EXPECT_FALSE(plugin.getCarbonViewInfo(&carbon));
    EXPECT_FALSE(plugin.getCocoaViewInfo(&cocoa));
    EXPECT_FALSE(plugin.getCarbonViewInfo(0));
    EXPECT_EQ(1u, carbon.subtype);
    void* data = &carbon;
    // Saving returns zero bytes and sets the given pointer to null.
    EXPECT_EQ(0u, plugin.saveState(&data));
    EXPECT_EQ(nullptr, data);
    plugin.restoreState("x", 1);
    EXPECT_EQ(nullptr, plugin.getPluginDirectory()) << "no module name, no folder";
    // A module name with no registered bundle still finds no folder.
    plugin.m_moduleName = "com.quorvane.test.nobundle";
    EXPECT_EQ(nullptr, plugin.getPluginDirectory());
}

TEST(PluginTest, PluginDirectoryIsTheFolderHoldingTheBundle)
{
    ProbePlugin plugin(44100.0);
    plugin.m_moduleName = "com.quorvane.test.plugindirectory";
    // The bundle is registered at "/tmp/", and the folder expected back is its parent, "/".
    ASSERT_TRUE(platform::register_bundle(plugin.m_moduleName, "/tmp/"));
    char* folder = plugin.getPluginDirectory();
    ASSERT_NE(nullptr, folder);
    EXPECT_STREQ("/", folder);
    // The returned string is freed by the caller.
    free(folder);
    platform::unregister_bundle(plugin.m_moduleName);
    EXPECT_EQ(nullptr, plugin.getPluginDirectory());
}

TEST(PluginDeathTest, ZeroSegmentLengthIsAContractViolation)
{
    // The constructor asserts that the segment length is positive. The regex escapes the
    // parentheses of the message.
    EXPECT_DEATH(ProbePlugin(44100.0, 0), "Assertion failed: \\(nMaxSegmentSamples > 0\\), function Plugin");
}

class ValueList : public hwk::ParameterList {
public:
    explicit ValueList(std::vector<double> values)
        : m_values(std::move(values))
    {
    }
    // at() throws for an id outside the list.
    double getParameterValueAsDouble(unsigned id) const override { return m_values.at(id); }
    unsigned getParameterCount() const override { return static_cast<unsigned>(m_values.size()); }
    std::vector<double> m_values;
};

TEST(ParameterListTest, IntegerAndBooleanValuesRoundHalfUp)
{
    const struct {
        double value;
        int integer;
        bool boolean;
    } cases[] = {
        {2.5, 3, true}, {0.49, 0, false}, {-0.6, 0, false}, {0.5, 1, true}, {2.49, 2, true}, {1.0, 1, true},
        {-1.6, -1, true},
    };
    for (const auto& c : cases) {
        ValueList list({c.value});
        EXPECT_EQ(c.integer, list.getParameterValueAsInt(0)) << c.value;
        EXPECT_EQ(c.boolean, list.getParameterValueAsBoolean(0)) << c.value;
    }
}

TEST(ParameterInfoTest, SetNameKeepsAtMostTheMaximumAndTerminates)
{
    hwk::ParameterInfo info;
    // Filled with 'x' so that a missing terminator would show up as trailing x's.
    memset(info.name, 'x', sizeof info.name);
    std::string longName(300, 'a');
    // The 256th character, 'z', is kept: the name holds 256 characters plus a terminator in 257
    // bytes, and the rest of the 300 is dropped.
    longName[255] = 'z';
    info.setName(longName.c_str());
    EXPECT_EQ(std::string(255, 'a') + "z", std::string(info.name));
    // A null name leaves an empty string.
    info.setName(0);
    EXPECT_STREQ("", info.name);
    info.setName("Peak Hold");
    EXPECT_STREQ("Peak Hold", info.name);
    EXPECT_EQ(257u, sizeof info.name);
}

TEST(PluginEnumTest, ValueArraysListEveryValueInOrder)
{
    // Each array must list the values 0 to count - 1 in order. The third number is the expected
    // count.
    qorvtest::expect_from_zero({
        {"PARAMETER_TYPE", qorvtest::values(hwk::PARAMETER_TYPE, hwk::PARAMETER_TYPE__count), 3},
        {"CATEGORY", qorvtest::values(hwk::CATEGORY, hwk::CATEGORY__count), 12},
    });
    // The unknown category is the last of the twelve.
    EXPECT_EQ(11, hwk::CATEGORY_UNKNOWN);
}

}
