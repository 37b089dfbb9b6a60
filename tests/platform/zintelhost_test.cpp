// The stand-in host run as a program against the built meter plug-in: what
// it prints, what it reads from files, and how it refuses bad input.
#include "zntl/zintelbuild.h"

#include <gtest/gtest.h>

#include <sndfile.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace {

// The host executable's path, fixed at build time. runHost passes it to execv and as argv[0], and
// a wrong path shows up as exit status 127.
const char HOST[] = QORV_BINARY_DIR "/platform/tools/zintel-host";
// The lowest reading the plug-in publishes: 20 log10 of the smallest normal double.
const double LOWEST_READING = -6153.053111371775;

// Decibels against full scale 1.0: 0.5 gives about -6.02 dB and 1.25 about +1.94 dB. Callers pass
// only positive amplitudes, since log10 of zero is minus infinity.
double dB(double amplitude)
{
    return 20.0 * std::log10(amplitude);
}

// status stays -1 when the host could not be started or waited for; neither an exit status nor
// runHost's signal mapping produces that value.
struct Result {
    int status = -1;
    std::string out;
    std::string err;
};

std::string readFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// Runs the host with these arguments; its standard streams go to files
// that are read back once it has ended.
Result runHost(const std::vector<std::string>& arguments)
{
    // mkstemp replaces XXXXXX in place and creates and opens each file. The names must therefore
    // be writable arrays, and they stay valid for reading back and unlinking.
    char outPath[] = "/tmp/zintel-host-out-XXXXXX";
    char errPath[] = "/tmp/zintel-host-err-XXXXXX";
    const int out = mkstemp(outPath);
    const int err = mkstemp(errPath);
    Result result;
    if (out < 0 || err < 0) {
        ADD_FAILURE() << "cannot make temporary files";
        return result;
    }
    // execv needs char* pointers and a null-terminated list. These pointers go into the caller's
    // strings, which live until runHost returns.
    std::vector<char*> argv;
    argv.push_back(const_cast<char*>(HOST));
    for (const std::string& argument : arguments) {
        argv.push_back(const_cast<char*>(argument.c_str()));
    }
    argv.push_back(nullptr);
    const pid_t pid = fork();
    // In the child, both streams are pointed at the files before exec. If execv returns,
    // _exit(127) ends the child without running the test process's exit handlers or flushing its
    // copied stdio buffers.
    if (0 == pid) {
        dup2(out, STDOUT_FILENO);
        dup2(err, STDERR_FILENO);
        execv(HOST, argv.data());
        _exit(127);
    }
    int status = 0;
    // waitpid blocks until the host ends, so both files are complete when they are read. A death
    // by signal maps to 128 plus the signal number, so a crash never reads as status 0.
    if (pid > 0 && waitpid(pid, &status, 0) == pid) {
        result.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    } else {
        ADD_FAILURE() << "cannot run " << HOST;
    }
    close(out);
    close(err);
    result.out = readFile(outPath);
    result.err = readFile(errPath);
    unlink(outPath);
    unlink(errPath);
    return result;
}

// A JSON value, enough to read what the host prints.
struct Json {
    enum Type { NUL, BOOLEAN, NUMBER, STRING, ARRAY, OBJECT } type = NUL;
    bool boolean = false;
    double number = 0.0;
    std::string string;
    std::vector<Json> array;
    std::map<std::string, Json> object;

    // Lookups never throw: a missing key, or a value that is not an object, gives a shared NUL
    // value. Chains like json["final"]["channels"].item(0)["hold"] therefore always resolve, and a
    // missing reading compares as 0.0, an empty string or NUL.
    const Json& operator[](const char* key) const
    {
        static const Json missing;
        const auto found = object.find(key);
        return found == object.end() ? missing : found->second;
    }
    const Json& item(size_t index) const
    {
        static const Json missing;
        return index < array.size() ? array[index] : missing;
    }
};

// Recursive-descent reader over text held by reference, which must outlive it. m_at is the read
// position; m_ok is sticky, so after any failure the loops stop and parse reports false.
class JsonParser {
public:
    explicit JsonParser(const std::string& text)
        : m_text(text)
        , m_at(0)
        , m_ok(true)
    {
    }

