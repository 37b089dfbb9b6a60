#include "dsp/cascadediirfilter.h"
#include "dsp/chebyshevfilter.h"
#include "dsp/headweightingfilter.h"
#include "dsp/kweightingfilter.h"
#include "dsp/rlbweightingfilter.h"
#include "dsp/zeropolegain.h"
#include "probe.h"
#include "support/reference.h"

#include <gtest/gtest.h>

#include <complex>
#include <string>
#include <vector>

namespace {

typedef dsp::IirFilter<double, double> Iir;
typedef dsp::ChebyshevFilter<double, double> Chebyshev;

// ITU-R BS.1770 K-weighting at 48 kHz, as published.
const std::vector<double> HEAD_B = {1.53512485958697, -2.69169618940638, 1.19839281085285};
const std::vector<double> HEAD_A = {1.0, -1.69065929318241, 0.73248077421585};
const std::vector<double> RLB_B = {1.0, -2.0, 1.0};
const std::vector<double> RLB_A = {1.0, -1.99004745483398, 0.99007225036621};

void expectWeights(const std::vector<double>& expected, const std::vector<double>& got,
                   double tolerance)
{
    ASSERT_EQ(expected.size(), got.size());
    for (size_t k = 0; k < expected.size(); ++k) {
        EXPECT_NEAR(expected[k], got[k], tolerance) << k;
    }
}

// The impulse response of the filter as it runs, in blocks of 4096 frames.
std::vector<double> impulseResponse(Iir& f, size_t n)
{
    std::vector<double> h(n, 0.0);
    h[0] = 1.0;
    for (size_t pos = 0; pos < n; pos += 4096) {
        const unsigned d = static_cast<unsigned>(std::min<size_t>(4096, n - pos));
        f.filter(h.data() + pos, h.data() + pos, d, 1, false);
    }
    return h;
}

double db(double power)
{
    return 10.0 * std::log10(power);
}

// Squared magnitude of the stored recurrence B / A at f.
double weightsPower(const Iir& f, double freq, double rate)
{
    const std::complex<double> h = qorvtest::polynomial(IirProbe::xWeights(f), freq, rate)
                                   / qorvtest::polynomial(IirProbe::yWeights(f), freq, rate);
    return std::norm(h);
}

} // namespace

TEST(KWeighting, StagesAt48kHzArePublishedCoefficients)
{
    dsp::HeadWeightingFilter<double> head(48000.0);
    dsp::RlbWeightingFilter<double> rlb(48000.0);
    expectWeights(HEAD_B, IirProbe::xWeights(head), 1e-12);
    expectWeights(HEAD_A, IirProbe::yWeights(head), 1e-12);
    expectWeights(RLB_B, IirProbe::xWeights(rlb), 1e-12);
    expectWeights(RLB_A, IirProbe::yWeights(rlb), 1e-12);
    dsp::KWeightingFilter<double> k(48000.0);
    // Cascading multiplies the stages' polynomials: their coefficients convolve.
    expectWeights(qorvtest::convolve(HEAD_B, RLB_B), IirProbe::xWeights(k), 1e-12);
    expectWeights(qorvtest::convolve(HEAD_A, RLB_A), IirProbe::yWeights(k), 1e-12);
    EXPECT_TRUE(k.isStable());
}

// The running filter at 48 kHz has the published response; at every rate its
// gain at 997 Hz is the +0.691 dB that the loudness offset compensates.
TEST(KWeighting, ResponseOfTheRunningFilter)
{
    {
        dsp::KWeightingFilter<double> k(48000.0);
        const std::vector<double> h = impulseResponse(k, 48000);
        for (double f : {10.0, 100.0, 997.0, 1500.0, 5000.0, 15000.0}) {
            const std::complex<double> expected =
                qorvtest::polynomial(HEAD_B, f, 48000.0) / qorvtest::polynomial(HEAD_A, f, 48000.0)
                * qorvtest::polynomial(RLB_B, f, 48000.0) / qorvtest::polynomial(RLB_A, f, 48000.0);
            const std::complex<double> got = qorvtest::response(h, f, 48000.0);
            EXPECT_NEAR(std::abs(expected), std::abs(got), 1e-9 * std::abs(expected)) << f;
        }
    }
    for (double rate : {44100.0, 48000.0, 96000.0}) {
        dsp::KWeightingFilter<double> k(rate);
        const std::vector<double> h = impulseResponse(k, static_cast<size_t>(rate));
        const double gain = db(std::norm(qorvtest::response(h, 997.0, rate)));
        // Away from 48 kHz the design is mapped without prewarping, which
        // moves the shelf by a fraction of a hertz.
        EXPECT_NEAR(0.691, gain, 0.005) << rate;
    }
}

