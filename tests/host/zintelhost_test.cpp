// The stand-in host run as a program against the built meter plug-in: what
// it prints, what it reads from files, and how it refuses bad input.
#include "hostrun.h"
#include "support/scratchdir.h"
#include "zntl/zintelbuild.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <sndfile.h>

#include <fcntl.h>
#include <pty.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace {

using hosttest::finalReading;
using hosttest::HOST;
using hosttest::isOneErrorLine;
using hosttest::Json;
using hosttest::Result;
using hosttest::runHost;
using hosttest::runJson;
using hosttest::SoundFile;

// The lowest reading the plug-in publishes: 20 log10 of the smallest normal double.
const double LOWEST_READING = -6153.053111371775;

double dB(double amplitude)
{
    return 20.0 * std::log10(amplitude);
}

TEST(ZintelHost, BuiltInSignalPrintsReadingsEverySecondAndAtTheEnd)
{
    const Result result = runHost({"--duration", "3"});
    ASSERT_EQ(0, result.status) << result.err;
    std::istringstream lines(result.out);
    std::string line;
    int intervalLines = 0;
    int endLines = 0;
    while (std::getline(lines, line)) {
        double time = 0.0;
        unsigned channel = 0;
        double values[4];
        char label[8];
        if (sscanf(line.c_str(), "%lf %u %lf %lf %lf %lf", &time, &channel, &values[0], &values[1], &values[2],
                   &values[3])
            == 6) {
            ++intervalLines;
        } else if (sscanf(line.c_str(), "%7s %u %lf %lf %lf %lf", label, &channel, &values[0], &values[1],
                          &values[2], &values[3])
                       == 6
                   && std::string(label) == "end") {
            ++endLines;
            EXPECT_NEAR(-20.0 - 6.0 * channel, values[1], 0.01) << line;
        }
    }
    EXPECT_EQ(3 * 2, intervalLines) << result.out;
    EXPECT_EQ(2, endLines) << result.out;
}

// The built-in signal is a 997 Hz sine, channel n at -20 - 6n dBFS: the
// hold is the largest sample, the falling peak stays within a fraction of
// a dB of it, the sine-calibrated loudness reads the sine's level, and
// nothing clips.
TEST(ZintelHost, JsonReadingsOfTheBuiltInSineAreItsLevels)
{
    const Json json = runJson({"--duration", "2"});
    EXPECT_EQ("built-in", json.at("source").get<std::string>());
    EXPECT_EQ(ZINTEL_VERSION_TEXT, json.at("version").get<std::string>());
    EXPECT_EQ(48000.0, json.at("sample_rate").get<double>());
    EXPECT_EQ(2.0, json.at("channels").get<double>());
    EXPECT_EQ(96000.0, json.at("frames").get<double>());
    EXPECT_TRUE(json.at("peak_hold").is_boolean());
    ASSERT_EQ(2u, json.at("readings").size());
    EXPECT_NEAR(1.0, json.at("readings").at(0).at("time").get<double>(), 512.0 / 48000.0);
    const Json& channels = json.at("final").at("channels");
    ASSERT_EQ(2u, channels.size());
    for (size_t c = 0; c < 2; ++c) {
        SCOPED_TRACE(c);
        const double level = -20.0 - 6.0 * c;
        EXPECT_EQ(static_cast<double>(c), channels.at(c).at("channel").get<double>());
        EXPECT_NEAR(level, channels.at(c).at("hold").get<double>(), 0.001);
        EXPECT_NEAR(level, channels.at(c).at("peak").get<double>(), 0.05);
        EXPECT_LE(channels.at(c).at("peak").get<double>(), channels.at(c).at("hold").get<double>());
        EXPECT_NEAR(level, channels.at(c).at("loudness").get<double>(), 0.2);
        EXPECT_NEAR(LOWEST_READING, channels.at(c).at("clip").get<double>(), 0.01);
    }
}