    // False when the text is not one JSON value (with blanks around it).
    bool parse(Json& value)
    {
        // "{} " parses, but "{} x" fails because m_at stops at the x before the end of the text.
        value = parseValue();
        skipBlanks();
        return m_ok && m_at == m_text.size();
    }

private:
    void skipBlanks()
    {
        while (m_at < m_text.size() && strchr(" \t\r\n", m_text[m_at])) {
            ++m_at;
        }
    }

    bool take(char ch)
    {
        skipBlanks();
        if (m_at < m_text.size() && m_text[m_at] == ch) {
            ++m_at;
            return true;
        }
        return false;
    }

    bool takeWord(const char* word)
    {
        const size_t n = strlen(word);
        if (m_text.compare(m_at, n, word) == 0) {
            m_at += n;
            return true;
        }
        return false;
    }

    std::string parseString()
    {
        std::string out;
        if (!take('"')) {
            m_ok = false;
            return out;
        }
        while (m_at < m_text.size() && m_text[m_at] != '"') {
            char ch = m_text[m_at++];
            if (ch == '\\' && m_at < m_text.size()) {
                const char escaped = m_text[m_at++];
                switch (escaped) {
                case 'n': ch = '\n'; break;
                case 't': ch = '\t'; break;
                case 'r': ch = '\r'; break;
                case 'u':
                    if (m_at + 4 > m_text.size()) {
                        m_ok = false;
                        return out;
                    }
                    ch = static_cast<char>(strtol(m_text.substr(m_at, 4).c_str(), nullptr, 16));
                    m_at += 4;
                    break;
                default: ch = escaped;
                }
            } else if (static_cast<unsigned char>(ch) < 0x20) {
                m_ok = false;
            }
            out += ch;
        }
        if (m_at >= m_text.size()) {
            m_ok = false;
        }
        ++m_at;
        return out;
    }

    // Chooses the kind of value by its first non-blank character. After a comma another member is
    // required, so [1,] fails when strtod reads nothing at the ]. A repeated object key keeps its
    // last value, because the map entry is assigned again.
    Json parseValue()
    {
        Json value;
        skipBlanks();
        if (m_at >= m_text.size()) {
            m_ok = false;
            return value;
        }
        const char ch = m_text[m_at];
        if (ch == '{') {
            ++m_at;
            value.type = Json::OBJECT;
            if (take('}')) {
                return value;
            }
            do {
                skipBlanks();
                const std::string key = parseString();
                if (!take(':')) {
                    m_ok = false;
                    return value;
                }
                value.object[key] = parseValue();
            } while (m_ok && take(','));
            m_ok = m_ok && take('}');
        } else if (ch == '[') {
            ++m_at;
            value.type = Json::ARRAY;
            if (take(']')) {
                return value;
            }
            do {
                value.array.push_back(parseValue());
            } while (m_ok && take(','));
            m_ok = m_ok && take(']');
        } else if (ch == '"') {
            value.type = Json::STRING;
            value.string = parseString();
        } else if (takeWord("true") || takeWord("false")) {
            value.type = Json::BOOLEAN;
            value.boolean = ch == 't';
        } else if (takeWord("null")) {
            value.type = Json::NUL;
        } else {
            // Anything else must be a number: in "-20.5," strtod reads -20.5 and m_at moves 5. If
            // strtod reads nothing, failure is flagged. strtod also accepts forms JSON lacks, such
            // as a leading + or inf.
            const char* begin = m_text.c_str() + m_at;
            char* end = nullptr;
            value.type = Json::NUMBER;
            value.number = strtod(begin, &end);
            if (end == begin) {
                m_ok = false;
            }
            m_at += static_cast<size_t>(end - begin);
        }
        return value;
    }

    const std::string& m_text;
    size_t m_at;
    bool m_ok;
};

// Puts --json before the given arguments and reads the output as one object. The checks are
// non-fatal, so after a failed run the test goes on and its lookups fall back to the NUL value.
Json runJson(std::vector<std::string> arguments)
{
    arguments.insert(arguments.begin(), "--json");
    const Result result = runHost(arguments);
    EXPECT_EQ(0, result.status) << result.err;
    Json json;
    EXPECT_TRUE(JsonParser(result.out).parse(json)) << result.out;
    EXPECT_EQ(Json::OBJECT, json.type);
    return json;
}