// At 44.1 kHz the stages follow the 48 kHz design through the s-plane: the
// analog prototype H(s) = H48(z(s)) with z = (k + s) / (k - s) at 48 kHz, and
// the 44.1 kHz filter at f is the prototype at s = k' (1 - z^-1) / (1 + z^-1).
TEST(KWeighting, OtherRatesFollowTheAnalogPrototype)
{
  for (double rate : {44100.0, 96000.0, 192000.0}) {
    dsp::KWeightingFilter<double> k(rate);
    const std::vector<double> h = impulseResponse(k, static_cast<size_t>(rate));
    for (double f : {20.0, 200.0, 997.0, 4000.0, 12000.0, 20000.0}) {
        const std::complex<double> zInv = std::polar(1.0, -2.0 * M_PI * f / rate);
        const std::complex<double> s = 2.0 * rate * (1.0 - zInv) / (1.0 + zInv);
        const std::complex<double> z48Inv = (96000.0 - s) / (96000.0 + s);
        auto eval = [&](const std::vector<double>& c) {
            std::complex<double> sum = 0;
            for (size_t i = 0; i < c.size(); ++i) {
                sum += c[i] * std::pow(z48Inv, static_cast<int>(i));
            }
            return sum;
        };
        const double expected =
            std::norm(eval(HEAD_B) / eval(HEAD_A) * eval(RLB_B) / eval(RLB_A));
        EXPECT_NEAR(db(expected), db(std::norm(qorvtest::response(h, f, rate))), 1e-6) << f;
    }
  }
}

// Magnitude response of the running filter against the closed form
// 1 / (1 + eps^2 T_N^2(x)) with x the ratio of prewarped frequencies, for
// several types, orders and rates. (The multiplied-out weights are not
// precise enough for this near z = 1: a 20 Hz fourth-order high-pass
// evaluated from them is off by 0.1 dB at its edge even at 44.1 kHz.)
TEST(ChebyshevFilter, MatchesClosedForm)
{
    const struct {
        dsp::ChebyshevFilterType type;
        unsigned order;
        double ripple;
        double cutoff;
    } designs[] = {
        {dsp::CHEBYSHEV_FILTER_TYPE_LOW_PASS, 1, 0.5, 1000.0},
        {dsp::CHEBYSHEV_FILTER_TYPE_LOW_PASS, 2, 1.0, 3000.0},
        {dsp::CHEBYSHEV_FILTER_TYPE_LOW_PASS, 7, 0.1, 20000.0},
        {dsp::CHEBYSHEV_FILTER_TYPE_LOW_PASS, 5, 3.0, 8000.0},
        {dsp::CHEBYSHEV_FILTER_TYPE_HIGH_PASS, 1, 0.5, 100.0},
        {dsp::CHEBYSHEV_FILTER_TYPE_HIGH_PASS, 4, 0.1, 20.0},
        {dsp::CHEBYSHEV_FILTER_TYPE_HIGH_PASS, 3, 2.0, 500.0},
        {dsp::CHEBYSHEV_FILTER_TYPE_HIGH_PASS, 6, 0.5, 2000.0},
    };
    const double freqs[] = {5.0, 20.0, 50.0, 200.0, 997.0, 2500.0, 7000.0, 15000.0, 19000.0, 21000.0};
    for (double rate : {44100.0, 48000.0, 96000.0, 192000.0}) {
        for (const auto& d : designs) {
            Chebyshev f(rate, d.cutoff, d.ripple, d.order, d.type);
            const bool lowPass = dsp::CHEBYSHEV_FILTER_TYPE_LOW_PASS == d.type;
            EXPECT_EQ(d.order + 1, IirProbe::xWeights(f).size());
            EXPECT_TRUE(f.isStable());
            const std::vector<double> h = impulseResponse(f, static_cast<size_t>(1.5 * rate));
            auto power = [&](double freq) { return std::norm(qorvtest::response(h, freq, rate)); };
            for (double freq : freqs) {
                if (freq >= rate / 2) {
                    continue;
                }
                const double expected =
                    qorvtest::chebyshevPower(lowPass, d.order, d.ripple, d.cutoff, freq, rate);
                if (expected < 1e-14) {
                    continue;
                }
                EXPECT_NEAR(db(expected), db(power(freq)), 1e-6)
                    << rate << " " << d.order << " " << d.cutoff << " " << freq;
            }
            // The edge lies at the cutoff: the gain there is the ripple.
            EXPECT_NEAR(-d.ripple, db(power(d.cutoff)), 1e-6);
        }
    }
}

