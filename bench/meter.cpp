// What metering costs a host: the meter plug-in rendered through its entry
// point (as the stand-in host loads it) at upsampling factors 1 and 4,
// against libebur128 measuring momentary loudness with sample peak or with
// true peak, and against a plain copy of the same buffers (the floor).
// Everyone gets the same 10 s signal at 48 kHz, in host blocks of 32, 512
// and 4096 frames, stereo and (at 512 frames) six channels, and has its
// readings polled ten times a second, as a view would. Also times opening
// and initialising a 6-channel instance at 48 kHz and at 384 kHz, where
// each kernel is made and calibrated.
//
// The ratios are computed from the medians of interleaved repetitions
// (medians.h); Google Benchmark's own flags override the defaults
// (--benchmark_repetitions, --benchmark_filter ...).
#include "medians.h"

#include "au/AudioUnit.h"
#include "hwk/auconstants.h"
#include "support/auhost.h"
#include "zntl/zintelconstants.h"

#include <benchmark/benchmark.h>
#include <ebur128.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <map>
#include <string>
#include <vector>

namespace {

const double RATE = 48000.0;
const unsigned MAX_CHANNELS = 6;
const unsigned FRAMES = 10 * 48000;
// Readings are polled every this many frames (10 Hz).
const unsigned POLL = 4800;

// Loudness, clip, hold and peak of channels 0 and 1.
const unsigned READINGS[] = {zntl::ZINTEL_PROPERTY_LOUDNESS_LEFT,  zntl::ZINTEL_PROPERTY_LOUDNESS_RIGHT,
                             zntl::ZINTEL_PROPERTY_PEAK_CLIP_LEFT, zntl::ZINTEL_PROPERTY_PEAK_CLIP_RIGHT,
                             zntl::ZINTEL_PROPERTY_PEAK_HOLD_LEFT, zntl::ZINTEL_PROPERTY_PEAK_HOLD_RIGHT,
                             zntl::ZINTEL_PROPERTY_PEAK_LEFT,      zntl::ZINTEL_PROPERTY_PEAK_RIGHT};

// The cases' names: what / channels / block.
std::string name(const char* what, unsigned channels, unsigned block)
{
    return std::string(what) + "/" + std::to_string(channels) + "ch/" + std::to_string(block);
}

const char METER_1[] = "meter/factor_1";
const char METER_4[] = "meter/factor_4";
const char EBUR128_SAMPLE_PEAK[] = "ebur128/momentary+sample_peak";
const char EBUR128_TRUE_PEAK[] = "ebur128/momentary+true_peak";
const char COPY[] = "copy";
const char INITIALIZE[] = "open+initialise/6ch";

// The signal, made once: noise shaped to a falling spectrum plus two tones,
// about -18 dBFS, different in each channel, never silent.
struct Signal {
    std::vector<std::vector<float>> planar;
    // Interleaved copies for libebur128, by channel count.
    std::map<unsigned, std::vector<float>> interleaved;

