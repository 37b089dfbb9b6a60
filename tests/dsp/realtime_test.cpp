#include "dsp/cascadediirfilter.h"
#include "dsp/chebyshevfilter.h"
#include "dsp/firfilter.h"
#include "dsp/gainfilter.h"
#include "dsp/iirfilter.h"
#include "dsp/interpolationfilter.h"
#include "dsp/kweightingfilter.h"
#include "dsp/pinknoise.h"
#include "support/reference.h"
#include "support/realtimewatch.h"

#include <gtest/gtest.h>

#include <vector>

using qorvtest::RealTimeWatch;

// Filtering is on the audio thread's path: once a filter is made, running and
// resetting it must not allocate, whatever the block lengths.
TEST(RealTime, FilterCoreAllocatesNothing)
{
    // The watch itself must see allocations, or the checks below prove nothing.
    {
        static int* volatile sink;
        RealTimeWatch watch;
        // Through a volatile pointer, so that the compiler cannot drop the pair.
        sink = new int(1);
        delete sink;
        watch.stop();
        ASSERT_GE(watch.allocations(), 2);
    }

    qorvtest::Noise noise(1);
    const std::vector<double> longKernel = noise.vector(200);
    const std::vector<double> shortKernel = noise.vector(17);
    const double b[] = {0.2, 0.3, 0.2}, a[] = {1.0, -0.5, 0.1};
    dsp::IirFilter<double> iir(48000.0);
    iir.setRecurrence(b, 3, a, 3);
    dsp::FirFilter<double> fftFir(48000.0, longKernel.data(), 200);
    dsp::FirFilter<double> shortFir(48000.0, shortKernel.data(), 17);
    dsp::GainFilter<double> gain(48000.0, 0.5);
    dsp::CascadedIirFilter<double> cascade(iir, shortFir);
    dsp::ChebyshevFilter<double> low(44100.0, 20000.0, 0.1, 7, dsp::CHEBYSHEV_FILTER_TYPE_LOW_PASS);
    dsp::ChebyshevFilter<double> high(44100.0, 20.0, 0.1, 4, dsp::CHEBYSHEV_FILTER_TYPE_HIGH_PASS);
    dsp::CascadedIirFilter<double> band(low, high);
    dsp::KWeightingFilter<double> kWeighting(44100.0);
    dsp::Filter<double>* filters[] = {&iir, &fftFir, &shortFir, &gain, &cascade, &band, &kWeighting};

    std::vector<double> block = noise.vector(2 * 10000);
    RealTimeWatch watch;
    for (dsp::Filter<double>* f : filters) {
        for (unsigned n : {4096u, 1u, 11u, 12u, 4097u, 10000u, 0u}) {
            f->filter(block.data(), block.data(), n, 2, false);
            f->filter(block.data() + 1, block.data() + 1, n, 2, false);
        }
        f->reset();
    }
    fftFir.filter(block.data(), block.data(), 5000, 1, true);
    watch.stop();
    EXPECT_EQ(0, watch.allocations());
    EXPECT_EQ(0, watch.locks());
}

// The peak meter upsamples chunks of up to 4096 frames by 1 to 4 and the
// meter kernel renders its pink noise; neither may allocate.
TEST(RealTime, UpsamplingAndNoiseAllocateNothing)
{
    dsp::InterpolationFilter<double> filters[] = {{1, 2, 1.0}, {2, 2, 1.0}, {3, 2, 1.0},
                                                  {4, 2, 1.0}};
    dsp::PinkNoise<double> noise(-20.0);
    std::vector<double> buffer(4 * 4096);
    std::vector<double> interleaved(2 * 4096);
    RealTimeWatch watch;
    for (unsigned rate = 1; rate <= 4; ++rate) {
        for (unsigned n : {4096u, 1u, 11u, 12u, 4095u, 0u}) {
            noise.render(buffer.data(), n, 1, false);
            filters[rate - 1].upsample(buffer.data(), buffer.data(), n, 1, true);
        }
        filters[rate - 1].reset();
    }
    noise.render(interleaved.data(), 4096, 2, false);
    watch.stop();
    EXPECT_EQ(0, watch.allocations());
    EXPECT_EQ(0, watch.locks());
}
