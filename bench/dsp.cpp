// Filter core and convolvers on audio-sized blocks, each beside a plain loop
// that computes the same thing in the most direct way.

#include "dsp/appleconvolver.h"
#include "dsp/cascadediirfilter.h"
#include "dsp/chebyshevfilter.h"
#include "dsp/convolver.h"
#include "dsp/fftconvolver.h"
#include "dsp/firfilter.h"
#include "dsp/iirfilter.h"
#include "dsp/interpolationfilter.h"
#include "dsp/kweightingfilter.h"
#include "support/reference.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <memory>
#include <vector>

namespace {

// Frames per block and per channel. The stereo cases hold 2 * FRAMES interleaved samples, and
// every case reports FRAMES items per iteration, so items per second count frames, not samples.
const unsigned FRAMES = 4096;

// Every vector here comes from a seed: block inputs use 1, 3 and 5, FIR taps 2 and the convolver
// kernel 4, and each reference asks for the same seeds as the case it stands beside.
std::vector<double> noise(size_t n, uint64_t seed)
{
    return qorvtest::Noise(seed).vector(n);
}

// Both channels of an interleaved stereo block through one filter each, in
// place, as a meter kernel runs them.
template <typename F>
void runStereo(benchmark::State& state, F& left, F& right)
{
    std::vector<double> block = noise(2 * FRAMES, 1);
    for (auto _ : state) {
        // Left reads and writes the even samples and right, starting one sample later, the odd
        // ones, both with a stride of 2. The block is filtered in place, so each iteration feeds
        // the previous output back in.
        left.filter(block.data(), block.data(), FRAMES, 2, false);
        right.filter(block.data() + 1, block.data() + 1, FRAMES, 2, false);
        // DoNotOptimize and ClobberMemory make the filtered block count as used and written, so
        // the compiler cannot drop the work.
        benchmark::DoNotOptimize(block.data());
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * FRAMES);
}

// The reference: y[n] = sum b[k] x[n-k] - sum a[j] y[n-j] over a history
// array, per channel of the interleaved block.
void directFormStereo(benchmark::State& state, const std::vector<double>& b,
                      const std::vector<double>& a)
{
    std::vector<double> block = noise(2 * FRAMES, 1);
    // Each channel has its own slice of each history array, nb past inputs and na slots for past
    // outputs, zeroed once and kept across iterations.
    const size_t nb = b.size(), na = a.size();
    std::vector<double> xh(2 * nb, 0.0), yh(2 * na, 0.0);
    for (auto _ : state) {
        for (unsigned c = 0; c < 2; ++c) {
            double* x = xh.data() + c * nb;
            double* y = yh.data() + c * na;
            for (unsigned i = 0; i < FRAMES; ++i) {
                // Shifting the input history by one makes x[k] the input k frames back, with the
                // new sample at x[0].
                for (size_t k = nb - 1; k > 0; --k) {
                    x[k] = x[k - 1];
                }
                x[0] = block[2 * i + c];
                double sum = 0.0;
                for (size_t k = 0; k < nb; ++k) {
                    sum += b[k] * x[k];
                }
                // a[0] is never read and is taken as 1, and y[j - 1] is the output j frames back,
                // so for a = {1.0, -0.5, 0.1} this adds 0.5 * y[n-1] and subtracts 0.1 * y[n-2].
                // With na = 1 this loop and the next do nothing and the recurrence is a plain FIR.
                for (size_t j = na - 1; j > 0; --j) {
                    sum -= a[j] * y[j - 1];
                }
                // The output history shifts only after the feedback sum has read it, and then the
                // new output goes to y[0].
                for (size_t j = na - 1; j > 1; --j) {
                    y[j - 1] = y[j - 2];
                }
                y[0] = sum;
                // The output replaces the input in place, as runStereo's filters do.
                block[2 * i + c] = sum;
            }
        }
        benchmark::DoNotOptimize(block.data());
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * FRAMES);
}

void BM_KWeighting(benchmark::State& state)
{
    dsp::KWeightingFilter<double> left(48000.0), right(48000.0);
    runStereo(state, left, right);
}
BENCHMARK(BM_KWeighting);

// The same fourth-order recurrence (the published 48 kHz stages multiplied)
// in the plain loop.
void BM_KWeightingDirectFormReference(benchmark::State& state)
{
    // Multiplying two three-term polynomials gives five terms each for b and a, so the loop does
    // five feed-forward and four feedback products per sample.
    const std::vector<double> b = qorvtest::convolve({1.53512485958697, -2.69169618940638, 1.19839281085285},
                                                     {1.0, -2.0, 1.0});
    const std::vector<double> a = qorvtest::convolve({1.0, -1.69065929318241, 0.73248077421585},
                                                     {1.0, -1.99004745483398, 0.99007225036621});
    directFormStereo(state, b, a);
}
BENCHMARK(BM_KWeightingDirectFormReference);

void BM_RmsBandPass(benchmark::State& state)
{
    // A 20 kHz low-pass and a 20 Hz high-pass at 48 kHz, combined per channel into one cascade,
    // which together make a band pass.
    dsp::ChebyshevFilter<double> low(48000.0, 20000.0, 0.1, 7, dsp::CHEBYSHEV_FILTER_TYPE_LOW_PASS);
    dsp::ChebyshevFilter<double> high(48000.0, 20.0, 0.1, 4, dsp::CHEBYSHEV_FILTER_TYPE_HIGH_PASS);
    dsp::CascadedIirFilter<double> left(low, high), right(low, high);
    runStereo(state, left, right);
}
BENCHMARK(BM_RmsBandPass);

// A twelfth-order recurrence, as one multiplied polynomial would run (the
// weights are arbitrary and stable: the loop's cost does not depend on them).
void BM_RmsBandPassDirectFormReference(benchmark::State& state)
{
    // Twelve feed-forward weights and twelve feedback weights, of which the loop reads the last
    // eleven because a[0] is taken as 1.
    directFormStereo(state, std::vector<double>(12, 0.01),
                     {1.0, 0.1, 0.01, 0.001, 0.0001, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0});
}
BENCHMARK(BM_RmsBandPassDirectFormReference);

// A general recurrence from weights: feed-forward through the vector-library
// convolver, feedback over the ring of past outputs.
void BM_RecurrenceFromWeights(benchmark::State& state)
{
    const double b[] = {0.2, 0.3, 0.2}, a[] = {1.0, -0.5, 0.1};
    dsp::IirFilter<double> left(48000.0), right(48000.0);
    // The same three-term weights as the reference below, passed as arrays with their lengths.
    left.setRecurrence(b, 3, a, 3);
    right.setRecurrence(b, 3, a, 3);
    runStereo(state, left, right);
}
BENCHMARK(BM_RecurrenceFromWeights);

void BM_RecurrenceDirectFormReference(benchmark::State& state)
{
    directFormStereo(state, {0.2, 0.3, 0.2}, {1.0, -0.5, 0.1});
}
BENCHMARK(BM_RecurrenceDirectFormReference);

void BM_FirStereo(benchmark::State& state)
{
    // The tap count comes from the Arg list (17, 32, 33 or 256), and both channels use the same
    // seed-2 noise taps.
    const unsigned n = static_cast<unsigned>(state.range(0));
    const std::vector<double> h = noise(n, 2);
    dsp::FirFilter<double> left(48000.0, h.data(), n), right(48000.0, h.data(), n);
    runStereo(state, left, right);
}
BENCHMARK(BM_FirStereo)->Arg(17)->Arg(32)->Arg(33)->Arg(256);

void BM_FirDirectFormReference(benchmark::State& state)
{
    const unsigned n = static_cast<unsigned>(state.range(0));
    // A feedback of {1.0} turns the plain loop into a direct FIR over the same seed-2 taps.
    directFormStereo(state, noise(n, 2), {1.0});
}
BENCHMARK(BM_FirDirectFormReference)->Arg(17)->Arg(32)->Arg(33)->Arg(256);

void BM_Upsample4(benchmark::State& state)
{
    dsp::InterpolationFilter<double> f(4, 2, 1.0);
    const std::vector<double> input = noise(FRAMES, 3);
    // Room for four outputs per input frame; only the first FRAMES samples hold input.
    std::vector<double> buffer(4 * FRAMES);
    for (auto _ : state) {
        // Upsampling runs in place and writes its output over the buffer, so the input is copied
        // back before every run, and the copy is part of the timed work.
        std::copy(input.begin(), input.end(), buffer.begin());
        f.upsample(buffer.data(), buffer.data(), FRAMES, 1, true);
        benchmark::DoNotOptimize(buffer.data());
    }
    state.SetItemsProcessed(state.iterations() * FRAMES);
}
BENCHMARK(BM_Upsample4);

// Selects which convolver a BM_Convolver instantiation builds.
enum Kind { BASIC, APPLE, FFT };

template <Kind kind>
void BM_Convolver(benchmark::State& state)
{
    const unsigned n = static_cast<unsigned>(state.range(0));
    const std::vector<double> h = noise(n, 4);
    // All three are held and called through dsp::Convolver. Each is built from the same seed-4
    // kernel of n taps and from FRAMES, the block length convolve is then called with.
    std::unique_ptr<dsp::Convolver<double> > c;
    if (BASIC == kind) {
        c.reset(new dsp::BasicConvolver<double>(h.data(), n, FRAMES));
    } else if (APPLE == kind) {
        c.reset(new dsp::AppleConvolver<double>(h.data(), n, FRAMES));
    } else {
        c.reset(new dsp::FftConvolver<double>(h.data(), n, FRAMES));
    }
    std::vector<double> block = noise(FRAMES, 5);
    for (auto _ : state) {
        c->convolve(block.data(), block.data(), FRAMES, 1, false);
        benchmark::DoNotOptimize(block.data());
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * FRAMES);
}
// Kernel lengths 17, 64, 256 and 2045 for each convolver, matched by the reference below.
BENCHMARK_TEMPLATE(BM_Convolver, BASIC)->Arg(17)->Arg(64)->Arg(256)->Arg(2045);
BENCHMARK_TEMPLATE(BM_Convolver, APPLE)->Arg(17)->Arg(64)->Arg(256)->Arg(2045);
BENCHMARK_TEMPLATE(BM_Convolver, FFT)->Arg(17)->Arg(64)->Arg(256)->Arg(2045);

// Naive convolution of one block with a history of the last n - 1 inputs.
void BM_ConvolutionReference(benchmark::State& state)
{
    const unsigned n = static_cast<unsigned>(state.range(0));
    const std::vector<double> h = noise(n, 4);
    std::vector<double> block = noise(FRAMES, 5);
    // n - 1 past inputs followed by the new block: for n = 17 that is 16 + 4096 = 4112 samples,
    // with the history zero on the first iteration.
    std::vector<double> x(n - 1 + FRAMES, 0.0);
    for (auto _ : state) {
        // The last n - 1 inputs of the previous block move to the front before the new block is
        // copied in behind them.
        std::copy(x.end() - (n - 1), x.end(), x.begin());
        std::copy(block.begin(), block.end(), x.begin() + (n - 1));
        for (unsigned i = 0; i < FRAMES; ++i) {
            double sum = 0.0;
            for (unsigned k = 0; k < n; ++k) {
                // For i = 0, k = 0 reads the newest input x[n - 1] and k = n - 1 reads x[0], the
                // oldest kept input.
                sum += h[k] * x[n - 1 + i - k];
            }
            // Writing the output back into block means the next iteration convolves this output,
            // as the in-place convolvers do.
            block[i] = sum;
        }
        benchmark::DoNotOptimize(block.data());
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * FRAMES);
}
BENCHMARK(BM_ConvolutionReference)->Arg(17)->Arg(64)->Arg(256)->Arg(2045);

} // namespace

BENCHMARK_MAIN();
