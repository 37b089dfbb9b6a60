// The meter plug-in and its kernels, driven the way the adapter drives them.
#include "support/instructionsets.h"
#include "support/realtimewatch.h"
#include "support/valuearrays.h"
#include "zntl/meterenums.h"
#include "zntl/zintelkernel.h"
#include "zntl/zintelplugin.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <random>
#include <vector>

namespace {

const double LOWEST_DB = -6153.053; // 20 log10 of the smallest normal double

class Meter : public zntl::ZintelPlugin {
public:
    explicit Meter(double sampleRate, unsigned channels)
        : zntl::ZintelPlugin(sampleRate)
    {
        setChannelCount(channels);
    }

protected:
    const char* getModuleName() const override { return 0; }
};

class Parameters : public hwk::ParameterList {
public:
    double getParameterValueAsDouble(unsigned id) const override { return m_values[id]; }
    unsigned getParameterCount() const override { return zntl::ZINTEL_PARAMETER__count; }
    double m_values[zntl::ZINTEL_PARAMETER__count] = {0, 0, 0};
};

double read(const Meter& meter, unsigned property)
{
    double value = 12345.0;
    meter.getProperty(property, &value);
    return value;
}

void write(Meter& meter, unsigned property, unsigned channel)
{
    EXPECT_TRUE(meter.setProperty(property, &channel, sizeof channel));
}

// Renders interleaved frames through updateParameters + process, as the
// adapter does before every block.
void render(Meter& meter, const Parameters& parameters, std::vector<double>& block, unsigned channels,
            bool silent = false)
{
    meter.updateParameters(parameters);
    meter.process(block.data(), block.data(), static_cast<unsigned>(block.size() / channels), channels, silent);
}

TEST(ZintelPlugin, Identity)
{
    EXPECT_STREQ("Zintel Demo", zntl::ZintelPlugin::getName());
    EXPECT_STREQ("Quorvane", zntl::ZintelPlugin::getVendor());
    const hwk::Version version = zntl::ZintelPlugin::getVersion();
    EXPECT_EQ(zntl::ZINTEL_VERSION_MAJOR, version.major);
    EXPECT_EQ(zntl::ZINTEL_VERSION_MINOR, version.minor);
    EXPECT_EQ(zntl::ZINTEL_VERSION_BUILD, version.build);
    EXPECT_EQ(platform::four_char_code("QZLV"), zntl::ZintelPlugin::getUniqueId());
    EXPECT_EQ(6u, zntl::ZintelPlugin::getMaxChannelCount());
    EXPECT_EQ(3u, zntl::ZintelPlugin::getParameterCount());
    EXPECT_EQ(11u, zntl::ZintelPlugin::getPropertyCount());
    Meter meter(48000, 0);
    EXPECT_EQ(hwk::CATEGORY_ANALYSIS, meter.getCategory());
}

TEST(ZintelPlugin, ParameterTable)
{
    struct Row {
        const char* name;
        hwk::ParameterType type;
        double maxValue;
    } rows[] = {{"Minimize", hwk::PARAMETER_TYPE_BOOLEAN, 1},
                {"Peak Hold", hwk::PARAMETER_TYPE_BOOLEAN, 1},
                {"Upsample Rate", hwk::PARAMETER_TYPE_INDEXED, 3}};
    Meter meter(48000, 0);
    for (unsigned id = 0; id < 3; ++id) {
        hwk::ParameterInfo info;
        meter.getParameterInfo(id, &info);
        EXPECT_STREQ(rows[id].name, info.name);
        EXPECT_EQ(rows[id].type, info.type);
        EXPECT_EQ(0.0, info.defaultValue);
        EXPECT_EQ(0.0, info.minValue);
        EXPECT_EQ(rows[id].maxValue, info.maxValue);
    }
    EXPECT_EQ(nullptr, meter.getParameterValueString(0, 0));
    EXPECT_EQ(nullptr, meter.getParameterValueString(1, 0));
    const char* labels[] = {"1", "2", "3", "4"};
    for (unsigned i = 0; i < 4; ++i) {
        EXPECT_STREQ(labels[i], meter.getParameterValueString(2, i));
    }
    hwk::ParameterInfo info;
    EXPECT_DEATH(meter.getParameterInfo(3, &info), "parameterNo < ZINTEL_PARAMETER__count");
    EXPECT_DEATH(meter.getParameterValueString(2, 4), "index < UPSAMPLE_RATE__count");
}

TEST(ZintelPlugin, PropertySizesAndResetReads)
{
    Meter meter(48000, 2);
    for (unsigned property = 1; property < zntl::ZINTEL_PROPERTY__count; ++property) {
        hwk::PropertyInfo info;
        meter.getPropertyInfo(property, &info);
        const bool reset = zntl::ZINTEL_PROPERTY_RESET_CLIP == property
                           || zntl::ZINTEL_PROPERTY_RESET_PEAK_HOLD == property;
        EXPECT_EQ(reset ? 4u : 8u, info.nBytes) << property;
        if (reset) {
            unsigned value = 77;
            meter.getProperty(property, &value);
            EXPECT_EQ(0u, value);
        }
    }
    hwk::PropertyInfo info;
    EXPECT_DEATH(meter.getPropertyInfo(11, &info), "propertyNo < ZINTEL_PROPERTY__count");
    unsigned channel = 0;
    EXPECT_DEATH(meter.setProperty(zntl::ZINTEL_PROPERTY_RESET_CLIP, &channel, 2), "sizeof\\(unsigned int\\) == nBytes");
}

TEST(ZintelPlugin, NewKernelsReadNothing)
{
    Meter meter(44100, 2);
    for (unsigned property : {4u, 5u, 6u, 8u, 9u, 10u}) {
        EXPECT_NEAR(LOWEST_DB, read(meter, property), 0.01) << property;
    }
    EXPECT_EQ(-120.0, read(meter, zntl::ZINTEL_PROPERTY_LOUDNESS_LEFT));
    EXPECT_EQ(-120.0, read(meter, zntl::ZINTEL_PROPERTY_LOUDNESS_RIGHT));
}

// The right channel of a mono stream reads as no signal, also while the left
// one clips: the caller's buffer would otherwise pass for a reading (zeros
// for a full-scale, clipped level).
TEST(ZintelPlugin, MissingChannelReadsAsNoSignalAndResetOfMissingChannelIsHarmless)
{
    Meter meter(48000, 1);
    Parameters parameters;
    std::vector<double> block(64, 1.0);
    render(meter, parameters, block, 1);
    for (unsigned property : {zntl::ZINTEL_PROPERTY_LOUDNESS_RIGHT, zntl::ZINTEL_PROPERTY_PEAK_CLIP_RIGHT,
                              zntl::ZINTEL_PROPERTY_PEAK_HOLD_RIGHT, zntl::ZINTEL_PROPERTY_PEAK_RIGHT}) {
        EXPECT_NEAR(LOWEST_DB, read(meter, property), 0.01) << property;
    }
    write(meter, zntl::ZINTEL_PROPERTY_RESET_CLIP, 5);
    EXPECT_NEAR(0.0, read(meter, zntl::ZINTEL_PROPERTY_PEAK_CLIP_LEFT), 1e-12);
}

TEST(ZintelPlugin, PassesAudioThroughAndMetersEachChannel)
{
    const unsigned channels = 2;
    Meter meter(48000, channels);
    Parameters parameters;
    std::vector<double> block(channels * 1000);
    for (size_t i = 0; i < block.size(); ++i) {
        block[i] = (i % 2 ? 0.25 : -0.5) * sin(0.01 * static_cast<double>(i));
    }
    const std::vector<double> input = block;
    render(meter, parameters, block, channels);
    EXPECT_EQ(input, block);
    // Each channel's hold is its own largest sample.
    double peak[2] = {0, 0};
    for (size_t i = 0; i < input.size(); ++i) {
        peak[i % 2] = std::max(peak[i % 2], std::fabs(input[i]));
    }
    EXPECT_DOUBLE_EQ(20 * log10(peak[0]), read(meter, zntl::ZINTEL_PROPERTY_PEAK_HOLD_LEFT));
    EXPECT_DOUBLE_EQ(20 * log10(peak[1]), read(meter, zntl::ZINTEL_PROPERTY_PEAK_HOLD_RIGHT));
}

TEST(ZintelPlugin, ClipReadsZeroDbAndResetsByChannel)
{
    Meter meter(48000, 2);
    Parameters parameters;
    std::vector<double> block = {1.0, 1.0, 0.0, 0.0};
    render(meter, parameters, block, 2);
    EXPECT_EQ(0.0, read(meter, zntl::ZINTEL_PROPERTY_PEAK_CLIP_LEFT));
    EXPECT_EQ(0.0, read(meter, zntl::ZINTEL_PROPERTY_PEAK_CLIP_RIGHT));
    write(meter, zntl::ZINTEL_PROPERTY_RESET_CLIP, 0);
    EXPECT_NEAR(LOWEST_DB, read(meter, zntl::ZINTEL_PROPERTY_PEAK_CLIP_LEFT), 0.01);
    EXPECT_EQ(0.0, read(meter, zntl::ZINTEL_PROPERTY_PEAK_CLIP_RIGHT));
}

TEST(ZintelPlugin, ChangingTheFactorRestartsThePeakReading)
{
    Meter meter(48000, 1);
    Parameters parameters;
    std::vector<double> loud(256, 0.5);
    render(meter, parameters, loud, 1);
    EXPECT_GT(read(meter, zntl::ZINTEL_PROPERTY_PEAK_LEFT), -7.0);
    parameters.m_values[zntl::ZINTEL_PARAMETER_UPSAMPLE_RATE] = 3;
    std::vector<double> empty;
    render(meter, parameters, empty, 1);
    EXPECT_NEAR(LOWEST_DB, read(meter, zntl::ZINTEL_PROPERTY_PEAK_LEFT), 0.01);
    const zntl::ZintelKernel<double>* kernel = static_cast<const zntl::ZintelKernel<double>*>(meter.getKernel(0));
    EXPECT_EQ(4u, kernel->m_peakMeter.load()->m_upsampleRate);
    render(meter, parameters, loud, 1);
    parameters.m_values[zntl::ZINTEL_PARAMETER_UPSAMPLE_RATE] = 0;
    render(meter, parameters, empty, 1);
    EXPECT_NEAR(LOWEST_DB, read(meter, zntl::ZINTEL_PROPERTY_PEAK_LEFT), 0.01);
}

TEST(ZintelPlugin, HostValuesOutsideTheFactorRangeAreClamped)
{
    struct Case {
        double value;
        unsigned factor;
    } cases[] = {{-5.0, 1},
                 {std::numeric_limits<double>::quiet_NaN(), 1},
                 {1.4, 2},
                 {3.6, 4},
                 // Rounded, not truncated: these tell the two apart.
                 {0.6, 2},
                 {2.5, 4},
                 {1e30, 4},
                 {std::numeric_limits<double>::infinity(), 4}};
    for (const Case& c : cases) {
        Meter meter(48000, 1);
        Parameters parameters;
        parameters.m_values[zntl::ZINTEL_PARAMETER_UPSAMPLE_RATE] = c.value;
        std::vector<double> empty;
        render(meter, parameters, empty, 1);
        const zntl::ZintelKernel<double>* kernel = static_cast<const zntl::ZintelKernel<double>*>(meter.getKernel(0));
        EXPECT_EQ(c.factor, kernel->m_peakMeter.load()->m_upsampleRate) << c.value;
    }
}

TEST(ZintelPlugin, PeakHoldParameterKeepsTheHoldUntilReset)
{
    const double rate = 8000;
    Meter meter(rate, 1);
    Parameters parameters;
    parameters.m_values[zntl::ZINTEL_PARAMETER_PEAK_HOLD] = 1;
    std::vector<double> peak = {0.5};
    render(meter, parameters, peak, 1);
    std::vector<double> quiet(static_cast<size_t>(rate * 12), 0.01);
    render(meter, parameters, quiet, 1);
    EXPECT_DOUBLE_EQ(20 * log10(0.5), read(meter, zntl::ZINTEL_PROPERTY_PEAK_HOLD_LEFT));
    write(meter, zntl::ZINTEL_PROPERTY_RESET_PEAK_HOLD, 0);
    EXPECT_EQ(read(meter, zntl::ZINTEL_PROPERTY_PEAK_LEFT), read(meter, zntl::ZINTEL_PROPERTY_PEAK_HOLD_LEFT));

    // Off again: the 10 s start afresh, then the hold falls to the level.
    parameters.m_values[zntl::ZINTEL_PARAMETER_PEAK_HOLD] = 0;
    render(meter, parameters, peak, 1);
    std::vector<double> nine(static_cast<size_t>(rate * 9), 0.01);
    render(meter, parameters, nine, 1);
    EXPECT_DOUBLE_EQ(20 * log10(0.5), read(meter, zntl::ZINTEL_PROPERTY_PEAK_HOLD_LEFT));
    std::vector<double> two(static_cast<size_t>(rate * 2), 0.01);
    render(meter, parameters, two, 1);
    EXPECT_LT(read(meter, zntl::ZINTEL_PROPERTY_PEAK_HOLD_LEFT), -30.0);
}

TEST(ZintelPlugin, SilenceSkipsMeteringOnlyOnceTheMetersHaveFallen)
{
    Meter meter(48000, 1);
    Parameters parameters;
    std::vector<double> loud(4800, 0.5);
    render(meter, parameters, loud, 1);
    const double peak = read(meter, zntl::ZINTEL_PROPERTY_PEAK_LEFT);
    std::vector<double> zeros(4800, 0.0);
    render(meter, parameters, zeros, 1, true);
    EXPECT_LT(read(meter, zntl::ZINTEL_PROPERTY_PEAK_LEFT), peak) << "meters still falling: metering goes on";

    // Long enough for the level (8.7 dB/s from -6 dB to -160 dB), the hold
    // (10 s, twice) and the RMS reading (to -120 dB) to fall.
    for (int i = 0; i < 300; ++i) {
        std::vector<double> silence(4800, 0.0);
        render(meter, parameters, silence, 1, true);
    }
    const double before = read(meter, zntl::ZINTEL_PROPERTY_PEAK_LEFT);
    ASSERT_LT(before, -160.0);
    std::vector<double> silence(4800, 0.0);
    render(meter, parameters, silence, 1, true);
    EXPECT_EQ(before, read(meter, zntl::ZINTEL_PROPERTY_PEAK_LEFT)) << "shortcut: nothing metered";
    render(meter, parameters, silence, 1, false);
    EXPECT_LT(read(meter, zntl::ZINTEL_PROPERTY_PEAK_LEFT), before) << "not marked silent: metered";
}

// Every channel of a block of interleaved frames, as the adapter hands it.
std::vector<double> interleave(const std::vector<std::vector<double>>& channels, size_t from, size_t n)
{
    std::vector<double> block(n * channels.size());
    for (size_t j = 0; j < n; ++j) {
        for (size_t c = 0; c < channels.size(); ++c) {
            block[j * channels.size() + c] = channels[c][from + j];
        }
    }
    return block;
}

struct Readings {
    double level, hold, clip, loudness;
};

Readings readings_of(const Meter& meter, unsigned channel)
{
    const zntl::ZintelKernel<double>* kernel = static_cast<const zntl::ZintelKernel<double>*>(meter.getKernel(channel));
    const zntl::PeakMeter<double>* peak = kernel->m_peakMeter.load();
    return {peak->m_level.load(), peak->m_holdLevel.load(), peak->m_clipLevel.load(), kernel->getLoudness()};
}

// The vector path against the portable path, through the plug-in as the
// adapter drives it, at every factor, in host blocks of 1 to 4096 frames,
// at rates from 8 kHz to 768 kHz with 1 to 6 channels: after every block
// the hold and clip levels and the falling level are the same to the last
// bit (the same arithmetic), the loudness the same to rounding (the vector
// path's filters use fused multiply-adds, which round once where the
// portable path rounds twice).
TEST(ZintelPlugin, VectorAndPortablePathsMeterAlike)
{
    if (1 == qorvtest::instruction_sets().size()) {
        GTEST_SKIP() << "this processor has only the portable path";
    }
    struct Case {
        double rate;
        unsigned channels;
        double seconds;
    } cases[] = {{8000, 1, 11.5}, {8000, 6, 11.5}, {44100, 2, 1}, {48000, 3, 1},
                 {96000, 4, 0.5}, {192000, 5, 0.25}, {768000, 6, 0.1}};
    const unsigned blocks[] = {1, 4096, 7, 32, 513, 2, 4095, 100, 64, 3000};
    for (const Case& c : cases) {
        const size_t frames = static_cast<size_t>(c.seconds * c.rate);
        std::vector<std::vector<double>> signal;
        for (unsigned ch = 0; ch < c.channels; ++ch) {
            std::mt19937 gen(ch + 1);
            std::uniform_real_distribution<double> u(-1.0, 1.0);
            std::vector<double> x(frames);
            for (size_t i = 0; i < frames; ++i) {
                const double t = i / c.rate;
                // Loud with overs, then quiet and falling, in each channel
                // at its own time.
                const double envelope = t < 0.3 * (ch + 1) / c.channels * c.seconds ? 1.1 : 0.2 * exp(-2.0 * t);
                x[i] = envelope * (0.7 * sin(2 * M_PI * (300.0 + 200 * ch) * t) + 0.3 * u(gen));
            }
            signal.push_back(x);
        }
        for (unsigned factor = 1; factor <= 4; ++factor) {
            std::vector<std::vector<Readings>> runs;
            for (dsp::InstructionSet set : qorvtest::instruction_sets()) {
                qorvtest::InstructionSetScope scope(set);
                Meter meter(c.rate, c.channels);
                Parameters parameters;
                parameters.m_values[zntl::ZINTEL_PARAMETER_UPSAMPLE_RATE] = factor - 1;
                std::vector<Readings> readings;
                size_t at = 0;
                for (size_t b = 0; at < frames; ++b) {
                    const size_t n = std::min<size_t>(blocks[b % 10], frames - at);
                    std::vector<double> block = interleave(signal, at, n);
                    render(meter, parameters, block, c.channels);
                    for (unsigned ch = 0; ch < c.channels; ++ch) {
                        readings.push_back(readings_of(meter, ch));
                    }
                    at += n;
                }
                runs.push_back(readings);
            }
            ASSERT_EQ(runs[0].size(), runs[1].size());
            for (size_t i = 0; i < runs[0].size(); ++i) {
                const Readings& portable = runs[0][i];
                const Readings& vector = runs[1][i];
                ASSERT_EQ(portable.level, vector.level) << c.rate << " Hz, factor " << factor << ", reading " << i;
                ASSERT_EQ(portable.hold, vector.hold) << c.rate << " Hz, factor " << factor << ", reading " << i;
                ASSERT_EQ(portable.clip, vector.clip) << c.rate << " Hz, factor " << factor << ", reading " << i;
                // In dB; near 768 kHz the band-pass's poles crowd at z = 1
                // and its rounding matters most.
                ASSERT_NEAR(portable.loudness, vector.loudness, 1e-9)
                    << c.rate << " Hz, factor " << factor << ", reading " << i;
            }
        }
    }
}

// A sample that is not a number, or infinite, in the middle of a sine: the
// audio passes through bit for bit; the clip level shows an over; the level
// and the hold rise to full scale and come back by their own fall and hold
// times to those of the sine alone, and the loudness within a window. The
// other channel meters as if nothing happened.
TEST(ZintelPlugin, SamplesThatAreNotFiniteShowAsOversAndPass)
{
    const double rate = 8000;
    const size_t frames = static_cast<size_t>(12 * rate);
    const size_t bad = static_cast<size_t>(rate);
    const double values[] = {std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::infinity(),
                             -std::numeric_limits<double>::infinity()};
    std::vector<std::vector<double>> x(2, std::vector<double>(frames));
    for (size_t i = 0; i < frames; ++i) {
        x[0][i] = 0.5 * sin(2 * M_PI * 997.0 * i / rate);
        x[1][i] = 0.25 * sin(2 * M_PI * 440.0 * i / rate);
    }
    for (double value : values) {
        for (unsigned factor : {1u, 4u}) {
            Meter clean(rate, 2), meter(rate, 2);
            Parameters parameters;
            parameters.m_values[zntl::ZINTEL_PARAMETER_UPSAMPLE_RATE] = factor - 1;
            std::vector<std::vector<double>> spoilt(x);
            spoilt[0][bad] = value;
            for (size_t at = 0; at < frames; at += 100) {
                std::vector<double> a = interleave(x, at, 100);
                std::vector<double> b = interleave(spoilt, at, 100);
                const std::vector<double> input = b;
                render(clean, parameters, a, 2);
                render(meter, parameters, b, 2);
                ASSERT_EQ(0, memcmp(b.data(), input.data(), b.size() * sizeof(double))) << "audio changed";
                const Readings want = readings_of(clean, 0);
                const Readings got = readings_of(meter, 0);
                ASSERT_TRUE(std::isfinite(got.level) && std::isfinite(got.hold) && std::isfinite(got.loudness));
                const Readings otherWant = readings_of(clean, 1);
                const Readings otherGot = readings_of(meter, 1);
                ASSERT_EQ(otherWant.level, otherGot.level);
                ASSERT_EQ(otherWant.hold, otherGot.hold);
                ASSERT_EQ(otherWant.loudness, otherGot.loudness);
                const double since = (static_cast<double>(at) + 100 - bad) / rate;
                if (since <= 0) {
                    continue;
                }
                EXPECT_EQ(1.0, got.clip) << value << ", factor " << factor << ": an over";
                EXPECT_EQ(0.0, want.clip);
                // Full scale falls 8.67 dB/s, below the sine's -6 dB after
                // 0.69 s.
                if (since > 0.8) {
                    ASSERT_NEAR(want.level, got.level, 1e-9 * want.level) << value << ", factor " << factor;
                } else if (since < 0.6) {
                    ASSERT_GT(got.level, want.level) << value << ", factor " << factor;
                }
                // The hold then takes the level and follows the sine's
                // samples again, whose peaks differ by a small part of a dB.
                if (since > 10.1) {
                    ASSERT_NEAR(20 * log10(want.hold), 20 * log10(got.hold), 0.01) << value << ", factor " << factor;
                } else if (since < 9.9) {
                    ASSERT_EQ(1.0, got.hold) << value << ", factor " << factor;
                }
                // The RMS window is 1024 samples; the reading is smoothed
                // over 0.6 s, and a sample missing from a sine hardly moves it.
                if (since > 1024 / rate) {
                    ASSERT_NEAR(want.loudness, got.loudness, 0.01) << value << ", factor " << factor;
                }
            }
        }
    }
}

// A reset that the audio thread takes up allocates nothing and locks
// nothing, at any factor.
TEST(ZintelPlugin, ResetAllocatesNothingAndLocksNothing)
{
    Meter meter(384000, 6);
    Parameters parameters;
    parameters.m_values[zntl::ZINTEL_PARAMETER_UPSAMPLE_RATE] = 3;
    std::vector<double> block(6 * 4096, 0.25);
    render(meter, parameters, block, 6);
    qorvtest::RealTimeWatch watch;
    meter.reset();
    watch.stop();
    EXPECT_EQ(0, watch.allocations());
    EXPECT_EQ(0, watch.locks());
    EXPECT_NEAR(LOWEST_DB, read(meter, zntl::ZINTEL_PROPERTY_PEAK_LEFT), 0.01);
}

TEST(ZintelKernel, SilentFlagPassesThrough)
{
    zntl::ZintelKernel<double> kernel(48000);
    std::vector<double> x(16, 0.0), y(16, 1.0);
    for (bool flag : {false, true}) {
        bool silent = flag;
        kernel.process(x.data(), y.data(), 16, 1, silent);
        EXPECT_EQ(flag, silent);
        EXPECT_EQ(x, y);
    }
}

double gain_of(dsp::GainFilter<double>& filter)
{
    const double one = 1.0;
    double gain = 0.0;
    filter.filter(&one, &gain, 1, 1, false);
    return gain;
}

// A kernel calibrated on its own, step by step: 48000 uniform numbers from
// a fresh generator made into pink noise at -23 dB, low-passed from 20 kHz
// where the rate allows, and measured by the RMS meter and three times by
// the fast K-weighted meter, whose filter carries on from run to run.
struct OwnCalibration {
    dsp::Random random;
    dsp::PinkNoise<double> pinkNoise;
    dsp::ChebyshevFilter<double> lowPass;
    zntl::LkfsMeter<double> lkfs;
    double rmsGains[3];
    double lkfsGains[3];

