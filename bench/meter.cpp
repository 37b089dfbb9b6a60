// What metering costs a host: the meter plug-in rendered through its entry
// point (as the stand-in host loads it) at upsampling factors 1 and 4,
// against libebur128 measuring momentary loudness with sample peak or with
// true peak, and against a plain copy of the same buffers (the floor).
// Everyone gets the same 60 s stereo 48 kHz signal in 512-frame blocks and
// has its readings polled ten times a second, as a view would. Also times
// opening and initialising a 6-channel instance, where each kernel
// calibrates itself.
//
// Prints Google Benchmark's table, then frames per second and the ratios.
#include "au/AudioUnit.h"
#include "hwk/auconstants.h"
#include "support/auhost.h"
#include "zntl/zintelconstants.h"

#include <benchmark/benchmark.h>
#include <ebur128.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <map>
#include <string>
#include <vector>

namespace {

const double RATE = 48000.0;
const unsigned CHANNELS = 2;
const unsigned FRAMES = 60 * 48000;
const unsigned BLOCK = 512;
// Readings are polled every this many frames (10 Hz).
const unsigned POLL = 4800;

// Loudness, clip, hold and peak of channels 0 and 1.
const unsigned READINGS[] = {zntl::ZINTEL_PROPERTY_LOUDNESS_LEFT,  zntl::ZINTEL_PROPERTY_LOUDNESS_RIGHT,
                             zntl::ZINTEL_PROPERTY_PEAK_CLIP_LEFT, zntl::ZINTEL_PROPERTY_PEAK_CLIP_RIGHT,
                             zntl::ZINTEL_PROPERTY_PEAK_HOLD_LEFT, zntl::ZINTEL_PROPERTY_PEAK_HOLD_RIGHT,
                             zntl::ZINTEL_PROPERTY_PEAK_LEFT,      zntl::ZINTEL_PROPERTY_PEAK_RIGHT};

const char METER_1[] = "meter/factor_1";
const char METER_4[] = "meter/factor_4";
const char EBUR128_SAMPLE_PEAK[] = "ebur128/momentary+sample_peak";
const char EBUR128_TRUE_PEAK[] = "ebur128/momentary+true_peak";
const char COPY[] = "copy";
const char INITIALIZE_6[] = "open+initialise/6_channels";

// The signal, made once: noise shaped to a falling spectrum plus two tones,
// about -18 dBFS, different in each channel, never silent.
struct Signal {
    std::vector<std::vector<float>> planar;
    std::vector<float> interleaved;