    Signal()
        : planar(MAX_CHANNELS, std::vector<float>(FRAMES))
    {
        uint32_t seed = 12345;
        for (unsigned c = 0; c < MAX_CHANNELS; ++c) {
            double low = 0.0;
            for (unsigned j = 0; j < FRAMES; ++j) {
                seed = seed * 1664525u + 1013904223u;
                const double white = (static_cast<double>(seed >> 8) / 16777216.0) * 2.0 - 1.0;
                low = 0.97 * low + 0.03 * white;
                const double t = j / RATE;
                const double value = 0.05 * white + 0.4 * low + 0.08 * std::sin(2.0 * M_PI * (220.0 + 110.0 * c) * t)
                    + 0.04 * std::sin(2.0 * M_PI * 3150.0 * t + c);
                planar[c][j] = static_cast<float>(value);
            }
        }
        for (unsigned channels : {2u, MAX_CHANNELS}) {
            std::vector<float>& x = interleaved[channels];
            x.resize(static_cast<size_t>(FRAMES) * channels);
            for (unsigned j = 0; j < FRAMES; ++j) {
                for (unsigned c = 0; c < channels; ++c) {
                    x[static_cast<size_t>(j) * channels + c] = planar[c][j];
                }
            }
        }
    }
};

const Signal& signal()
{
    static const Signal* s = new Signal();
    return *s;
}

ComponentRoutine entry()
{
    static ComponentRoutine routine = nullptr;
    if (!routine) {
        std::string error;
        void* library = qorvtest::load_plugin(QORV_PLUGIN_PATH, &error);
        if (!library) {
            fprintf(stderr, "bench_meter: cannot load %s: %s\n", QORV_PLUGIN_PATH, error.c_str());
            exit(1);
        }
        routine = qorvtest::find_entry(library, zntl::ZINTEL_ENTRY_NAME);
        if (!routine) {
            fprintf(stderr, "bench_meter: no %s in %s\n", zntl::ZINTEL_ENTRY_NAME, QORV_PLUGIN_PATH);
            exit(1);
        }
    }
    return routine;
}

void check(OSStatus status, const char* what)
{
    if (status != noErr) {
        fprintf(stderr, "bench_meter: %s failed (status %d)\n", what, static_cast<int>(status));
        exit(1);
    }
}

// An open instance in the given format that takes blocks of up to maxFrames.
class Instance : public qorvtest::AuHost {
public:
    Instance(unsigned channels, double rate, unsigned maxFrames)
        : AuHost(entry(),
                 ComponentDescription{kAudioUnitType_Effect, zntl::ZINTEL_UNIQUE_ID, zntl::ZINTEL_MANUFACTURER, 0, 0})
    {
        check(openStatus(), "open");
        check(setFormat(channels, channels, rate), "format");
        check(setMaxFrames(maxFrames), "slice length");
    }
};

void BM_MeterPlugin(benchmark::State& state, unsigned factor, unsigned channels, unsigned block)
{
    const Signal& s = signal();
    Instance host(channels, RATE, block);
    check(host.setParameter(zntl::ZINTEL_PARAMETER_UPSAMPLE_RATE, static_cast<AudioUnitParameterValue>(factor - 1)),
          "upsample rate");
    check(host.initialize(), "initialise");
    // The render callback hands the plug-in the next block of the signal.
    host.setInput(std::vector<std::vector<float>>(s.planar.begin(), s.planar.begin() + channels));
    host.prepareOutput(channels, block);
    double sum = 0.0;
    for (auto _ : state) {
        host.m_input.position = 0;
        for (unsigned position = 0; position < FRAMES; position += block) {
            const UInt32 n = std::min(block, FRAMES - position);
            check(host.render(n), "render");
            if ((position + n) / POLL != position / POLL) {
                for (unsigned property : READINGS) {
                    double value = 0.0;
                    UInt32 size = sizeof value;
                    AudioUnitGetProperty(host.unit(), hwk::AU_PROPERTY_BASE + property, kAudioUnitScope_Global, 0,
                                         &value, &size);
                    sum += value;
                }
            }
        }
        benchmark::DoNotOptimize(sum);
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * FRAMES);
    // The output must be the input: a benchmark of a broken plug-in says so.
    for (unsigned c = 0; c < channels; ++c) {
        const unsigned last = (FRAMES - 1) / block * block;
        if (0 != memcmp(host.m_output[c].data(), s.planar[c].data() + last, (FRAMES - last) * sizeof(float))) {
            state.SkipWithError("the output differs from the input");
        }
    }
    AudioUnitUninitialize(host.unit());
}

void BM_Ebur128(benchmark::State& state, bool truePeak, unsigned channels, unsigned block)
{
    const std::vector<float>& x = signal().interleaved.at(channels);
    ebur128_state* meter = ebur128_init(channels, static_cast<unsigned long>(RATE),
                                        EBUR128_MODE_M | (truePeak ? EBUR128_MODE_TRUE_PEAK : EBUR128_MODE_SAMPLE_PEAK));
    if (!meter) {
        state.SkipWithError("ebur128_init failed");
        return;
    }
    double sum = 0.0;
    for (auto _ : state) {
        for (unsigned position = 0; position < FRAMES; position += block) {
            const unsigned n = std::min(block, FRAMES - position);
            ebur128_add_frames_float(meter, x.data() + static_cast<size_t>(position) * channels, n);
            if ((position + n) / POLL != position / POLL) {
                double value = 0.0;
                ebur128_loudness_momentary(meter, &value);
                sum += value;
                for (unsigned c = 0; c < 2; ++c) {
                    if (truePeak) {
                        ebur128_prev_true_peak(meter, c, &value);
                    } else {
                        ebur128_prev_sample_peak(meter, c, &value);
                    }
                    sum += value;
                }
            }
        }
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * FRAMES);
    ebur128_destroy(&meter);
}

void BM_Copy(benchmark::State& state, unsigned channels, unsigned block)
{
    const Signal& s = signal();
    std::vector<std::vector<float>> output(channels, std::vector<float>(block));
    for (auto _ : state) {
        for (unsigned position = 0; position < FRAMES; position += block) {
            const unsigned n = std::min(block, FRAMES - position);
            for (unsigned c = 0; c < channels; ++c) {
                memcpy(output[c].data(), s.planar[c].data() + position, n * sizeof(float));
            }
            benchmark::ClobberMemory();
        }
    }
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * FRAMES);
}

// Open, set a 6-channel format, initialise (six kernels made and
// calibrated) and close.
void initialize6(double rate)
{
    Instance host(6, rate, 512);
    check(host.initialize(), "initialise");
    AudioUnitUninitialize(host.unit());
}

void BM_Initialize6(benchmark::State& state, double rate)
{
    for (auto _ : state) {
        initialize6(rate);
    }
}