TEST(ChebyshevFilter, SeventhOrderLowPassAndFourthOrderHighPass)
{
    Chebyshev low(48000.0, 20000.0, 0.1, 7, dsp::CHEBYSHEV_FILTER_TYPE_LOW_PASS);
    EXPECT_EQ(8u, IirProbe::xWeights(low).size());
    EXPECT_EQ(8u, IirProbe::yWeights(low).size());
    // Seven zeros at z = -1: the feed-forward weights are binomial.
    const std::vector<double> b = IirProbe::xWeights(low);
    const double binomial[] = {1, 7, 21, 35, 35, 21, 7, 1};
    for (int k = 0; k < 8; ++k) {
        EXPECT_NEAR(binomial[k] / binomial[0], b[k] / b[0], 1e-12);
    }
    double peak = 0.0;
    for (double f = 10.0; f <= 20000.0; f += 10.0) {
        peak = std::max(peak, db(weightsPower(low, f, 48000.0)));
    }
    for (double f = 10.0; f <= 20000.0; f += 10.0) {
        EXPECT_GT(db(weightsPower(low, f, 48000.0)), peak - 0.1 - 1e-9) << f;
    }
    EXPECT_LT(db(weightsPower(low, 22000.0, 48000.0)), -20.0);

    Chebyshev high(44100.0, 20.0, 0.1, 4, dsp::CHEBYSHEV_FILTER_TYPE_HIGH_PASS);
    const std::vector<double> hb = IirProbe::xWeights(high);
    const double alternating[] = {1, -4, 6, -4, 1};
    for (int k = 0; k < 5; ++k) {
        EXPECT_NEAR(alternating[k], hb[k] / hb[0], 1e-12);
    }
    std::vector<double> dc(44100 * 2, 1.0);
    high.filter(dc.data(), dc.data(), static_cast<unsigned>(dc.size()), 1, false);
    EXPECT_NEAR(0.0, dc.back(), 1e-9);
}

TEST(ZeroPoleGain, Transforms)
{
    dsp::ZeroPoleGain<double> zpg;
    zpg.m_poles.append(dsp::ComplexNumber<double>(-1.0, 0.0));
    zpg.m_poles.append(dsp::ComplexNumber<double>(-0.5, 0.8));
    zpg.m_poles.append(dsp::ComplexNumber<double>(-0.5, -0.8));
    zpg.transformLowPassToLowPass(1.0, 2.0);
    EXPECT_DOUBLE_EQ(8.0, zpg.m_gain.m_real);
    EXPECT_DOUBLE_EQ(-2.0, zpg.m_poles[0].m_real);
    EXPECT_DOUBLE_EQ(1.6, zpg.m_poles[1].m_imag);

    // 1 / (s + 1) becomes s / (s + 1).
    dsp::ZeroPoleGain<double> first;
    first.m_poles.append(dsp::ComplexNumber<double>(-1.0));
    first.transformLowPassToHighPass();
    ASSERT_EQ(1u, first.m_zeros.size());
    EXPECT_EQ(0.0, first.m_zeros[0].m_real);
    EXPECT_DOUBLE_EQ(-1.0, first.m_poles[0].m_real);
    EXPECT_DOUBLE_EQ(1.0, first.m_gain.m_real);

    // The bilinear transform and its inverse undo each other.
    dsp::ZeroPoleGain<double> z;
    z.m_zeros.append(dsp::ComplexNumber<double>(-300.0, 100.0));
    z.m_zeros.append(dsp::ComplexNumber<double>(-300.0, -100.0));
    z.m_poles.append(dsp::ComplexNumber<double>(-1000.0, 2000.0));
    z.m_poles.append(dsp::ComplexNumber<double>(-1000.0, -2000.0));
    z.m_gain = dsp::ComplexNumber<double>(3.0);
    z.transformBilinear(48000.0);
    z.transformInverseBilinear(48000.0);
    EXPECT_NEAR(-300.0, z.m_zeros[0].m_real, 1e-9);
    EXPECT_NEAR(100.0, z.m_zeros[0].m_imag, 1e-9);
    EXPECT_NEAR(2000.0, z.m_poles[0].m_imag, 1e-9);
    EXPECT_NEAR(3.0, z.m_gain.m_real, 1e-12);
}

