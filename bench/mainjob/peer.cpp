// The main job's peer: what a plain command-line meter does with the same
// file the stand-in host renders. It reads the file with libsndfile in
// 512-frame blocks, feeds libebur128 momentary loudness with sample peak,
// and prints channels 0 and 1's sample peak and the momentary loudness every
// second of audio and at the end, as the host prints its readings. The host
// must be no slower than this on the same file (bench/mainjob/run).
//
// Usage: mainjob_peer FILE
#include <ebur128.h>
#include <sndfile.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <vector>

namespace {

const unsigned BLOCK = 512;

double to_db(double amplitude)
{
    return 20.0 * std::log10(amplitude > 0.0 ? amplitude : 1e-300);
}

void print(ebur128_state* state, unsigned channels, const char* label)
{
    double loudness = -HUGE_VAL;
    ebur128_loudness_momentary(state, &loudness);
    for (unsigned c = 0; c < channels && c < 2; ++c) {
        double peak = 0.0;
        ebur128_sample_peak(state, c, &peak);
        printf("%9s %3u %10.2f %10.2f\n", label, c, to_db(peak), loudness);
    }
}

}

int main(int argc, char** argv)
{
    if (argc != 2) {
        fprintf(stderr, "usage: mainjob_peer FILE\n");
        return 2;
    }
    SF_INFO info;
    memset(&info, 0, sizeof info);
    SNDFILE* file = sf_open(argv[1], SFM_READ, &info);
    if (!file) {
        fprintf(stderr, "mainjob_peer: cannot read '%s': %s\n", argv[1], sf_strerror(nullptr));
        return 1;
    }
    const unsigned channels = static_cast<unsigned>(info.channels);
    ebur128_state* state = ebur128_init(channels, static_cast<unsigned long>(info.samplerate),
                                        EBUR128_MODE_M | EBUR128_MODE_SAMPLE_PEAK);
    if (!state) {
        fprintf(stderr, "mainjob_peer: libebur128 refuses %u channels at %d Hz\n", channels, info.samplerate);
        sf_close(file);
        return 1;
    }
    std::vector<float> block(static_cast<size_t>(BLOCK) * channels);
    const sf_count_t second = info.samplerate;
    sf_count_t position = 0;
    sf_count_t nextReading = second;
    for (;;) {
        const sf_count_t n = sf_readf_float(file, block.data(), BLOCK);
        if (n <= 0) {
            break;
        }
        if (EBUR128_SUCCESS != ebur128_add_frames_float(state, block.data(), static_cast<size_t>(n))) {
            fprintf(stderr, "mainjob_peer: libebur128 failed at frame %lld\n", static_cast<long long>(position));
            return 1;
        }
        position += n;
        if (position >= nextReading) {
            char time[32];
            snprintf(time, sizeof time, "%.3f", static_cast<double>(position) / info.samplerate);
            print(state, channels, time);
            nextReading += second;
        }
    }
    print(state, channels, "end");
    ebur128_destroy(&state);
    sf_close(file);
    return 0;
}
