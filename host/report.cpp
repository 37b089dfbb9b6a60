#include "report.h"

#include "failure.h"
#include "zntl/zintelconstants.h"

#include <unistd.h>

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <string>

namespace host {

namespace {

// The plug-in publishes a level of nothing as its meter's floor: 20 log10 of
// the smallest normal double for the peak, hold and clip levels, the
// loudness meter's floor for the loudness. The text shows each as -inf, the
// dB of nothing, which the view's readouts show too, which fits the narrowest
// column and which every float parser reads as a number. (Nothing real lies
// near the peak floor: a hundredth of a dB allows for the view's reading of it
// as a float.)
const double PEAK_FLOOR = 20.0 * std::log10(std::numeric_limits<double>::min()) + 0.01;

// In a column of 10; a level that rounds to zero is 0.00, not -0.00.
std::string textDb(double value, double floor)
{
    char text[32];
    if (value <= floor) {
        snprintf(text, sizeof text, "%10s", "-inf");
    } else {
        snprintf(text, sizeof text, "%10.2f", value);
        if (0.0 == strtod(text, nullptr)) {
            snprintf(text, sizeof text, "%10.2f", 0.0);
        }
    }
    return text;
}

void printTextReading(const Reading& reading, const char* label)
{
    for (size_t c = 0; c < reading.channels.size(); ++c) {
        const ChannelReading& r = reading.channels[c];
        char time[32];
        if (label) {
            snprintf(time, sizeof time, "%s", label);
        } else {
            snprintf(time, sizeof time, "%.3f", reading.time);
        }
        printf("%9s %3zu %s %s %s %s\n", time, c, textDb(r.peak, PEAK_FLOOR).c_str(),
               textDb(r.hold, PEAK_FLOOR).c_str(), textDb(r.clip, PEAK_FLOOR).c_str(),
               textDb(r.loudness, zntl::ZINTEL_LOUDNESS_FLOOR).c_str());
    }
}

// JSON numbers cannot be infinite or NaN: those are written as null.
std::string jsonNumber(double value)
{
    if (!std::isfinite(value)) {
        return "null";
    }
    char text[40];
    snprintf(text, sizeof text, "%.17g", value);
    return text;
}

// The length of the well-formed UTF-8 sequence at the start of text (at most
// n bytes), or 0 when there is none: no overlong forms, no surrogates,
// nothing above U+10FFFF.
size_t utf8SequenceLength(const unsigned char* text, size_t n)
{
    const unsigned char lead = text[0];
    size_t length;
    unsigned char low = 0x80;
    unsigned char high = 0xBF;
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        low = 0xE0 == lead ? 0xA0 : 0x80;
        high = 0xED == lead ? 0x9F : 0xBF;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        low = 0xF0 == lead ? 0x90 : 0x80;
        high = 0xF4 == lead ? 0x8F : 0xBF;
    } else {
        return 0;
    }
    if (n < length || text[1] < low || text[1] > high) {
        return 0;
    }
    for (size_t i = 2; i < length; ++i) {
        if (text[i] < 0x80 || text[i] > 0xBF) {
            return 0;
        }
    }
    return length;
}

// A JSON string of text. File names are bytes: a byte that is not part of
// well-formed UTF-8 becomes U+FFFD, so that the output stays valid JSON.
std::string jsonString(const std::string& text)
{
    std::string out = "\"";
    const unsigned char* bytes = reinterpret_cast<const unsigned char*>(text.data());
    for (size_t i = 0; i < text.size(); ++i) {
        const unsigned char ch = bytes[i];
        if (ch >= 0x80) {
            const size_t length = utf8SequenceLength(bytes + i, text.size() - i);
            if (0 == length) {
                out += "\\ufffd";
            } else {
                out.append(text, i, length);
                i += length - 1;
            }
            continue;
        }
        switch (ch) {
        case '"': out += "\\\""; break;
        case '\\': out += "\\\\"; break;
        case '\n': out += "\\n"; break;
        case '\r': out += "\\r"; break;
        case '\t': out += "\\t"; break;
        default:
            if (ch < 0x20) {
                char escape[8];
                snprintf(escape, sizeof escape, "\\u%04x", ch);
                out += escape;
            } else {
                out += static_cast<char>(ch);
            }
        }
    }
    return out + "\"";
}

std::string jsonReading(const Reading& reading)
{
    std::string out = "{\"time\": " + jsonNumber(reading.time) + ", \"channels\": [";
    for (size_t c = 0; c < reading.channels.size(); ++c) {
        const ChannelReading& r = reading.channels[c];
        out += (c ? ", " : "") + std::string("{\"channel\": ") + std::to_string(c) + ", \"peak\": " + jsonNumber(r.peak)
            + ", \"hold\": " + jsonNumber(r.hold) + ", \"clip\": " + jsonNumber(r.clip)
            + ", \"loudness\": " + jsonNumber(r.loudness) + "}";
    }
    return out + "]}";
}

std::string versionText(SInt32 version)
{
    char text[32];
    snprintf(text, sizeof text, "%d.%d.%d", (version >> 16) & 0xffff, (version >> 8) & 0xff, version & 0xff);
    return text;
}

}