// The frames per second of every case that counts them, their ratios and
// the initialise times, from the medians.
void summarise(const qorvbench::MedianReporter& reporter, double firstInitializeMs)
{
    printf("\nframes per second (10 s at 48 kHz; case/channels/block frames):\n");
    for (const auto& entry : reporter.medians()) {
        if (entry.second.itemsPerSecond > 0.0) {
            printf("  %-40s %14.0f  (%.0f x real time)\n", entry.first.c_str(), entry.second.itemsPerSecond,
                   entry.second.itemsPerSecond / RATE);
        }
    }
    printf("ratios (above 1: the first is faster):\n");
    const auto ratio = [&reporter](const std::string& a, const std::string& b, const char* goal) {
        const qorvbench::MedianReporter::Median* x = reporter.find(a);
        const qorvbench::MedianReporter::Median* y = reporter.find(b);
        if (x && y && y->itemsPerSecond > 0.0) {
            printf("  %-26s / %-36s %8.3f  %s\n", a.c_str(), b.c_str(), x->itemsPerSecond / y->itemsPerSecond, goal);
        }
    };
    ratio(name(METER_1, 2, 512), name(EBUR128_SAMPLE_PEAK, 2, 512), "(goal >= 1.2)");
    ratio(name(METER_4, 2, 512), name(EBUR128_TRUE_PEAK, 2, 512), "(goal >= 2.5)");
    ratio(name(METER_1, 2, 32), name(EBUR128_SAMPLE_PEAK, 2, 32), "(goal >= 1.0)");
    ratio(name(METER_4, 2, 32), name(EBUR128_TRUE_PEAK, 2, 32), "");
    ratio(name(METER_1, 2, 4096), name(EBUR128_SAMPLE_PEAK, 2, 4096), "");
    ratio(name(METER_4, 2, 4096), name(EBUR128_TRUE_PEAK, 2, 4096), "");
    ratio(name(METER_1, 6, 512), name(EBUR128_SAMPLE_PEAK, 6, 512), "");
    ratio(name(METER_4, 6, 512), name(EBUR128_TRUE_PEAK, 6, 512), "");
    ratio(name(METER_1, 2, 32), name(METER_1, 2, 512), "(small blocks against 512)");
    ratio(name(EBUR128_SAMPLE_PEAK, 2, 32), name(EBUR128_SAMPLE_PEAK, 2, 512), "(small blocks against 512)");
    for (const auto& goal : {std::make_pair(48000, 10.0), std::make_pair(384000, 50.0)}) {
        // Every case here reports in milliseconds.
        if (const qorvbench::MedianReporter::Median* found =
                reporter.find(std::string(INITIALIZE) + "/" + std::to_string(goal.first))) {
            printf("open + initialise 6 channels at %6d Hz: %7.2f ms  (goal <= %.0f ms)\n", goal.first, found->time,
                   goal.second);
        }
    }
    printf("the first open + initialise in this process (6 channels, 48000 Hz): %.2f ms\n", firstInitializeMs);
}

}

int main(int argc, char** argv)
{
    if (!qorvbench::initialize(argc, argv, {"--benchmark_min_time=0.2"})) {
        return 1;
    }
    signal();
    // What a host's first instance pays, before anything is warm.
    const auto start = std::chrono::steady_clock::now();
    initialize6(RATE);
    const double firstInitializeMs =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();

    for (unsigned block : {32u, 512u, 4096u}) {
        for (unsigned channels : {2u, 6u}) {
            if (6 == channels && 512 != block) {
                continue;
            }
            benchmark::RegisterBenchmark(name(METER_1, channels, block).c_str(), BM_MeterPlugin, 1u, channels, block)
                ->Unit(benchmark::kMillisecond);
            benchmark::RegisterBenchmark(name(METER_4, channels, block).c_str(), BM_MeterPlugin, 4u, channels, block)
                ->Unit(benchmark::kMillisecond);
            benchmark::RegisterBenchmark(name(EBUR128_SAMPLE_PEAK, channels, block).c_str(), BM_Ebur128, false,
                                         channels, block)
                ->Unit(benchmark::kMillisecond);
            benchmark::RegisterBenchmark(name(EBUR128_TRUE_PEAK, channels, block).c_str(), BM_Ebur128, true, channels,
                                         block)
                ->Unit(benchmark::kMillisecond);
            benchmark::RegisterBenchmark(name(COPY, channels, block).c_str(), BM_Copy, channels, block)
                ->Unit(benchmark::kMillisecond);
        }
    }
    for (double rate : {48000.0, 384000.0}) {
        benchmark::RegisterBenchmark((std::string(INITIALIZE) + "/" + std::to_string(static_cast<int>(rate))).c_str(),
                                     BM_Initialize6, rate)
            ->Unit(benchmark::kMillisecond);
    }
    qorvbench::MedianReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    summarise(reporter, firstInitializeMs);
    benchmark::Shutdown();
    return 0;
}