// A sound file the test writes: 32-bit float WAV, frames interleaved.
class SoundFile {
public:
    // mkstemp reserves a unique name, then libsndfile rewrites that path. frames holds channels
    // samples per frame, so 700 samples in 7 channels are 100 frames, which is the count
    // sf_writef_float takes and returns.
    SoundFile(int rate, int channels, const std::vector<float>& frames, int format = SF_FORMAT_WAV | SF_FORMAT_FLOAT)
    {
        char path[] = "/tmp/zintel-host-XXXXXX";
        const int fd = mkstemp(path);
        EXPECT_LE(0, fd);
        close(fd);
        m_path = path;
        SF_INFO info;
        memset(&info, 0, sizeof info);
        info.samplerate = rate;
        info.channels = channels;
        info.format = format;
        SNDFILE* file = sf_open(m_path.c_str(), SFM_WRITE, &info);
        EXPECT_NE(nullptr, file) << sf_strerror(nullptr);
        if (file) {
            EXPECT_EQ(static_cast<sf_count_t>(frames.size() / channels),
                      sf_writef_float(file, frames.data(), static_cast<sf_count_t>(frames.size() / channels)));
            sf_close(file);
        }
    }
    // The destructor unlinks the path, so copying is deleted and exactly one object owns each
    // file.
    SoundFile(const SoundFile&) = delete;
    SoundFile& operator=(const SoundFile&) = delete;
    ~SoundFile() { unlink(m_path.c_str()); }
    const std::string& path() const { return m_path; }

private:
    std::string m_path;
};

// Requires a non-zero status, empty standard output, and standard error of exactly one line
// starting with "zintel-host: ". The first newline must be the last character, so "zintel-host:
// x\n" passes and two lines fail. rfind(prefix, 0) == 0 is a starts-with test.
bool isOneErrorLine(const Result& result)
{
    return result.status != 0 && result.out.empty() && !result.err.empty() && result.err.back() == '\n'
        && result.err.find('\n') == result.err.size() - 1 && result.err.rfind("zintel-host: ", 0) == 0;
}

// With --duration 3 and the default two channels, the text output holds six interval lines (one
// per channel per second) plus one end line per channel.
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
        // Six numbers make an interval line. An end line fails this pattern, since end is not a
        // number, and falls to the next pattern, where %7s fits label's 8 bytes.
        if (sscanf(line.c_str(), "%lf %u %lf %lf %lf %lf", &time, &channel, &values[0], &values[1], &values[2],
                   &values[3])
            == 6) {
            ++intervalLines;
        } else if (sscanf(line.c_str(), "%7s %u %lf %lf %lf %lf", label, &channel, &values[0], &values[1],
                          &values[2], &values[3])
                       == 6
                   && std::string(label) == "end") {
            ++endLines;
            // The second value of an end line is the channel's level: -20 dB for channel 0 and -26
            // dB for channel 1.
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
    // Two seconds at 48000 Hz are 96000 frames and, at one reading per second, two readings.
    const Json json = runJson({"--duration", "2"});
    EXPECT_EQ("built-in", json["source"].string);
    EXPECT_EQ(ZINTEL_VERSION_TEXT, json["version"].string);
    EXPECT_EQ(48000.0, json["sample_rate"].number);
    EXPECT_EQ(2.0, json["channels"].number);
    EXPECT_EQ(96000.0, json["frames"].number);
    EXPECT_EQ(Json::BOOLEAN, json["peak_hold"].type);
    ASSERT_EQ(2u, json["readings"].array.size());
    // The first reading must fall within 512 frames of the one-second mark, about 10.7 ms at 48
    // kHz.
    EXPECT_NEAR(1.0, json["readings"].item(0)["time"].number, 512.0 / 48000.0);
    const Json& channels = json["final"]["channels"];
    ASSERT_EQ(2u, channels.array.size());
    for (size_t c = 0; c < 2; ++c) {
        SCOPED_TRACE(c);
        const double level = -20.0 - 6.0 * c;
        EXPECT_EQ(static_cast<double>(c), channels.item(c)["channel"].number);
        EXPECT_NEAR(level, channels.item(c)["hold"].number, 0.001);
        EXPECT_NEAR(level, channels.item(c)["peak"].number, 0.05);
        EXPECT_LE(channels.item(c)["peak"].number, channels.item(c)["hold"].number);
        EXPECT_NEAR(level, channels.item(c)["loudness"].number, 0.2);
        EXPECT_NEAR(LOWEST_READING, channels.item(c)["clip"].number, 0.01);
    }
}

