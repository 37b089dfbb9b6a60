// Meter readings against analytic values and against libebur128, which no
// one here wrote.
#include "dsp/kweightingfilter.h"
#include "support/instructionsets.h"
#include "support/reference.h"
#include "zntl/loudnessmeter.h"
#include "zntl/peakmeter.h"

#include <ebur128.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <random>
#include <vector>

namespace {

using qorvtest::sine;

const double PI = 3.14159265358979323846;

double fall_factor(double upsampledRate)
{
    return 1.0 / pow(10.0, 0.43333333333333335 / upsampledRate);
}

TEST(PeakMeter, SingleSampleSetsLevelAndHold)
{
    zntl::PeakMeter<double> meter(48000.0, 1);
    const double x = -0.5;
    meter.process(&x, 1, 1);
    EXPECT_DOUBLE_EQ(0.5 * fall_factor(48000.0), meter.m_level);
    EXPECT_DOUBLE_EQ(0.5, meter.m_holdLevel);
    EXPECT_EQ(0.0, meter.m_clipLevel);
}

TEST(PeakMeter, ClipKeepsTheHighestLevelAtOrAboveFullScale)
{
    struct Step {
        double sample;
        double clipAfter;
    } steps[] = {{0.999, 0.0}, {-1.0, 1.0}, {0.5, 1.0}, {1.2, 1.2}, {-1.1, 1.2}, {-1.3, 1.3}};
    zntl::PeakMeter<double> meter(44100.0, 1);
    for (const Step& step : steps) {
        meter.process(&step.sample, 1, 1);
        EXPECT_EQ(step.clipAfter, meter.m_clipLevel) << "after " << step.sample;
    }
}

TEST(PeakMeter, SamplePeakOfSinesEqualsTheLargestSample)
{
    struct Case {
        double rate, frequency, amplitude, phase;
    } cases[] = {{44100, 997, 0.5, 0.3}, {48000, 12000, 0.9, PI / 4}, {96000, 1234.5, 0.25, 1.0}};
    for (const Case& c : cases) {
        std::vector<double> x = sine(c.rate, c.frequency, c.amplitude, c.phase, 10000);
        double expected = 0.0;
        for (double v : x) {
            expected = std::max(expected, std::fabs(v));
        }
        // Interleave with a second channel to exercise the stride.
        std::vector<double> interleaved(2 * x.size(), 7.0);
        for (size_t i = 0; i < x.size(); ++i) {
            interleaved[2 * i] = x[i];
        }
        zntl::PeakMeter<double> meter(c.rate, 1);
        meter.process(interleaved.data(), static_cast<unsigned>(x.size()), 2);
        EXPECT_EQ(expected, meter.m_holdLevel);

        ebur128_state* state = ebur128_init(1, static_cast<unsigned long>(c.rate), EBUR128_MODE_SAMPLE_PEAK);
        ebur128_add_frames_double(state, x.data(), x.size());
        double reference = 0.0;
        ebur128_sample_peak(state, 0, &reference);
        ebur128_destroy(&state);
        EXPECT_EQ(reference, meter.m_holdLevel);
    }
}

TEST(PeakMeter, FallsEightPointSixSixSevenDbPerSecondAtAnyFactor)
{
    for (unsigned factor = 1; factor <= 4; ++factor) {
        zntl::PeakMeter<double> meter(48000.0, factor);
        std::vector<double> x(48000 + 100, 0.0);
        x[0] = 1.0;
        meter.process(x.data(), 100, 1); // let the interpolator's delay pass
        const double start = meter.m_level;
        meter.process(x.data() + 100, 48000, 1);
        EXPECT_NEAR(-8.666666666666668, 20.0 * log10(meter.m_level / start), 1e-6) << "factor " << factor;
    }
}

TEST(PeakMeter, HoldDropsAfterTenSecondsUnlessInfinite)
{
    const double rate = 8000.0;
    for (bool infinite : {false, true}) {
        zntl::PeakMeter<double> meter(rate, 1);
        meter.m_infiniteHold = infinite;
        const double peak = 0.8;
        meter.process(&peak, 1, 1);
        // A falling signal below the hold: the hold stays for 10 s.
        std::vector<double> quiet(static_cast<size_t>(rate * 10) - 2, 0.1);
        meter.process(quiet.data(), static_cast<unsigned>(quiet.size()), 1);
        EXPECT_EQ(peak, meter.m_holdLevel);
        std::vector<double> more(3, 0.1);
        meter.process(more.data(), 3, 1);
        // Without infinite hold it takes the level, which a steady 0.1
        // keeps at 0.1.
        EXPECT_EQ(infinite ? peak : 0.1, meter.m_holdLevel);
    }
}

// The peak meter's rules, sample by sample, as written: the level takes a
// larger sample and falls by a fixed factor after each sample; the clip
// level keeps the largest sample at or above full scale; the hold follows
// the level when the level reaches it, or after ten seconds without.
struct PeakModel {
    double fall, level = 0, clip = 0, hold = 0;
    unsigned holdCount, counter = 0;
    bool infinite = false;