    explicit OwnCalibration(double rate)
        : pinkNoise(-23.0)
        , lowPass(rate, 20000.0, 0.1, 7, dsp::CHEBYSHEV_FILTER_TYPE_LOW_PASS)
        , lkfs(rate, false)
    {
        std::vector<double> buffer(48000);
        render(rate, buffer);
        zntl::RmsMeter<double> rms(rate, -120.0);
        const double targets[3] = {-12.0, -14.0, -20.0};
        for (unsigned i = 0; i < 3; ++i) {
            rmsGains[i] = rms.getCalibrationGain(targets[i], buffer.data(), 48000, 1);
            lkfsGains[i] = lkfs.getCalibrationGain(targets[i], buffer.data(), 48000, 1);
        }
    }

    void render(double rate, std::vector<double>& buffer)
    {
        for (double& x : buffer) {
            x = random.getUniformRandom();
        }
        pinkNoise.render(buffer.data(), static_cast<unsigned>(buffer.size()), 1, true);
        if (rate >= 20000.0) {
            lowPass.filter(buffer.data(), buffer.data(), static_cast<unsigned>(buffer.size()), 1, false);
        }
    }
};

// Kernels at one rate share one calibration; what each kernel holds is what
// calibrating on its own would have given it, to the last bit: the gains,
// the noise that its generators make next, and its fast K-weighted filter.
TEST(ZintelKernel, SharedCalibrationIsTheKernelsOwn)
{
    for (double rate : {8000.0, 44100.0, 48000.0, 384000.0}) {
        zntl::ZintelKernel<double> first(rate), second(rate);
        EXPECT_EQ(first.m_calibration.get(), second.m_calibration.get()) << rate;
        OwnCalibration own(rate);
        for (zntl::ZintelKernel<double>* kernel : {&first, &second}) {
            for (unsigned i = 0; i < 3; ++i) {
                EXPECT_EQ(own.rmsGains[i], gain_of(*kernel->m_rmsGainFilters[i])) << rate << " Hz, " << i;
                EXPECT_EQ(own.lkfsGains[i], gain_of(*kernel->m_lkfsGainFilters[i])) << rate << " Hz, " << i;
            }
        }
        std::vector<double> expected(1000), next(1000);
        own.render(rate, expected);
        second.renderPinkNoise(next.data(), 1000, 1);
        EXPECT_EQ(expected, next) << rate;
        std::vector<double> tone(4800);
        for (size_t i = 0; i < tone.size(); ++i) {
            tone[i] = 0.5 * sin(0.1 * static_cast<double>(i));
        }
        own.lkfs.process(tone.data(), 4800, 1);
        first.m_lkfsMeters[0]->process(tone.data(), 4800, 1);
        EXPECT_EQ(own.lkfs.getLoudness(), first.m_lkfsMeters[0]->getLoudness()) << rate;
    }
    zntl::ZintelKernel<double> a(44100.0), b(48000.0);
    EXPECT_NE(a.m_calibration.get(), b.m_calibration.get());
}

// The fast K-weighted meter carries on from the calibration's noise: fed
// digital silence, its filter rings out, and its mean square is never
// below 0 and ends exactly at 0.
TEST(ZintelKernel, CalibratedKWeightedMeterOnSilenceNeverGoesBelowZero)
{
    zntl::ZintelKernel<double> kernel(48000);
    zntl::LkfsMeter<double>& meter = *kernel.m_lkfsMeters[0];
    std::vector<double> silence(4800, 0.0);
    for (int block = 0; block < 100; ++block) {
        meter.process(silence.data(), 4800, 1);
        ASSERT_GE(meter.getLoudness(), 0.0) << "block " << block;
    }
    EXPECT_EQ(0.0, meter.getLoudness());
    EXPECT_TRUE(meter.hasFallen());
}

TEST(ZintelKernel, CalibratedGainSelectionIsTheRmsGainForK14)
{
    zntl::ZintelKernel<double> kernel(48000);
    EXPECT_EQ(kernel.m_rmsGainFilters[1], kernel.m_gainFilter);
    EXPECT_DEATH(kernel.setUpsampleRate(static_cast<zntl::UpsampleRate>(4)),
                 "0 <= rate && rate < UPSAMPLE_RATE__count");
}

// A kernel never loses its selections, but they are open fields: processing
// without one is a contract violation that names the selection, whether the
// kernel runs alone or beside others through the plug-in.
TEST(ZintelKernel, ProcessingWithoutASelectionStopsWithItsContract)
{
    typedef zntl::ZintelKernel<double> Kernel;
    const struct {
        const char* text;
        void (*unselect)(Kernel&);
    } cases[] = {
        {"Assertion failed: \\(0 != m_gainFilter\\)", [](Kernel& k) { k.m_gainFilter = 0; }},
        {"Assertion failed: \\(0 != m_loudnessMeter\\)", [](Kernel& k) { k.m_loudnessMeter = 0; }},
        {"Assertion failed: \\(0 != m_peakMeter\\)", [](Kernel& k) { k.m_peakMeter.store(0); }},
    };
    double samples[8] = {};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        Kernel kernel(48000);
        c.unselect(kernel);
        bool silent = false;
        EXPECT_DEATH(kernel.process(samples, samples, 4, 1, silent), c.text);
        Meter meter(48000, 2);
        c.unselect(*static_cast<Kernel*>(meter.getKernel(1)));
        EXPECT_DEATH(meter.process(samples, samples, 4, 2, silent), c.text);
    }
}

}