TEST(ZintelHost, OnlyTheFirstTwoChannelsArePublished)
{
    // Expects min(2, count) readings, 1 for one channel and 2 for six, while "channels" still
    // reports the full count.
    for (const char* count : {"1", "6"}) {
        SCOPED_TRACE(count);
        const Json json = runJson({"--channels", count, "--duration", "0.5"});
        EXPECT_EQ(atof(count), json["channels"].number);
        const Json& channels = json["final"]["channels"];
        ASSERT_EQ(std::min<size_t>(2, atoi(count)), channels.array.size());
        EXPECT_NEAR(-20.0, channels.item(0)["hold"].number, 0.001);
    }
}

// Sample rates across what hosts use: the sine reads its level at each.
TEST(ZintelHost, BuiltInSignalAtOtherRates)
{
    for (const char* rate : {"8000", "44100", "96000", "192000", "384000"}) {
        SCOPED_TRACE(rate);
        const Json json = runJson({"--rate", rate, "--duration", "1", "--channels", "1"});
        EXPECT_EQ(atof(rate), json["sample_rate"].number);
        EXPECT_NEAR(-20.0, json["final"]["channels"].item(0)["hold"].number, 0.01);
        EXPECT_NEAR(-20.0, json["final"]["channels"].item(0)["loudness"].number, 0.2);
    }
}

// Blocks of any host size, one frame up to more than one segment, give the
// same peak readings: the peak meter sees the same samples in the same order.
TEST(ZintelHost, BlockSizeDoesNotChangeThePeakReadings)
{
    // The 512-frame run is the reference. Block sizes from 1 frame to 65536, the largest the host
    // takes as the 65537 refusal below shows, must give bit-equal peak and hold, compared with no
    // tolerance.
    const Json reference = runJson({"--duration", "1", "--block", "512"});
    for (const char* block : {"1", "4096", "10000", "65536"}) {
        SCOPED_TRACE(block);
        const Json json = runJson({"--duration", "1", "--block", block});
        EXPECT_EQ(atof(block), json["block"].number);
        for (size_t c = 0; c < 2; ++c) {
            EXPECT_EQ(reference["final"]["channels"].item(c)["peak"].number, json["final"]["channels"].item(c)["peak"].number);
            EXPECT_EQ(reference["final"]["channels"].item(c)["hold"].number, json["final"]["channels"].item(c)["hold"].number);
        }
    }
}

// A file: channel 0 a sine of amplitude 0.5 with one sample of 1.25 (above
// full scale), channel 1 digital silence.
TEST(ZintelHost, ReadsAFileAndReportsItsPeaksAndClip)
{
    // One second of stereo at 44100 Hz: 2 * rate interleaved samples, with channel 0 at even
    // indices and channel 1 left at zero.
    const int rate = 44100;
    std::vector<float> frames(2 * rate);
    for (int j = 0; j < rate; ++j) {
        frames[2 * j] = static_cast<float>(0.5 * std::sin(2.0 * M_PI * 1000.0 * j / rate));
    }
    // Index 2 * 20000 is channel 0 of frame 20000. 1.25 is exact in float, so hold and clip match
    // dB(1.25) to within 1e-6.
    frames[2 * 20000] = 1.25f;
    const SoundFile file(rate, 2, frames);
    const Json json = runJson({file.path()});
    EXPECT_EQ(file.path(), json["source"].string);
    EXPECT_EQ(44100.0, json["sample_rate"].number);
    EXPECT_EQ(static_cast<double>(rate), json["frames"].number);
    const Json& channels = json["final"]["channels"];
    EXPECT_NEAR(dB(1.25), channels.item(0)["hold"].number, 1e-6);
    EXPECT_NEAR(dB(1.25), channels.item(0)["clip"].number, 1e-6);
    EXPECT_NEAR(LOWEST_READING, channels.item(1)["peak"].number, 0.01);
    EXPECT_NEAR(LOWEST_READING, channels.item(1)["hold"].number, 0.01);
    EXPECT_NEAR(LOWEST_READING, channels.item(1)["clip"].number, 0.01);
    EXPECT_NEAR(-120.0, channels.item(1)["loudness"].number, 1e-9);
}