Progress::Progress(bool wanted, double rate, uint64_t frames)
    : m_shown(wanted && isatty(STDERR_FILENO))
    , m_rate(rate)
    , m_frames(frames)
{
}

void Progress::update(uint64_t position)
{
    if (!m_shown) {
        return;
    }
    const auto now = std::chrono::steady_clock::now();
    if (m_written && now - m_last < std::chrono::milliseconds(100)) {
        return;
    }
    m_last = now;
    m_written = true;
    const double seconds = static_cast<double>(position) / m_rate;
    if (m_frames > 0) {
        fprintf(stderr, "\r%s: %.0f of %.0f s (%.0f%%)\033[K", PROGRAM, seconds,
                static_cast<double>(m_frames) / m_rate, 100.0 * static_cast<double>(position) / m_frames);
    } else {
        fprintf(stderr, "\r%s: %.0f s\033[K", PROGRAM, seconds);
    }
    fflush(stderr);
}

void Progress::clear()
{
    if (m_written) {
        fputs("\r\033[K", stderr);
        fflush(stderr);
        m_written = false;
    }
}

Report::Report(const Options& options, const Source& source, SInt32 version)
    : m_options(options)
    , m_source(source)
    , m_version(version)
    , m_progress(options.json, source.sampleRate(), source.frameCount())
{
}

void Report::begin()
{
    if (m_options.json) {
        return;
    }
    const unsigned nChannels = m_source.channelCount();
    const double rate = m_source.sampleRate();
    printf("plug-in %s, version %s\n", m_options.plugin.c_str(), versionText(m_version).c_str());
    printf("source  %s, %g Hz, %u channel%s, %.3f s\n", m_source.describe().c_str(), rate, nChannels,
           nChannels == 1 ? "" : "s", static_cast<double>(m_source.frameCount()) / rate);
    printf("block %u frames, upsample factor %u, peak hold %s\n", m_options.block, m_options.upsample,
           m_options.peakHold ? "on" : "off");
    if (!m_options.view.empty()) {
        printf("view    %s, its last frame\n", m_options.view.c_str());
    }
    printf("%9s %3s %10s %10s %10s %10s\n", "time (s)", "ch", "peak dB", "hold dB", "clip dB", "loud dB");
}

void Report::interval(const Reading& reading, uint64_t position)
{
    if (m_options.json) {
        m_readings.push_back(reading);
        m_progress.update(position);
    } else {
        printTextReading(reading, nullptr);
        fflush(stdout);
    }
}

void Report::end(const Reading& final, uint64_t frames, const ViewCounts* view)
{
    m_progress.clear();
    if (m_options.json) {
        writeJson(final, frames, view);
    } else {
        printTextReading(final, "end");
        if (view) {
            printf("view    %llu refreshes, %llu frames drawn\n", view->refreshes, view->frames);
        }
    }
    if (fflush(stdout) != 0 || ferror(stdout)) {
        fail(1, "%s: cannot write the output: %s", PROGRAM, strerror(errno));
    }
}

void Report::writeJson(const Reading& final, uint64_t frames, const ViewCounts* view) const
{
    const std::string source = m_options.file.empty() ? std::string("\"built-in\"") : jsonString(m_options.file);
    std::string out = "{\"plugin\": " + jsonString(m_options.plugin);
    out += ", \"version\": " + jsonString(versionText(m_version));
    out += ", \"source\": " + source;
    out += ", \"sample_rate\": " + jsonNumber(m_source.sampleRate());
    out += ", \"channels\": " + std::to_string(m_source.channelCount());
    out += ", \"frames\": " + std::to_string(frames);
    out += ", \"block\": " + std::to_string(m_options.block);
    out += ", \"upsample\": " + std::to_string(m_options.upsample);
    out += std::string(", \"peak_hold\": ") + (m_options.peakHold ? "true" : "false");
    if (view) {
        out += ", \"view\": {\"file\": " + jsonString(m_options.view) + ", \"refreshes\": "
            + std::to_string(view->refreshes) + ", \"frames\": " + std::to_string(view->frames) + "}";
    }
    out += ", \"readings\": [";
    for (size_t i = 0; i < m_readings.size(); ++i) {
        out += (i ? ", " : "") + jsonReading(m_readings[i]);
    }
    out += "], \"final\": " + jsonReading(final) + "}\n";
    fputs(out.c_str(), stdout);
}

}
