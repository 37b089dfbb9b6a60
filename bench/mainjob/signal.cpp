// Writes the main job's test file: a stereo 16-bit WAV at 48 kHz, by default
// 10 minutes long (0 seconds: a file of no frames), of noise shaped to a
// falling spectrum plus two tones, about -18 dBFS, different in each channel
// and never silent.
//
// Usage: mainjob_signal FILE [SECONDS]
#include <sndfile.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

int main(int argc, char** argv)
{
    if (argc < 2 || argc > 3) {
        fprintf(stderr, "usage: mainjob_signal FILE [SECONDS]\n");
        return 2;
    }
    const int rate = 48000;
    const int channels = 2;
    const double seconds = argc == 3 ? atof(argv[2]) : 600.0;
    if (!(seconds >= 0.0 && seconds <= 24.0 * 3600.0)) {
        fprintf(stderr, "mainjob_signal: SECONDS must lie in [0, 86400]\n");
        return 2;
    }
    SF_INFO info;
    memset(&info, 0, sizeof info);
    info.samplerate = rate;
    info.channels = channels;
    info.format = SF_FORMAT_WAV | SF_FORMAT_PCM_16;
    SNDFILE* file = sf_open(argv[1], SFM_WRITE, &info);
    if (!file) {
        fprintf(stderr, "mainjob_signal: cannot write '%s': %s\n", argv[1], sf_strerror(nullptr));
        return 1;
    }
    const long long frames = static_cast<long long>(seconds * rate);
    const int block = 4096;
    std::vector<float> samples(static_cast<size_t>(block) * channels);
    uint32_t noise = 12345;
    double lowpass[channels] = {};
    for (long long at = 0; at < frames; at += block) {
        const int n = frames - at < block ? static_cast<int>(frames - at) : block;
        for (int j = 0; j < n; ++j) {
            const double t = static_cast<double>(at + j) / rate;
            for (int c = 0; c < channels; ++c) {
                noise = noise * 1664525u + 1013904223u;
                const double white = static_cast<double>(noise) / 2147483648.0 - 1.0;
                lowpass[c] += 0.05 * (white - lowpass[c]);
                const double tones = 0.05 * std::sin(2.0 * M_PI * (440.0 + 110.0 * c) * t)
                                     + 0.03 * std::sin(2.0 * M_PI * 3150.0 * t + c);
                samples[static_cast<size_t>(j) * channels + c] = static_cast<float>(0.4 * lowpass[c] + 0.04 * white + tones);
            }
        }
        if (sf_writef_float(file, samples.data(), n) != n) {
            fprintf(stderr, "mainjob_signal: cannot write '%s': %s\n", argv[1], sf_strerror(file));
            sf_close(file);
            return 1;
        }
    }
    return 0 == sf_close(file) ? 0 : 1;
}