// A sine at a quarter of the sample rate with 45 degrees of phase has its
// samples 3 dB below its true peak: factor 1 reads the samples, factor 4
// finds the peak between them.
TEST(ZintelHost, UpsampleOptionReachesThePeakMeter)
{
    const int rate = 48000;
    std::vector<float> frames(rate);
    // Each cycle has four samples, at 45, 135, 225 and 315 degrees, each of magnitude 0.5 · √0.5 ≈
    // 0.354, about -9.03 dBFS. The sine's peak of 0.5 is about -6.02 dBFS.
    for (int j = 0; j < rate; ++j) {
        frames[j] = static_cast<float>(0.5 * std::sin(M_PI / 2.0 * j + M_PI / 4.0));
    }
    const SoundFile file(rate, 1, frames);
    const Json factor1 = runJson({"--upsample", "1", file.path()});
    const Json factor4 = runJson({"--upsample", "4", file.path()});
    EXPECT_EQ(4.0, factor4["upsample"].number);
    const double sampled = factor1["final"]["channels"].item(0)["hold"].number;
    EXPECT_NEAR(dB(0.5 * std::sqrt(0.5)), sampled, 1e-4);
    // Factor 4 must come within 0.5 dB of the true peak, that is, above about -6.52 dBFS.
    EXPECT_LT(dB(0.5) - 0.5, factor4["final"]["channels"].item(0)["hold"].number);
}

// A burst at about -6 dBFS, then 12 s at about -40 dBFS: after 10 s the hold drops to
// the current level unless --peak-hold keeps it.
TEST(ZintelHost, PeakHoldOptionKeepsTheHold)
{
    // 12 s at 8000 Hz is 96000 samples. The first 800, a tenth of a second, have amplitude 0.5 and
    // the rest 0.01, and the 0.5 rad phase keeps every sample off the sine's crest.
    const int rate = 8000;
    std::vector<float> frames(12 * rate);
    for (size_t j = 0; j < frames.size(); ++j) {
        const double amplitude = j < 800 ? 0.5 : 0.01;
        frames[j] = static_cast<float>(amplitude * std::sin(2.0 * M_PI * 1000.0 * j / rate + 0.5));
    }
    // The expected peaks come from the floats actually written, about 0.479 and 0.0096, roughly
    // -6.4 and -40.4 dBFS, which lie below the amplitudes.
    float burstPeak = 0.0f;
    float quietPeak = 0.0f;
    for (size_t j = 0; j < frames.size(); ++j) {
        float& peak = j < 800 ? burstPeak : quietPeak;
        peak = std::max(peak, std::fabs(frames[j]));
    }
    const SoundFile file(rate, 1, frames);
    const Json falling = runJson({file.path()});
    const Json held = runJson({"--peak-hold", file.path()});
    EXPECT_FALSE(falling["peak_hold"].boolean);
    EXPECT_TRUE(held["peak_hold"].boolean);
    // Without --peak-hold the hold has fallen to the quiet level, within 0.5 dB; with it, the
    // burst's sample peak stays exactly.
    EXPECT_NEAR(dB(quietPeak), falling["final"]["channels"].item(0)["hold"].number, 0.5);
    EXPECT_NEAR(dB(burstPeak), held["final"]["channels"].item(0)["hold"].number, 1e-6);
}

TEST(ZintelHost, BadInputGivesOneErrorLine)
{
    // The bad files: a valid WAV of 7 channels and 100 frames, a text file, and a name built from
    // the text file's name plus a suffix, which mkstemp did not create.
    std::vector<float> sevenChannels(7 * 100, 0.25f);
    const SoundFile tooMany(48000, 7, sevenChannels);
    char textPath[] = "/tmp/zintel-host-text-XXXXXX";
    const int fd = mkstemp(textPath);
    ASSERT_LE(0, fd);
    const char text[] = "this is not a sound file\n";
    ASSERT_EQ(static_cast<ssize_t>(sizeof text - 1), write(fd, text, sizeof text - 1));
    close(fd);
    const std::string missing = std::string(textPath) + ".missing.wav";

    const struct {
        std::vector<std::string> arguments;
        const char* mentions;
    } cases[] = {
        {{missing}, ".missing.wav"},
        {{"--json", missing}, ".missing.wav"},
        {{"/tmp"}, "not a regular file"},
        {{textPath}, textPath},
        {{tooMany.path()}, "7 channels"},
        {{"--channels", "7"}, "7 channels"},
        {{"--channels", "0"}, "--channels"},
        {{"--block", "0"}, "--block"},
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
    // Each case runs the host on its own. Failures are non-fatal so every case runs, and the
    // joined arguments label a failing one.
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
    // The text file is removed here; the 7-channel file is removed by tooMany's destructor.
    unlink(textPath);
}

}