namespace {

// A signal fading into the denormal range (without the host's silence flag)
// would keep the filters and the falling level in denormal arithmetic, which
// many processors run 10 to 100 times slower. Metering flushes such values
// to zero, so the meters see silence; the caller's mode is left alone.
TEST(ZintelKernel, DenormalInputIsMeteredAsSilence)
{
    const unsigned n = 4800;
    std::vector<double> faint(n), out(n);
    for (unsigned i = 0; i < n; ++i) {
        faint[i] = 1e-310 * sin(0.05 * i);
    }
    zntl::ZintelKernel<double> kernel(48000);
    bool silent = false;
    kernel.process(faint.data(), out.data(), n, 1, silent);
    EXPECT_EQ(faint, out) << "the audio itself passes unchanged";
    EXPECT_EQ(0.0, kernel.m_peakMeter.load()->m_level.load());
    EXPECT_EQ(0.0, kernel.m_peakMeter.load()->m_holdLevel.load());
    EXPECT_EQ(-120.0, kernel.getLoudness());
    volatile double tiny = 1e-310;
    EXPECT_NE(0.0, tiny * 0.5);
}

TEST(MeterEnumerations, ValueArraysListEveryValueInOrder)
{
    qorvtest::expect_from_zero({
        {"KSCALE", qorvtest::values(zntl::KSCALE, zntl::KSCALE__count), 4},
        {"AVERAGE_TYPE", qorvtest::values(zntl::AVERAGE_TYPE, zntl::AVERAGE_TYPE__count), 3},
        {"UPSAMPLE_RATE", qorvtest::values(zntl::UPSAMPLE_RATE, zntl::UPSAMPLE_RATE__count), 4},
    });
}

}