    Signal()
        : planar(CHANNELS, std::vector<float>(FRAMES))
        , interleaved(static_cast<size_t>(FRAMES) * CHANNELS)
    {
        uint32_t seed = 12345;
        for (unsigned c = 0; c < CHANNELS; ++c) {
            double low = 0.0;
            for (unsigned j = 0; j < FRAMES; ++j) {
                seed = seed * 1664525u + 1013904223u;
                const double white = (static_cast<double>(seed >> 8) / 16777216.0) * 2.0 - 1.0;
                low = 0.97 * low + 0.03 * white;
                const double t = j / RATE;
                const double value = 0.05 * white + 0.4 * low + 0.08 * std::sin(2.0 * M_PI * (220.0 + 110.0 * c) * t)
                    + 0.04 * std::sin(2.0 * M_PI * 3150.0 * t + c);
                planar[c][j] = static_cast<float>(value);
                interleaved[static_cast<size_t>(j) * CHANNELS + c] = static_cast<float>(value);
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
    Instance(unsigned channels, unsigned maxFrames)
        : AuHost(entry(),
                 ComponentDescription{kAudioUnitType_Effect, zntl::ZINTEL_UNIQUE_ID, zntl::ZINTEL_MANUFACTURER, 0, 0})
    {
        check(openStatus(), "open");
        check(setFormat(channels, channels, RATE), "format");
        check(setMaxFrames(maxFrames), "slice length");
    }
};

void BM_MeterPlugin(benchmark::State& state, unsigned factor)
{
    const Signal& s = signal();
    Instance host(CHANNELS, BLOCK);
    check(host.setParameter(zntl::ZINTEL_PARAMETER_UPSAMPLE_RATE, static_cast<AudioUnitParameterValue>(factor - 1)),
          "upsample rate");
    check(host.initialize(), "initialise");
    // The render callback hands the plug-in the next block of the signal.
    host.setInput(s.planar);
    host.prepareOutput(CHANNELS, BLOCK);
    double sum = 0.0;
    for (auto _ : state) {
        host.m_input.position = 0;
        for (unsigned position = 0; position < FRAMES; position += BLOCK) {
            const UInt32 n = std::min(BLOCK, FRAMES - position);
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
    for (unsigned c = 0; c < CHANNELS; ++c) {
        const unsigned last = (FRAMES - 1) / BLOCK * BLOCK;
        if (0 != memcmp(host.m_output[c].data(), s.planar[c].data() + last, (FRAMES - last) * sizeof(float))) {
            state.SkipWithError("the output differs from the input");
        }
    }
    AudioUnitUninitialize(host.unit());
}

void BM_Ebur128(benchmark::State& state, bool truePeak)
{
    const Signal& s = signal();
    ebur128_state* meter = ebur128_init(CHANNELS, static_cast<unsigned long>(RATE),
                                        EBUR128_MODE_M | (truePeak ? EBUR128_MODE_TRUE_PEAK : EBUR128_MODE_SAMPLE_PEAK));
    if (!meter) {
        state.SkipWithError("ebur128_init failed");
        return;
    }
    double sum = 0.0;
    for (auto _ : state) {
        for (unsigned position = 0; position < FRAMES; position += BLOCK) {
            const unsigned n = std::min(BLOCK, FRAMES - position);
            ebur128_add_frames_float(meter, s.interleaved.data() + static_cast<size_t>(position) * CHANNELS, n);
            if ((position + n) / POLL != position / POLL) {
                double value = 0.0;
                ebur128_loudness_momentary(meter, &value);
                sum += value;
                for (unsigned c = 0; c < CHANNELS; ++c) {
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

void BM_Copy(benchmark::State& state)
{
    const Signal& s = signal();
    std::vector<std::vector<float>> output(CHANNELS, std::vector<float>(BLOCK));
    for (auto _ : state) {
        for (unsigned position = 0; position < FRAMES; position += BLOCK) {
            const unsigned n = std::min(BLOCK, FRAMES - position);
            for (unsigned c = 0; c < CHANNELS; ++c) {
                memcpy(output[c].data(), s.planar[c].data() + position, n * sizeof(float));
            }
            benchmark::ClobberMemory();
        }
    }
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * FRAMES);
}

// Open, set a 6-channel format, initialise (six kernels, each calibrating
// from its own pink noise) and close.
void BM_Initialize6(benchmark::State& state)
{
    for (auto _ : state) {
        Instance host(6, BLOCK);
        check(host.initialize(), "initialise");
        AudioUnitUninitialize(host.unit());
    }
}

// Keeps each run's frames per second for the summary.
class Reporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override
    {
        ConsoleReporter::ReportRuns(runs);
        // With repetitions the median stands for the benchmark; it comes
        // after the single runs.
        for (const Run& run : runs) {
            if (run.error_occurred || (run.run_type == Run::RT_Aggregate && run.aggregate_name != "median")) {
                continue;
            }
            const std::string name = run.run_name.str();
            const auto found = run.counters.find("items_per_second");
            if (found != run.counters.end()) {
                m_fps[name] = found->second.value;
            }
            // Every benchmark here reports in milliseconds.
            m_msPerIteration[name] = run.GetAdjustedRealTime();
        }
    }

    void summarise() const
    {
        printf("\nframes per second (60 s stereo at 48 kHz, %u-frame blocks):\n", BLOCK);
        for (const auto& entry : m_fps) {
            printf("  %-28s %14.0f  (%.0f x real time)\n", entry.first.c_str(), entry.second,
                   entry.second / RATE);
        }
        const auto ratio = [this](const char* a, const char* b) {
            const auto x = m_fps.find(a);
            const auto y = m_fps.find(b);
            if (x != m_fps.end() && y != m_fps.end()) {
                printf("  %-30s / %-30s %8.4g\n", a, b, x->second / y->second);
            }
        };
        printf("ratios (above 1: the first is faster):\n");
        ratio(METER_1, EBUR128_SAMPLE_PEAK);
        ratio(METER_4, EBUR128_TRUE_PEAK);
        ratio(METER_1, COPY);
        ratio(METER_4, COPY);
        ratio(EBUR128_SAMPLE_PEAK, COPY);
        ratio(EBUR128_TRUE_PEAK, COPY);
        const auto init = m_msPerIteration.find(INITIALIZE_6);
        if (init != m_msPerIteration.end()) {
            printf("open + initialise 6 channels: %.2f ms\n", init->second);
        }
    }

private:
    std::map<std::string, double> m_fps;
    std::map<std::string, double> m_msPerIteration;
};

}

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) {
        return 1;
    }
    signal();
    benchmark::RegisterBenchmark(METER_1, BM_MeterPlugin, 1u)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark(METER_4, BM_MeterPlugin, 4u)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark(EBUR128_SAMPLE_PEAK, BM_Ebur128, false)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark(EBUR128_TRUE_PEAK, BM_Ebur128, true)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark(COPY, BM_Copy)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark(INITIALIZE_6, BM_Initialize6)->Unit(benchmark::kMillisecond);
    Reporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.summarise();
    benchmark::Shutdown();
    return 0;
}