TEST(ZintelHost, OnlyTheFirstTwoChannelsArePublished)
{
    for (const char* count : {"1", "6"}) {
        SCOPED_TRACE(count);
        const Json json = runJson({"--channels", count, "--duration", "0.5"});
        EXPECT_EQ(atof(count), json.at("channels").get<double>());
        const Json& channels = json.at("final").at("channels");
        ASSERT_EQ(std::min<size_t>(2, atoi(count)), channels.size());
        EXPECT_NEAR(-20.0, channels.at(0).at("hold").get<double>(), 0.001);
    }
}

// Sample rates across what hosts use: the sine reads its level at each.
TEST(ZintelHost, BuiltInSignalAtOtherRates)
{
    for (const char* rate : {"8000", "44100", "96000", "192000", "384000"}) {
        SCOPED_TRACE(rate);
        const Json json = runJson({"--rate", rate, "--duration", "1", "--channels", "1"});
        EXPECT_EQ(atof(rate), json.at("sample_rate").get<double>());
        EXPECT_NEAR(-20.0, finalReading(json, 0, "hold"), 0.01);
        EXPECT_NEAR(-20.0, finalReading(json, 0, "loudness"), 0.2);
    }
}

// Blocks of any host size, one frame up to more than one segment, give the
// same peak readings: the peak meter sees the same samples in the same order.
TEST(ZintelHost, BlockSizeDoesNotChangeThePeakReadings)
{
    const Json reference = runJson({"--duration", "1", "--block", "512"});
    for (const char* block : {"1", "4096", "10000", "65536"}) {
        SCOPED_TRACE(block);
        const Json json = runJson({"--duration", "1", "--block", block});
        EXPECT_EQ(atof(block), json.at("block").get<double>());
        for (size_t c = 0; c < 2; ++c) {
            // The falling level is computed a block of samples at a time;
            // where the host's blocks cut those blocks, it rounds otherwise.
            EXPECT_NEAR(finalReading(reference, c, "peak"), finalReading(json, c, "peak"), 1e-9);
            EXPECT_EQ(finalReading(reference, c, "hold"), finalReading(json, c, "hold"));
        }
    }
}

// A file: channel 0 a sine of amplitude 0.5 with one sample of 1.25 (above
// full scale), channel 1 digital silence.
TEST(ZintelHost, ReadsAFileAndReportsItsPeaksAndClip)
{
    const int rate = 44100;
    std::vector<float> frames(2 * rate);
    for (int j = 0; j < rate; ++j) {
        frames[2 * j] = static_cast<float>(0.5 * std::sin(2.0 * M_PI * 1000.0 * j / rate));
    }
    frames[2 * 20000] = 1.25f;
    const SoundFile file(rate, 2, frames);
    const Json json = runJson({file.path()});
    EXPECT_EQ(file.path(), json.at("source").get<std::string>());
    EXPECT_EQ(44100.0, json.at("sample_rate").get<double>());
    EXPECT_EQ(static_cast<double>(rate), json.at("frames").get<double>());
    const Json& channels = json.at("final").at("channels");
    EXPECT_NEAR(dB(1.25), channels.at(0).at("hold").get<double>(), 1e-6);
    EXPECT_NEAR(dB(1.25), channels.at(0).at("clip").get<double>(), 1e-6);
    EXPECT_NEAR(LOWEST_READING, channels.at(1).at("peak").get<double>(), 0.01);
    EXPECT_NEAR(LOWEST_READING, channels.at(1).at("hold").get<double>(), 0.01);
    EXPECT_NEAR(LOWEST_READING, channels.at(1).at("clip").get<double>(), 0.01);
    EXPECT_NEAR(-120.0, channels.at(1).at("loudness").get<double>(), 1e-9);
    // Blocks that split the file's frames unevenly hand over the same channels.
    for (const char* block : {"1", "7", "4099"}) {
        SCOPED_TRACE(block);
        const Json split = runJson({"--block", block, file.path()});
        for (size_t c = 0; c < 2; ++c) {
            for (const char* reading : {"hold", "clip"}) {
                EXPECT_EQ(finalReading(json, c, reading), finalReading(split, c, reading)) << c << " " << reading;
            }
            // The falling level is computed a block of samples at a time;
            // where the host's blocks cut those blocks, it rounds otherwise.
            EXPECT_NEAR(finalReading(json, c, "peak"), finalReading(split, c, "peak"), 1e-9) << c;
        }
    }
}