TEST(DesignDeathTest, Contracts)
{
    dsp::ZeroPoleGain<double> z;
    z.m_zeros.append(dsp::ComplexNumber<double>(1.0));
    EXPECT_DEATH(z.transformBilinear(48000.0), "m_zeros.size\\(\\) <= m_poles.size\\(\\)");
    dsp::ZeroPoleGain<double> p;
    EXPECT_DEATH(p.transformBilinear(0.0), "sampleRate > 0.0");
    EXPECT_DEATH(Chebyshev(48000.0, 1000.0, 0.0, 3, dsp::CHEBYSHEV_FILTER_TYPE_LOW_PASS),
                 "ripple > 0.0");
    EXPECT_DEATH(Chebyshev(48000.0, 1000.0, 1.0, 3, dsp::CHEBYSHEV_FILTER_TYPE__count),
                 "CHEBYSHEV_FILTER_TYPE_HIGH_PASS == m_type");
}

// The band-limited RMS filter: a 7th-order 20 kHz low-pass and a 4th-order
// 20 Hz high-pass. At every rate a host may set it is stable and has the
// designed response: the closed form with its edge at 20 kHz wherever that
// lies below half the rate, however close (at 41 kHz too, where 20 kHz is
// 0.488 of the rate). Only at 40 kHz and below, where 20 kHz has no
// prewarped edge, does the edge move down, to 0.46 of the rate.
TEST(ChebyshevFilter, RmsBandPassAtEveryRate)
{
    const double rates[] = {8000.0,  22050.0, 32000.0, 40000.0,  41000.0,  43500.0, 44100.0,
                            48000.0, 88200.0, 96000.0, 176400.0, 192000.0, 384000.0};
    for (double rate : rates) {
        SCOPED_TRACE(std::to_string(rate));
        Chebyshev low(rate, 20000.0, 0.1, 7, dsp::CHEBYSHEV_FILTER_TYPE_LOW_PASS);
        Chebyshev high(rate, 20.0, 0.1, 4, dsp::CHEBYSHEV_FILTER_TYPE_HIGH_PASS);
        dsp::CascadedIirFilter<double> band(low, high);
        EXPECT_TRUE(low.isStable());
        EXPECT_TRUE(high.isStable());
        EXPECT_TRUE(band.isStable());
        EXPECT_EQ(12u, IirProbe::xWeights(band).size());
        const double edge = rate > 40000.0 ? 20000.0 : 0.46 * rate;

        const std::vector<double> h = impulseResponse(band, static_cast<size_t>(1.5 * rate));
        double tailEnergy = 0.0;
        for (size_t n = h.size() - static_cast<size_t>(0.1 * rate); n < h.size(); ++n) {
            ASSERT_TRUE(std::isfinite(h[n]));
            tailEnergy += h[n] * h[n];
        }
        EXPECT_LT(tailEnergy, 1e-20);

        const double freqs[] = {10.0,       20.0,        40.0, 100.0,       997.0,      3000.0,
                                0.5 * edge, 0.9 * edge, 0.95 * edge, edge, 1.05 * edge, 0.49 * rate};
        for (double f : freqs) {
            if (f >= 0.5 * rate) {
                continue;
            }
            const double expected =
                qorvtest::chebyshevPower(true, 7, 0.1, edge, f, rate)
                * qorvtest::chebyshevPower(false, 4, 0.1, 20.0, f, rate);
            const double got = std::norm(qorvtest::response(h, f, rate));
            if (expected > 1e-10) {
                EXPECT_NEAR(db(expected), db(got), 1e-4) << f;
            } else {
                EXPECT_NEAR(std::sqrt(expected), std::sqrt(got), 1e-6) << f;
            }
        }

        // Full-scale noise for a second stays bounded.
        qorvtest::Noise noise(static_cast<uint64_t>(rate));
        std::vector<double> x = noise.vector(static_cast<size_t>(rate));
        band.reset();
        for (size_t pos = 0; pos < x.size(); pos += 4096) {
            const unsigned d = static_cast<unsigned>(std::min<size_t>(4096, x.size() - pos));
            band.filter(x.data() + pos, x.data() + pos, d, 1, false);
        }
        double peak = 0.0;
        for (double v : x) {
            peak = std::max(peak, std::fabs(v));
        }
        EXPECT_LT(peak, 4.0);
    }
}