    PeakModel(double upsampledRate)
        : fall(1.0 / pow(10.0, 0.43333333333333335 / upsampledRate))
        , holdCount(static_cast<unsigned>(ceil(10.0 * upsampledRate)))
    {
    }

    void meter(double x)
    {
        double a = std::fabs(x);
        if (!std::isfinite(a)) {
            a = 1.0; // an over
        }
        level = std::max(level, a);
        if (a >= std::max(clip, 1.0)) {
            clip = a;
        }
        if (level >= hold || (!infinite && counter >= holdCount)) {
            hold = level;
            counter = 0;
        }
        if (!infinite) {
            ++counter;
        }
        level *= fall;
    }
};

// A signal that rises, peaks above full scale, falls silent and fades, so
// that levels, clips, holds from new peaks and holds that run out all occur.
std::vector<double> eventful_signal(double rate, size_t n, unsigned seed)
{
    std::mt19937 gen(seed);
    std::uniform_real_distribution<double> u(-1.0, 1.0);
    std::vector<double> x(n);
    for (size_t i = 0; i < n; ++i) {
        const double t = i / rate;
        // Rising, above full scale, silent, steady, then falling faster
        // than the level falls, so that no new peak stops a hold running out.
        const double envelope = t < 0.5 ? t : t < 1.0 ? 1.3 : t < 1.5 ? 0.0 : t < 8.0 ? 0.4 : 0.4 * exp(-3.0 * (t - 8.0));
        x[i] = envelope * (0.6 * sin(2 * PI * 440.0 * t) + 0.4 * u(gen));
    }
    return x;
}

// The meter, a block of samples at a time, against the model over the
// upsampled signal: the same clip, the same counter, the level and the hold
// to rounding, through uneven blocks,
// ten-second holds running out, switches of the infinite hold, and samples
// that are not finite.
TEST(PeakMeter, FollowsTheRulesSampleBySample)
{
    const double rate = 8000.0;
    const size_t n = static_cast<size_t>(23 * rate);
    std::vector<double> x = eventful_signal(rate, n, 5);
    x[n / 3] = std::numeric_limits<double>::quiet_NaN();
    x[n / 2] = -std::numeric_limits<double>::infinity();
    const unsigned blocks[] = {1, 4096, 63, 64, 65, 500, 2, 4095, 127};
    for (dsp::InstructionSet set : qorvtest::instruction_sets()) {
        qorvtest::InstructionSetScope scope(set);
        for (unsigned factor = 1; factor <= 4; ++factor) {
            // The model meters what the filter upsamples.
            dsp::InterpolationFilter<double> upsampler(factor, 2, 1.0);
            std::vector<double> up(4096 * factor);
            PeakModel model(factor * rate);
            zntl::PeakMeter<double> meter(rate, factor);
            size_t at = 0;
            for (size_t b = 0; at < n; ++b) {
                const unsigned count = static_cast<unsigned>(std::min<size_t>(blocks[b % 9], n - at));
                // The infinite hold is on for the fourth second.
                const bool infinite = at >= 3 * rate && at < 4 * rate;
                meter.m_infiniteHold = infinite;
                model.infinite = infinite;
                if (infinite) {
                    meter.m_holdCounter = 0;
                    model.counter = 0;
                }
                meter.process(x.data() + at, count, 1);
                std::copy(x.begin() + at, x.begin() + at + count, up.begin());
                upsampler.upsample(up.data(), up.data(), count, 1, true);
                for (size_t k = 0; k < count * factor; ++k) {
                    model.meter(up[k]);
                }
                at += count;
                ASSERT_EQ(model.clip, meter.m_clipLevel) << qorvtest::name_of(set) << " x" << factor << " at " << at;
                ASSERT_EQ(model.counter, meter.m_holdCounter) << qorvtest::name_of(set) << " x" << factor << " at " << at;
                // The model's level is a chain of one rounded product per
                // sample, whose error grows with the length of a fall; the
                // meter rounds once per block.
                ASSERT_NEAR(model.level, meter.m_level, 1e-10 * model.level)
                    << qorvtest::name_of(set) << " x" << factor << " at " << at;
                ASSERT_NEAR(model.hold, meter.m_holdLevel, 1e-10 * model.hold)
                    << qorvtest::name_of(set) << " x" << factor << " at " << at;
            }
        }
    }
}

// The hold runs out exactly ten seconds of samples after its peak: at
// sample 10 x rate after it, not one sample later, wherever the peak lies
// in the meter's blocks.
TEST(PeakMeter, HoldRunsOutExactlyTenSecondsAfterItsPeak)
{
    for (double rate : {8000.0, 44100.0}) {
        const size_t ten = static_cast<size_t>(10 * rate);
        for (size_t offset : {0, 1, 31, 63, 64, 100}) {
            zntl::PeakMeter<double> meter(rate, 1);
            std::vector<double> x(offset + ten + 1, 0.1);
            x[offset] = 0.8;
            // Everything up to the last sample that still holds the peak.
            meter.process(x.data(), static_cast<unsigned>(offset + ten), 1);
            EXPECT_EQ(0.8, meter.m_holdLevel) << rate << " Hz, peak at " << offset;
            meter.process(x.data() + offset + ten, 1, 1);
            EXPECT_EQ(0.1, meter.m_holdLevel) << rate << " Hz, peak at " << offset;
        }
    }
}

TEST(PeakMeter, ResetClearsEverything)
{
    zntl::PeakMeter<double> meter(48000.0, 4);
    std::vector<double> x = sine(48000, 1000, 1.5, 0, 4000);
    meter.process(x.data(), 4000, 1);
    meter.reset();
    EXPECT_EQ(0.0, meter.m_level);
    EXPECT_EQ(0.0, meter.m_clipLevel);
    EXPECT_EQ(0.0, meter.m_holdLevel);
    EXPECT_EQ(0u, meter.m_holdCounter);
}

// The interpolator is a truncated sinc over 2L = 4 input samples: tap m of
// 2LR + 1 is sinc(m / R - L). A naive zero-stuffing convolution with those
// taps is the reference for the upsampled peak.
double naive_upsampled_peak(const std::vector<double>& x, unsigned factor)
{
    const unsigned L = 2;
    std::vector<double> taps(2 * L * factor + 1);
    for (size_t m = 0; m < taps.size(); ++m) {
        const double t = static_cast<double>(m) / factor - L;
        taps[m] = 0.0 == t ? 1.0 : sin(PI * t) / (PI * t);
    }
    std::vector<double> up(x.size() * factor, 0.0);
    for (size_t i = 0; i < x.size(); ++i) {
        up[i * factor] = x[i];
    }
    double peak = 0.0;
    for (size_t n = 0; n < up.size(); ++n) {
        double y = 0.0;
        for (size_t m = 0; m < taps.size() && m <= n; ++m) {
            y += taps[m] * up[n - m];
        }
        peak = std::max(peak, std::fabs(y));
    }
    return peak;
}

double ebur128_true_peak(const std::vector<double>& x, unsigned rate)
{
    ebur128_state* state = ebur128_init(1, rate, EBUR128_MODE_TRUE_PEAK);
    ebur128_add_frames_double(state, x.data(), x.size());
    double peak = 0.0;
    ebur128_true_peak(state, 0, &peak);
    ebur128_destroy(&state);
    return peak;
}

TEST(PeakMeter, UpsampledPeakIsTheTruncatedSincInterpolatorsPeak)
{
    const unsigned rate = 48000;
    struct Signal {
        const char* name;
        double frequency, phase;
        // dB above libebur128's true peak at factors 2, 3 and 4.
        double overTruePeakDb[3];
    } signals[] = {{"fs/4 at 0 deg", rate / 4.0, 0.0, {0.0, 0.0, 0.25}},
                   {"fs/4 at 45 deg", rate / 4.0, PI / 4, {1.48, 1.04, 1.48}},
                   {"fs/6 at 60 deg", rate / 6.0, PI / 3, {0.48, 0.26, 0.48}},
                   {"fs/8 at 67.5 deg", rate / 8.0, 3 * PI / 8, {0.13, 0.04, 0.13}},
                   {"997 Hz", 997.0, 0.1, {-0.005, -0.005, -0.005}}};
    for (const Signal& signal : signals) {
        // Amplitude 0.5 keeps every reading below the clip level.
        std::vector<double> x = sine(rate, signal.frequency, 0.5, signal.phase, 9600);
        for (unsigned factor = 2; factor <= 4; ++factor) {
            zntl::PeakMeter<double> meter(rate, factor);
            for (size_t i = 0; i < x.size(); i += 1000) {
                meter.process(x.data() + i, static_cast<unsigned>(std::min<size_t>(1000, x.size() - i)), 1);
            }
            EXPECT_NEAR(naive_upsampled_peak(x, factor), meter.m_holdLevel, 1e-9)
                << signal.name << ", factor " << factor;
            // The four-sample sinc overshoots libebur128's true peak near
            // the band edge, by these amounts.
            EXPECT_NEAR(signal.overTruePeakDb[factor - 2], 20 * log10(meter.m_holdLevel / ebur128_true_peak(x, rate)),
                        0.01)
                << signal.name << ", factor " << factor;
        }
    }
}

TEST(RmsMeter, SineReadsItsLevelInDb)
{
    for (double rate : {44100.0, 48000.0, 96000.0}) {
        for (double level : {0.0, -20.0}) {
            zntl::RmsMeter<double> meter(rate, -120.0);
            std::vector<double> x = sine(rate, 997, pow(10.0, level / 20.0), 0, static_cast<size_t>(rate * 3));
            for (size_t i = 0; i < x.size(); i += 512) {
                meter.process(x.data() + i, static_cast<unsigned>(std::min<size_t>(512, x.size() - i)), 1);
            }
            EXPECT_NEAR(level, meter.getLoudness(), 0.2) << rate << " Hz";
            EXPECT_FALSE(meter.hasFallen());
        }
    }
}

// The band reaches its 20 kHz edge at every rate above 40 kHz: a full-scale
// sine just below the edge reads the band's design gain there (within the
// two stages' ripple of 0.1 dB each), from the closed form of the stages.
TEST(RmsMeter, SineNearTheBandEdgeReadsTheDesignsGain)
{
    for (double rate : {41000.0, 43500.0, 44100.0, 48000.0}) {
        const double frequency = 19000.0;
        const double gain = qorvtest::chebyshevPower(true, 7, 0.1, 20000.0, frequency, rate)
                            * qorvtest::chebyshevPower(false, 4, 0.1, 20.0, frequency, rate);
        zntl::RmsMeter<double> meter(rate, -120.0);
        std::vector<double> x = sine(rate, frequency, 1.0, 0, static_cast<size_t>(rate * 3));
        for (size_t i = 0; i < x.size(); i += 512) {
            meter.process(x.data() + i, static_cast<unsigned>(std::min<size_t>(512, x.size() - i)), 1);
        }
        EXPECT_GT(10.0 * log10(gain), -0.2) << rate << " Hz";
        EXPECT_NEAR(10.0 * log10(gain), meter.getLoudness(), 0.03) << rate << " Hz";
    }
}

TEST(RmsMeter, SilenceReadsTheFloor)
{
    zntl::RmsMeter<double> meter(48000.0, -120.0);
    EXPECT_EQ(-120.0, meter.getLoudness());
    EXPECT_TRUE(meter.hasFallen());
    std::vector<double> x(4096, 0.0);
    meter.process(x.data(), 4096, 1);
    EXPECT_EQ(-120.0, meter.getLoudness());
    EXPECT_TRUE(meter.hasFallen());
}

TEST(RmsMeter, OldReadingWeighsTheSameForOneBlockOrTwoHalves)
{
    // The reading is linear in the old reading with weight c per block, so
    // two meters that start 80 dB apart (their floors) end c x 80 dB apart,
    // c = 0.001^(1024 / (0.6 rate)), for one block of 1024 or two of 512.
    const double rate = 48000.0;
    const double c = pow(0.001, 1024 / (0.6 * rate));
    std::vector<double> x = sine(rate, 1000, 0.5, 0, 1024);
    for (unsigned blocks : {1u, 2u}) {
        zntl::RmsMeter<double> high(rate, -120.0), low(rate, -200.0);
        const unsigned n = 1024 / blocks;
        for (unsigned b = 0; b < blocks; ++b) {
            high.process(x.data() + b * n, n, 1);
            low.process(x.data() + b * n, n, 1);
        }
        EXPECT_NEAR(c * 80.0, high.getLoudness() - low.getLoudness(), 1e-9) << blocks << " blocks";
    }
}

// The exact mean square of what a meter's window holds, summed in long
// double from the window itself.
template <typename Meter>
long double exact_window_sum(const Meter& meter, unsigned length)
{
    long double sum = 0.0L;
    for (unsigned i = 0; i < length; ++i) {
        sum += static_cast<long double>(meter.m_window[i]) * meter.m_window[i];
    }
    return sum;
}

// Loud noise then silence, digital silence, and DC: the kept sums of the
// squared windows follow the windows' exact sums at every block, so they
// neither drift nor, after loud samples leave, go below 0; a window of
// silence sums to exactly 0.
TEST(LoudnessMeters, WindowSumsFollowTheWindowsExactlyAndNeverGoBelowZero)
{
    const double rate = 48000.0;
    const size_t slow = static_cast<size_t>(3.0 * rate);
    std::mt19937 gen(7);
    std::normal_distribution<double> normal(0.0, 0.5);
    struct Signal {
        const char* name;
        std::vector<double> x;
        bool endsSilent;
        size_t silentFrom;
    };
    std::vector<Signal> signals;
    std::vector<double> loudThenSilent(6 * slow, 0.0);
    for (size_t i = 0; i < 2 * slow; ++i) {
        loudThenSilent[i] = normal(gen);
    }
    signals.push_back({"loud noise then silence", loudThenSilent, true, 2 * slow});
    signals.push_back({"silence", std::vector<double>(3 * slow, 0.0), true, 0});
    signals.push_back({"DC", std::vector<double>(3 * slow, 0.25), false, 0});
    for (const Signal& signal : signals) {
        zntl::LkfsMeter<double> fast(rate, false), slowMeter(rate, true);
        zntl::RmsMeter<double> rms(rate, -120.0);
        // Uneven blocks, so that stretches end everywhere in the windows.
        size_t done = 0;
        for (unsigned block = 0; done < signal.x.size(); ++block) {
            const unsigned n = static_cast<unsigned>(std::min<size_t>(1 + (block * 7919) % 3000, signal.x.size() - done));
            fast.process(signal.x.data() + done, n, 1);
            slowMeter.process(signal.x.data() + done, n, 1);
            rms.process(signal.x.data() + done, n, 1);
            done += n;
            // Rounding of a running sum is relative to the largest squares
            // it has seen since it was last replaced by an exact sum.
            const double bound = 1e-14 * 4.0 * 3.0 * slow;
            for (zntl::LkfsMeter<double>* meter : {&fast, &slowMeter}) {
                const double sum = meter->getLoudness() * meter->m_windowLength;
                ASSERT_GE(sum, 0.0) << signal.name << " after " << done;
                ASSERT_NEAR(static_cast<double>(exact_window_sum(*meter, meter->m_filled ? meter->m_windowLength
                                                                                         : meter->m_position)),
                            sum, bound)
                    << signal.name << " after " << done;
            }
            ASSERT_NEAR(static_cast<double>(exact_window_sum(rms, rms.m_windowLength)), rms.windowSum(),
                        1e-13 * static_cast<double>(exact_window_sum(rms, rms.m_windowLength)))
                << signal.name << " after " << done;
            ASSERT_FALSE(std::isnan(rms.getLoudness()));
            // Once the filters have rung out (their squares underflow to 0
            // within 2 s) and each window has since wrapped onto a whole
            // window of that, the sums are exactly 0.
            if (signal.endsSilent && done >= signal.silentFrom + 2 * rate + 2 * slow) {
                EXPECT_EQ(0.0, fast.getLoudness()) << signal.name;
                EXPECT_EQ(0.0, slowMeter.getLoudness()) << signal.name;
                EXPECT_EQ(-120.0, rms.getLoudness()) << signal.name;
            }
        }
        // K-weighting removes DC too.
        EXPECT_TRUE(fast.hasFallen()) << signal.name;
    }
}

TEST(RmsMeter, OldReadingsWeightIsTheDecayPowerOfTheBlockLength)
{
    // The weight of the old reading after a block of n frames is
    // 0.001^(n / (0.6 rate)), without a power function per block.
    for (double rate : {8000.0, 44100.0, 768000.0}) {
        zntl::RmsMeter<double> meter(rate, -120.0);
        for (unsigned n : {0u, 1u, 2u, 3u, 32u, 100u, 512u, 1808u, 4095u, 4096u, 65537u, 4000000000u}) {
            const double expected = pow(0.001, n / (0.6 * rate));
            EXPECT_NEAR(expected, meter.m_decay(n), 4e-15 * expected) << rate << " Hz, " << n << " frames";
        }
    }
}

TEST(LkfsMeter, WindowLengths)
{
    zntl::LkfsMeter<double> fast(48000.0, false), slow(48000.0, true);
    EXPECT_EQ(19200u, fast.m_windowLength);
    EXPECT_EQ(144000u, slow.m_windowLength);
}

double ebur128_momentary(const std::vector<double>& x, unsigned rate)
{
    ebur128_state* state = ebur128_init(1, rate, EBUR128_MODE_M);
    ebur128_add_frames_double(state, x.data(), x.size());
    double loudness = 0.0;
    ebur128_loudness_momentary(state, &loudness);
    ebur128_destroy(&state);
    return loudness;
}

std::vector<double> pink_noise(size_t n, unsigned seed)
{
    // Voss-McCartney pink noise from an independent generator.
    std::mt19937 gen(seed);
    std::uniform_real_distribution<double> u(-1.0, 1.0);
    double rows[8] = {0};
    std::vector<double> x(n);
    for (size_t i = 0; i < n; ++i) {
        for (int r = 0; r < 8; ++r) {
            if (0 == (i & ((1u << r) - 1))) {
                rows[r] = u(gen);
            }
        }
        double sum = 0;
        for (double v : rows) {
            sum += v;
        }
        x[i] = 0.05 * sum;
    }
    return x;
}

// The K-weighted window holds exactly its length: after N samples it holds
// all of them, one more pushes out the first.
TEST(LkfsMeter, WindowHoldsExactlyItsLengthOfSamples)
{
    for (bool slow : {false, true}) {
        const double rate = 8000.0;
        zntl::LkfsMeter<double> meter(rate, slow);
        const unsigned n = meter.m_windowLength;
        ASSERT_EQ(slow ? 24000u : 3200u, n);
        // A loud first sample, then quiet noise.
        std::vector<double> x = pink_noise(n + 1, 11);
        for (double& v : x) {
            v *= 0.01;
        }
        x[0] = 0.9;
        dsp::KWeightingFilter<double> weighting(rate);
        std::vector<double> y(x);
        weighting.filter(y.data(), y.data(), n + 1, 1, false);
        long double first = 0, last = 0;
        for (unsigned i = 0; i < n; ++i) {
            first += static_cast<long double>(y[i]) * y[i];
            last += static_cast<long double>(y[i + 1]) * y[i + 1];
        }
        meter.process(x.data(), n, 1);
        EXPECT_NEAR(static_cast<double>(first / n), meter.getLoudness(), 1e-12 * static_cast<double>(first / n));
        meter.process(x.data() + n, 1, 1);
        EXPECT_NEAR(static_cast<double>(last / n), meter.getLoudness(), 1e-12 * static_cast<double>(last / n));
    }
}

// A sample that is not finite is K-weighted as silence: the loudness is
// back to the sine's within one window.
TEST(LkfsMeter, SamplesThatAreNotFiniteLeaveNoTraceAfterAWindow)
{
    const double rate = 48000.0;
    for (double value : {std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::infinity()}) {
        std::vector<double> x = sine(rate, 997, 0.5, 0, static_cast<size_t>(2 * rate));
        zntl::LkfsMeter<double> clean(rate, false), meter(rate, false);
        clean.process(x.data(), static_cast<unsigned>(x.size()), 1);
        x[static_cast<size_t>(0.5 * rate)] = value;
        meter.process(x.data(), static_cast<unsigned>(x.size()), 1);
        // The filters forget a missing sample long before the window has
        // moved past it.
        EXPECT_NEAR(10 * log10(clean.getLoudness()), 10 * log10(meter.getLoudness()), 1e-6) << value;
    }
}

TEST(LkfsMeter, MomentaryLoudnessAgreesWithLibebur128)
{
    for (unsigned rate : {44100u, 48000u, 96000u}) {
        std::vector<std::vector<double>> signals;
        signals.push_back(sine(rate, 997, 0.5, 0, rate * 2));
        signals.push_back(sine(rate, 100, 0.3, 0.2, rate * 2));
        signals.push_back(pink_noise(rate * 2, rate));
        std::vector<double> twoTone = sine(rate, 60, 0.3, 0, rate * 2);
        std::vector<double> high = sine(rate, 7000, 0.3, 1, rate * 2);
        for (size_t i = 0; i < twoTone.size(); ++i) {
            twoTone[i] += high[i];
        }
        signals.push_back(twoTone);
        for (const std::vector<double>& x : signals) {
            zntl::LkfsMeter<double> meter(rate, false);
            for (size_t i = 0; i < x.size(); i += 1000) {
                meter.process(x.data() + i, static_cast<unsigned>(std::min<size_t>(1000, x.size() - i)), 1);
            }
            const double ours = -0.691 + 10.0 * log10(meter.getLoudness());
            EXPECT_NEAR(ebur128_momentary(x, rate), ours, 0.05) << rate << " Hz";
        }
    }
}

TEST(LkfsMeter, CalibrationGainReachesTheTarget)
{
    const unsigned rate = 48000;
    std::vector<double> x = pink_noise(rate, 3);
    zntl::LkfsMeter<double> meter(rate, false);
    const double gain = meter.getCalibrationGain(-23.0, x.data(), rate, 1);
    std::vector<double> scaled(x);
    for (double& v : scaled) {
        v *= gain;
    }
    // libebur128's momentary loudness covers the last 0.4 s only; the gain
    // was measured over the whole second, so allow for the noise's spread.
    EXPECT_NEAR(-23.0, ebur128_momentary(scaled, rate), 0.5);
}

TEST(LkfsMeter, SilenceFallsAndResetClears)
{
    zntl::LkfsMeter<double> meter(48000.0, false);
    EXPECT_TRUE(meter.hasFallen());
    std::vector<double> x = sine(48000, 1000, 0.5, 0, 48000);
    meter.process(x.data(), 48000, 1);
    EXPECT_FALSE(meter.hasFallen());
    meter.reset();
    EXPECT_TRUE(meter.hasFallen());
    EXPECT_EQ(0.0, meter.getLoudness());
}

}