// A level of nothing is published as the meter's floor, a number: the
// peak meter's 20 log10 of the smallest normal double, the loudness meter's
// -120 dB. The text shows every one as -inf, the JSON keeps the number.
TEST(ZintelHost, TextShowsTheFloorAsMinusInfinity)
{
    const int rate = 48000;
    std::vector<float> frames(2 * rate / 2);
    for (int j = 0; j < rate / 2; ++j) {
        frames[2 * j] = static_cast<float>(0.5 * std::sin(2.0 * M_PI * 1000.0 * j / rate));
    }
    const SoundFile file(rate, 2, frames);
    const Result text = runHost({file.path()});
    ASSERT_EQ(0, text.status) << text.err;
    std::vector<std::vector<std::string>> endLines;
    std::istringstream lines(text.out);
    for (std::string line; std::getline(lines, line);) {
        std::istringstream words(line);
        std::vector<std::string> fields;
        for (std::string word; words >> word;) {
            fields.push_back(word);
        }
        if (!fields.empty() && "end" == fields[0]) {
            endLines.push_back(fields);
        }
    }
    ASSERT_EQ(2u, endLines.size()) << text.out;
    EXPECT_EQ((std::vector<std::string>{"end", "1", "-inf", "-inf", "-inf", "-inf"}), endLines[1]);
    EXPECT_EQ("-6.02", endLines[0][3]) << "the hold of a sine of amplitude 0.5";
    EXPECT_EQ("-inf", endLines[0][4]) << "nothing clipped";

    const Json json = runJson({file.path()});
    EXPECT_EQ(LOWEST_READING, finalReading(json, 1, "peak"));
    EXPECT_EQ(LOWEST_READING, finalReading(json, 0, "clip"));
    EXPECT_EQ(-120.0, finalReading(json, 1, "loudness"));
}

// A level a hair below full scale rounds to 0.00 dB, never to -0.00.
TEST(ZintelHost, TextNeverShowsMinusZero)
{
    std::vector<float> frames(48000);
    for (size_t j = 0; j < frames.size(); ++j) {
        frames[j] = j % 2 ? 0.9995f : -0.9995f;
    }
    const SoundFile file(48000, 1, frames);
    const Result text = runHost({file.path()});
    ASSERT_EQ(0, text.status) << text.err;
    const std::string end = text.out.substr(text.out.find("\n      end"));
    std::istringstream words(end);
    std::vector<std::string> fields;
    for (std::string word; words >> word;) {
        fields.push_back(word);
    }
    ASSERT_LE(4u, fields.size()) << text.out;
    EXPECT_EQ("0.00", fields[2]) << text.out;
    EXPECT_EQ("0.00", fields[3]) << text.out;
    EXPECT_EQ(std::string::npos, text.out.find("-0.00")) << text.out;
}

// File names are bytes: the JSON output stays valid JSON (and UTF-8) for a
// name that is not UTF-8, with each stray byte as U+FFFD, while well-formed
// UTF-8, quotes, backslashes and control characters come through.
TEST(ZintelHost, JsonEscapesFileNamesThatAreNotUtf8)
{
    const SoundFile file(48000, 1, std::vector<float>(4800, 0.25f));
    const qorvtest::ScratchDir dir;
    const std::string name = dir.path("caf\xC3\xA9 \xE9\xFF \xED\xA0\x80 \xC0\xAF \"q\" \\ \x01\t.wav");
    const std::string shown = dir.path("caf\xC3\xA9 \xEF\xBF\xBD\xEF\xBF\xBD \xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD "
                                       "\xEF\xBF\xBD\xEF\xBF\xBD \"q\" \\ \x01\t.wav");
    ASSERT_EQ(0, link(file.path().c_str(), name.c_str()));
    const Result result = runHost({"--json", name});
    ASSERT_EQ(0, result.status) << result.err;
    const Json json = Json::parse(result.out, nullptr, false);
    ASSERT_FALSE(json.is_discarded()) << result.out;
    EXPECT_EQ(shown, json.at("source").get<std::string>());
}

// With --json nothing reaches standard output before the end: on a terminal
// the standard error stream shows the progress, and clears it at the end;
// written to a file, it stays empty.
TEST(ZintelHost, JsonShowsProgressOnlyOnATerminal)
{
    int terminal = -1;
    int follower = -1;
    ASSERT_EQ(0, openpty(&terminal, &follower, nullptr, nullptr, nullptr));
    const qorvtest::ScratchDir dir;
    const std::string outPath = dir.path("out");
    const int out = open(outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    ASSERT_LE(0, out);
    const char* argv[] = {HOST, "--json", "--duration", "3", nullptr};
    const pid_t pid = fork();
    if (0 == pid) {
        dup2(out, STDOUT_FILENO);
        dup2(follower, STDERR_FILENO);
        close(terminal);
        execv(HOST, const_cast<char**>(argv));
        _exit(127);
    }
    close(follower);
    close(out);
    std::string shown;
    char buffer[256];
    for (ssize_t n; (n = read(terminal, buffer, sizeof buffer)) > 0;) {
        shown.append(buffer, static_cast<size_t>(n));
    }
    close(terminal);
    int status = -1;
    ASSERT_EQ(pid, waitpid(pid, &status, 0));
    EXPECT_TRUE(WIFEXITED(status) && 0 == WEXITSTATUS(status));
    EXPECT_EQ(0u, shown.find("\rzintel-host: 1 of 3 s (33%)")) << shown;
    EXPECT_EQ(shown.size() - 4, shown.rfind("\r\x1b[K")) << "the line is cleared at the end: " << shown;
    EXPECT_FALSE(Json::parse(qorvtest::ScratchDir::read(outPath), nullptr, false).is_discarded());

    const Result toFile = runHost({"--json", "--duration", "3"});
    EXPECT_EQ(0, toFile.status);
    EXPECT_EQ("", toFile.err);
}

// A sine at a quarter of the sample rate with 45 degrees of phase has its
// samples 3 dB below its true peak: factor 1 reads the samples, factor 4
// finds the peak between them.
TEST(ZintelHost, UpsampleOptionReachesThePeakMeter)
{
    const int rate = 48000;
    std::vector<float> frames(rate);
    for (int j = 0; j < rate; ++j) {
        frames[j] = static_cast<float>(0.5 * std::sin(M_PI / 2.0 * j + M_PI / 4.0));
    }
    const SoundFile file(rate, 1, frames);
    const Json factor1 = runJson({"--upsample", "1", file.path()});
    const Json factor4 = runJson({"--upsample", "4", file.path()});
    EXPECT_EQ(4.0, factor4.at("upsample").get<double>());
    const double sampled = finalReading(factor1, 0, "hold");
    EXPECT_NEAR(dB(0.5 * std::sqrt(0.5)), sampled, 1e-4);
    EXPECT_LT(dB(0.5) - 0.5, finalReading(factor4, 0, "hold"));
}

// A burst at about -6 dBFS, then 12 s at about -40 dBFS: after 10 s the hold drops to
// the current level unless --peak-hold keeps it.
TEST(ZintelHost, PeakHoldOptionKeepsTheHold)
{
    const int rate = 8000;
    std::vector<float> frames(12 * rate);
    for (size_t j = 0; j < frames.size(); ++j) {
        const double amplitude = j < 800 ? 0.5 : 0.01;
        frames[j] = static_cast<float>(amplitude * std::sin(2.0 * M_PI * 1000.0 * j / rate + 0.5));
    }
    float burstPeak = 0.0f;
    float quietPeak = 0.0f;
    for (size_t j = 0; j < frames.size(); ++j) {
        float& peak = j < 800 ? burstPeak : quietPeak;
        peak = std::max(peak, std::fabs(frames[j]));
    }
    const SoundFile file(rate, 1, frames);
    const Json falling = runJson({file.path()});
    const Json held = runJson({"--peak-hold", file.path()});
    EXPECT_FALSE(falling.at("peak_hold").get<bool>());
    EXPECT_TRUE(held.at("peak_hold").get<bool>());
    EXPECT_NEAR(dB(quietPeak), finalReading(falling, 0, "hold"), 0.5);
    EXPECT_NEAR(dB(burstPeak), finalReading(held, 0, "hold"), 1e-6);
}

TEST(ZintelHost, BadInputGivesOneErrorLine)
{
    std::vector<float> sevenChannels(7 * 100, 0.25f);
    const SoundFile tooMany(48000, 7, sevenChannels);
    const qorvtest::ScratchDir dir;
    const std::string textPath = dir.write("text", "this is not a sound file\n");
    const std::string missing = textPath + ".missing.wav";
    // Longer than any fixed message buffer: the reason still ends the line.
    std::string longMissing = dir.path();
    while (longMissing.size() < 3000) {
        longMissing += "folder/";
    }
    longMissing += "sound.wav";

    const struct {
        std::vector<std::string> arguments;
        std::string mentions;
    } cases[] = {
        {{missing}, ".missing.wav"},
        {{longMissing}, longMissing + "': No such file or directory\n"},
        {{"--json", missing}, ".missing.wav"},
        {{"/tmp"}, "not a regular file"},
        {{textPath}, textPath},
        {{tooMany.path()}, "7 channels"},
        {{"--channels", "7"}, "7 channels"},
        {{"--channels", "0"}, "--channels"},
        {{"--block", "0"}, "--block"},
        {{"--block", " 5"}, "--block"},
        {{"--block", "+5"}, "--block"},
        {{"--block", "5 "}, "--block"},
        {{"--rate", " 48000"}, "--rate"},
        {{"--channels", " 9"}, "--channels"},
        {{"--block", "65537"}, "--block"},
        {{"--upsample", "5"}, "--upsample"},
        {{"--upsample", "x"}, "--upsample"},
        {{"--rate", "nan"}, "--rate"},
        {{"--rate", "-48000"}, "--rate"},
        {{"--duration", "-1"}, "--duration"},
        {{"--rate"}, "--rate"},
        {{"--no-such-option"}, "--no-such-option"},
        {{"--json=yes"}, "--json"},
        {{"--rate", "44100", tooMany.path()}, "built-in signal"},
        {{"a.wav", "b.wav"}, "one file"},
        {{"--rate", "1"}, "cannot initialise"},
        {{"--rate", "10000000"}, "cannot initialise"},
        {{"--plugin", "/nonexistent/ZintelDemo"}, "/nonexistent/ZintelDemo"},
        {{"--plugin", textPath}, "cannot load the plug-in"},
    };
    for (const auto& c : cases) {
        std::string joined;
        for (const std::string& argument : c.arguments) {
            joined += argument + " ";
        }
        SCOPED_TRACE(joined);
        const Result result = runHost(c.arguments);
        EXPECT_TRUE(isOneErrorLine(result)) << "status " << result.status << "\nout: " << result.out
                                            << "\nerr: " << result.err;
        EXPECT_NE(std::string::npos, result.err.find(c.mentions)) << result.err;
    }
}

}
