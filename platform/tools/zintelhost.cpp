// The stand-in host: does with the meter plug-in what an Audio Unit host
// does. It loads the plug-in library, opens an instance through its entry
// function, sets the stream format and the parameters, initialises, renders
// an audio file (or a built-in test signal) in host-sized blocks through the
// render callback, and prints the published readings at an interval and at
// the end: as text (a level at the plug-in's floor as -inf), or as one JSON
// object of numbers, with the progress on standard error if that is a
// terminal.
//
// With --view it also shows the plug-in's Cocoa view in a window while it
// renders, lets the view's timers and the display refresh run after every
// block, as the audio's time passes, and writes the view's last presented
// frame as a PNG file.
//
// Bad input (options, files, formats, channel counts) ends the program with
// one error line on the standard error stream and a non-zero status: 2 for a
// usage error, 1 for everything else.
//
// Sections: options; sources of frames; the plug-in library and instance;
// the view; readings and their text and JSON forms; set-up, report and render
// loop; main.
#include "au/AUCocoaUIView.h"
#include "au/AudioUnit.h"
#include "au/AudioUnitUtilities.h"
#include "au/CAStreamBasicDescription.h"
#include "cf/CoreFoundation.h"
#include "display/CVDisplayLink.h"
#include "hwk/auconstants.h"
#include "objc/NSBundle.h"
#include "runloop/NSAutoreleasePool.h"
#include "runloop/NSRunLoop.h"
#include "view/NSView.h"
#include "view/NSWindow.h"
#include "viewpng/viewpng.h"
#include "zntl/zintelconstants.h"

#include <sndfile.h>

#if defined(__SSE2__)
#include <xmmintrin.h>
#endif
#include <dlfcn.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <chrono>
#include <cmath>
#include <cstdarg>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#ifndef ZINTEL_HOST_DEFAULT_PLUGIN
#define ZINTEL_HOST_DEFAULT_PLUGIN ""
#endif

namespace {

const char PROGRAM[] = "zintel-host";

// What the plug-in publishes (Audio Unit property hwk::AU_PROPERTY_BASE +
// index, global scope): one double in dB per reading, for channels 0 and 1
// only.
const unsigned PROPERTY_LOUDNESS[2] = {zntl::ZINTEL_PROPERTY_LOUDNESS_LEFT, zntl::ZINTEL_PROPERTY_LOUDNESS_RIGHT};
const unsigned PROPERTY_PEAK_CLIP[2] = {zntl::ZINTEL_PROPERTY_PEAK_CLIP_LEFT, zntl::ZINTEL_PROPERTY_PEAK_CLIP_RIGHT};
const unsigned PROPERTY_PEAK_HOLD[2] = {zntl::ZINTEL_PROPERTY_PEAK_HOLD_LEFT, zntl::ZINTEL_PROPERTY_PEAK_HOLD_RIGHT};
const unsigned PROPERTY_PEAK[2] = {zntl::ZINTEL_PROPERTY_PEAK_LEFT, zntl::ZINTEL_PROPERTY_PEAK_RIGHT};
const unsigned PUBLISHED_CHANNELS = 2;

// The most channels the plug-in meters.
const unsigned MAX_CHANNELS = zntl::ZINTEL_MAX_CHANNEL_COUNT;
const unsigned MAX_BLOCK = 65536;
const double MAX_DURATION = 24.0 * 3600.0;
// Generated rates the host accepts; the plug-in decides what it supports.
const double MIN_RATE = 1.0;
const double MAX_RATE = 10000000.0;

// The built-in signal: a 997 Hz sine, channel c at -20 - 6c dBFS.
const double SIGNAL_FREQUENCY = 997.0;
const double SIGNAL_LEVEL = -20.0;
const double SIGNAL_LEVEL_STEP = -6.0;

// Readings are printed every this many seconds of audio.
const double INTERVAL = 1.0;

// Program failures carry their one-line message up to main.
struct Failure {
    std::string message;
    int status;
};

[[noreturn]] void fail(int status, const char* format, ...) __attribute__((format(printf, 2, 3)));

void fail(int status, const char* format, ...)
{
    // Measured first, so that no message is cut: a long path must not take
    // the reason with it.
    va_list arguments;
    va_start(arguments, format);
    va_list again;
    va_copy(again, arguments);
    const int length = vsnprintf(nullptr, 0, format, arguments);
    va_end(arguments);
    std::string text(length > 0 ? static_cast<size_t>(length) : 0, '\0');
    if (length > 0) {
        vsnprintf(&text[0], text.size() + 1, format, again);
    }
    va_end(again);
    throw Failure{text, status};
}

const char USAGE[] =
    "usage: zintel-host [options] [FILE]\n"
    "Renders FILE (any format libsndfile reads), or without FILE a built-in\n"
    "997 Hz sine (channel n at -20 - 6n dBFS), through the Zintel Demo\n"
    "plug-in and prints its readings of channels 0 and 1 every second of\n"
    "audio and at the end.\n"
    "  --plugin PATH     the plug-in library (default: the build's)\n"
    "  --upsample N      peak meter upsampling factor, 1 to 4 (default 1)\n"
    "  --peak-hold       hold peaks until reset instead of 10 s\n"
    "  --block N         frames per render call, 1 to 65536 (default 512)\n"
    "  --rate HZ         built-in signal: sample rate (default 48000)\n"
    "  --channels N      built-in signal: channels, 1 to 6 (default 2)\n"
    "  --duration S      built-in signal: seconds (default 5)\n"
    "  --json            print one JSON object instead of text (progress on\n"
    "                    standard error when it is a terminal)\n"
    "  --view FILE.png   show the plug-in's view while rendering and write\n"
    "                    its last frame to FILE.png\n"
    "  --help            print this and exit\n";

struct Options {
    std::string plugin = ZINTEL_HOST_DEFAULT_PLUGIN;
    std::string file;
    unsigned upsample = 1;
    bool peakHold = false;
    unsigned block = 512;
    double rate = 48000.0;
    unsigned channels = 2;
    double duration = 5.0;
    bool json = false;
    std::string view;
    // Which generator-only options were given, to refuse them with a file.
    bool generatorOption = false;
};

// A whole number is digits only: strtoll would also take leading blanks
// and a sign.
bool isWholeNumber(const char* text)
{
    if (!*text) {
        return false;
    }
    for (const char* at = text; *at; ++at) {
        if (*at < '0' || *at > '9') {
            return false;
        }
    }
    return true;
}

unsigned parseUnsigned(const char* option, const char* text, unsigned low, unsigned high)
{
    errno = 0;
    char* end = nullptr;
    const long long value = strtoll(text, &end, 10);
    if (!isWholeNumber(text) || *end || errno || value < low || value > high) {
        fail(2, "%s: %s needs a whole number from %u to %u, not '%s'", PROGRAM, option, low, high, text);
    }
    return static_cast<unsigned>(value);
}

double parseDouble(const char* option, const char* text, double low, double high)
{
    errno = 0;
    char* end = nullptr;
    const double value = strtod(text, &end);
    // strtod skips leading blanks; a number given on the command line has none.
    if (!*text || isspace(static_cast<unsigned char>(*text)) || *end || errno || !std::isfinite(value) || value < low
        || value > high) {
        fail(2, "%s: %s needs a number from %g to %g, not '%s'", PROGRAM, option, low, high, text);
    }
    return value;
}

Options parseOptions(int argc, char** argv)
{
    Options options;
    bool endOfOptions = false;
    for (int i = 1; i < argc; ++i) {
        const std::string argument = argv[i];
        if (!endOfOptions && argument == "--") {
            endOfOptions = true;
            continue;
        }
        if (endOfOptions || argument.empty() || argument[0] != '-' || argument == "-") {
            if (!options.file.empty()) {
                fail(2, "%s: only one file can be given ('%s' and '%s')", PROGRAM, options.file.c_str(), argv[i]);
            }
            if (argument.empty()) {
                fail(2, "%s: the file name is empty", PROGRAM);
            }
            options.file = argument;
            continue;
        }
        // "--name=value" and "--name value" both work.
        std::string name = argument;
        const char* value = nullptr;
        const size_t equals = argument.find('=');
        if (equals != std::string::npos) {
            name = argument.substr(0, equals);
            value = argv[i] + equals + 1;
        }
        if (name == "--help") {
            fputs(USAGE, stdout);
            exit(0);
        }
        if (name == "--json" || name == "--peak-hold") {
            if (value) {
                fail(2, "%s: %s takes no value", PROGRAM, name.c_str());
            }
            (name == "--json" ? options.json : options.peakHold) = true;
            continue;
        }
        const bool known = name == "--plugin" || name == "--upsample" || name == "--block" || name == "--rate"
            || name == "--channels" || name == "--duration" || name == "--view";
        if (!known) {
            fail(2, "%s: unknown option '%s' (see --help)", PROGRAM, argv[i]);
        }
        if (!value) {
            if (i + 1 >= argc) {
                fail(2, "%s: %s needs a value", PROGRAM, name.c_str());
            }
            value = argv[++i];
        }
        if (name == "--plugin") {
            if (!*value) {
                fail(2, "%s: --plugin needs a path", PROGRAM);
            }
            options.plugin = value;
        } else if (name == "--view") {
            if (!*value) {
                fail(2, "%s: --view needs a file name", PROGRAM);
            }
            options.view = value;
        } else if (name == "--upsample") {
            options.upsample = parseUnsigned("--upsample", value, 1, 4);
        } else if (name == "--block") {
            options.block = parseUnsigned("--block", value, 1, MAX_BLOCK);
        } else if (name == "--rate") {
            options.rate = parseDouble("--rate", value, MIN_RATE, MAX_RATE);
            options.generatorOption = true;
        } else if (name == "--channels") {
            // More than the plug-in meters is bad input, not a usage error:
            // it gets the same message as a file with too many channels.
            char* end = nullptr;
            const long long asked = strtoll(value, &end, 10);
            if (isWholeNumber(value) && !*end && asked > static_cast<long long>(MAX_CHANNELS)) {
                fail(1, "%s: %s channels requested; the plug-in meters at most %u", PROGRAM, value, MAX_CHANNELS);
            }
            options.channels = parseUnsigned("--channels", value, 1, MAX_CHANNELS);
            options.generatorOption = true;
        } else {
            options.duration = parseDouble("--duration", value, 0.0, MAX_DURATION);
            options.generatorOption = true;
        }
    }
    if (!options.file.empty() && options.generatorOption) {
        fail(2, "%s: --rate, --channels and --duration are for the built-in signal, not for a file", PROGRAM);
    }
    if (options.plugin.empty()) {
        fail(2, "%s: no plug-in library known; give --plugin PATH", PROGRAM);
    }
    return options;
}

// Where the frames come from: one block at a time, one buffer per channel.
class Source {
public:
    virtual ~Source() = default;
    virtual double sampleRate() const = 0;
    virtual unsigned channelCount() const = 0;
    virtual uint64_t frameCount() const = 0;
    virtual std::string describe() const = 0;
    // Fills nFrames frames of each channel buffer; fewer at the end.
    virtual unsigned read(float* const* channels, unsigned nFrames) = 0;
};

class SineSource : public Source {
public:
    SineSource(double rate, unsigned channels, double duration)
        : m_rate(rate)
        , m_channels(channels)
        , m_frames(static_cast<uint64_t>(std::llround(duration * rate)))
        , m_position(0)
    {
    }

    double sampleRate() const override { return m_rate; }
    unsigned channelCount() const override { return m_channels; }
    uint64_t frameCount() const override { return m_frames; }
    std::string describe() const override
    {
        char text[160];
        snprintf(text, sizeof text, "built-in %g Hz sine, channel n at %g - %gn dBFS", SIGNAL_FREQUENCY, SIGNAL_LEVEL,
                 -SIGNAL_LEVEL_STEP);
        return text;
    }

    unsigned read(float* const* channels, unsigned nFrames) override
    {
        const uint64_t left = m_frames - m_position;
        const unsigned n = left < nFrames ? static_cast<unsigned>(left) : nFrames;
        for (unsigned c = 0; c < m_channels; ++c) {
            const double amplitude = std::pow(10.0, (SIGNAL_LEVEL + SIGNAL_LEVEL_STEP * c) / 20.0);
            for (unsigned j = 0; j < n; ++j) {
                // The phase is reduced to whole periods before the sine so
                // that long runs keep their precision.
                const double phase = std::fmod(static_cast<double>(m_position + j) * SIGNAL_FREQUENCY, m_rate) / m_rate;
                channels[c][j] = static_cast<float>(amplitude * std::sin(2.0 * M_PI * phase));
            }
        }
        m_position += n;
        return n;
    }

private:
    double m_rate;
    unsigned m_channels;
    uint64_t m_frames;
    uint64_t m_position;
};

class FileSource : public Source {
public:
    explicit FileSource(const std::string& path)
        : m_path(path)
        , m_file(nullptr)
    {
        struct stat status;
        if (0 != stat(path.c_str(), &status)) {
            fail(1, "%s: cannot read '%s': %s", PROGRAM, path.c_str(), strerror(errno));
        }
        if (!S_ISREG(status.st_mode)) {
            fail(1, "%s: cannot read '%s': not a regular file", PROGRAM, path.c_str());
        }
        memset(&m_info, 0, sizeof m_info);
        m_file = sf_open(path.c_str(), SFM_READ, &m_info);
        if (!m_file) {
            const int error = sf_error(nullptr);
            if (SF_ERR_UNRECOGNISED_FORMAT == error) {
                fail(1, "%s: '%s' is not an audio file in a format libsndfile reads", PROGRAM, path.c_str());
            }
            if (SF_ERR_UNSUPPORTED_ENCODING == error) {
                fail(1, "%s: '%s' uses an unsupported encoding", PROGRAM, path.c_str());
            }
            fail(1, "%s: cannot read '%s': %s", PROGRAM, path.c_str(), sf_strerror(nullptr));
        }
        if (m_info.channels < 1 || m_info.samplerate < 1 || m_info.frames < 0) {
            sf_close(m_file);
            fail(1, "%s: '%s' has an unusable header (%d channels, %d Hz)", PROGRAM, path.c_str(), m_info.channels,
                 m_info.samplerate);
        }
        if (static_cast<unsigned>(m_info.channels) > MAX_CHANNELS) {
            sf_close(m_file);
            fail(1, "%s: '%s' has %d channels; the plug-in meters at most %u", PROGRAM, path.c_str(), m_info.channels,
                 MAX_CHANNELS);
        }
    }
    FileSource(const FileSource&) = delete;
    FileSource& operator=(const FileSource&) = delete;
    ~FileSource() override { sf_close(m_file); }

    double sampleRate() const override { return m_info.samplerate; }
    unsigned channelCount() const override { return static_cast<unsigned>(m_info.channels); }
    uint64_t frameCount() const override { return static_cast<uint64_t>(m_info.frames); }
    std::string describe() const override { return m_path; }

    unsigned read(float* const* channels, unsigned nFrames) override
    {
        const unsigned nChannels = channelCount();
        m_interleaved.resize(static_cast<size_t>(nFrames) * nChannels);
        const sf_count_t got = sf_readf_float(m_file, m_interleaved.data(), nFrames);
        if (sf_error(m_file) != SF_ERR_NO_ERROR) {
            fail(1, "%s: cannot read '%s': %s", PROGRAM, m_path.c_str(), sf_strerror(m_file));
        }
        const unsigned n = got > 0 ? static_cast<unsigned>(got) : 0;
        // Straight into the staged channel buffers; stereo, the usual case,
        // in one pass.
        const float* from = m_interleaved.data();
        if (2 == nChannels) {
            float* left = channels[0];
            float* right = channels[1];
            unsigned j = 0;
#if defined(__SSE2__)
            for (; j + 4 <= n; j += 4) {
                const __m128 first = _mm_loadu_ps(from + 2 * j);      // l0 r0 l1 r1
                const __m128 second = _mm_loadu_ps(from + 2 * j + 4); // l2 r2 l3 r3
                _mm_storeu_ps(left + j, _mm_shuffle_ps(first, second, _MM_SHUFFLE(2, 0, 2, 0)));
                _mm_storeu_ps(right + j, _mm_shuffle_ps(first, second, _MM_SHUFFLE(3, 1, 3, 1)));
            }
#endif
            for (; j < n; ++j) {
                left[j] = from[2 * j];
                right[j] = from[2 * j + 1];
            }
            return n;
        }
        for (unsigned c = 0; c < nChannels; ++c) {
            float* to = channels[c];
            for (unsigned j = 0; j < n; ++j) {
                to[j] = from[static_cast<size_t>(j) * nChannels + c];
            }
        }
        return n;
    }

private:
    std::string m_path;
    SNDFILE* m_file;
    SF_INFO m_info;
    std::vector<float> m_interleaved;
};

// The plug-in library. It stays loaded until the process ends, as in most
// hosts: what the library made when it was loaded (its bundle registration)
// belongs to it, and unloading it would leave that behind unreachable.
class Library {
public:
    explicit Library(const std::string& path)
        : m_handle(dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL))
    {
        if (!m_handle) {
            const char* error = dlerror();
            fail(1, "%s: cannot load the plug-in: %s", PROGRAM, error ? error : path.c_str());
        }
    }
    Library(const Library&) = delete;
    Library& operator=(const Library&) = delete;

    ComponentRoutine entry() const
    {
        dlerror();
        void* symbol = dlsym(m_handle, zntl::ZINTEL_ENTRY_NAME);
        if (!symbol) {
            fail(1, "%s: the plug-in library has no entry function %s", PROGRAM, zntl::ZINTEL_ENTRY_NAME);
        }
        return reinterpret_cast<ComponentRoutine>(symbol);
    }

private:
    void* m_handle;
};

// One open instance, closed (and uninitialised) when done.
class Instance {
public:
    explicit Instance(ComponentRoutine entry)
        : m_unit(nullptr)
        , m_initialized(false)
    {
        const ComponentDescription description = {kAudioUnitType_Effect, zntl::ZINTEL_UNIQUE_ID,
                                                  zntl::ZINTEL_MANUFACTURER, 0, 0};
        check(OpenComponentWithEntry(entry, &description, &m_unit), "open the plug-in");
    }
    Instance(const Instance&) = delete;
    Instance& operator=(const Instance&) = delete;
    ~Instance()
    {
        if (m_initialized) {
            AudioUnitUninitialize(m_unit);
        }
        CloseComponent(m_unit);
    }

    AudioUnit unit() const { return m_unit; }

    OSStatus initialize()
    {
        const OSStatus status = AudioUnitInitialize(m_unit);
        m_initialized = noErr == status;
        return status;
    }

    static void check(OSStatus status, const char* what)
    {
        if (status != noErr) {
            fail(1, "%s: cannot %s (status %d)", PROGRAM, what, static_cast<int>(status));
        }
    }

private:
    AudioUnit m_unit;
    bool m_initialized;
};

// The plug-in's Cocoa view, as a host shows it: the class its Cocoa UI
// property names, from the bundle it names, made with alloc and init; the
// view it makes retained, then shown in a window of its frame. The main run
// loop runs on a clock that follows the audio, and the display refresh is
// stepped by hand, so that the view polls and presents as it would while the
// audio plays. Made after the instance is initialised; gone before it closes.
class View {
public:
    View(AudioUnit unit, double rate)
        : m_rate(rate)
    {
        RunLoopClock::setManual(true);
        DisplayLinkTesting::setStepped(true);
        NSObject* object = makeFactory(unit);
        m_factory.reset(object);
        AUCocoaUIBase* factory = dynamic_cast<AUCocoaUIBase*>(object);
        if (!factory) {
            fail(1, "%s: the plug-in's view factory is not a Cocoa view factory", PROGRAM);
        }
        NSView* view = nullptr;
        {
            // The view comes autoreleased: it is the host's once retained.
            NSAutoreleasePool* pool = new NSAutoreleasePool();
            view = factory->uiViewForAudioUnit(unit, NSSize{0.0, 0.0});
            if (view) {
                view->retain();
            }
            pool->drain();
        }
        if (!view) {
            fail(1, "%s: the plug-in made no view", PROGRAM);
        }
        m_view.reset(view);
        const NSRect frame = view->frame();
        const bool empty = frame.size.width <= 0.0 || frame.size.height <= 0.0;
        m_window.reset(new NSWindow(NSMakeRect(0.0, 0.0, empty ? EMPTY_WIDTH : frame.size.width,
                                               empty ? EMPTY_HEIGHT : frame.size.height)));
        m_window->setContentView(view);
        m_window->orderFront();
    }

    View(const View&) = delete;
    View& operator=(const View&) = delete;

    // What follows an audio block of nFrames: the block's time on the main
    // run loop, then one display refresh.
    void advance(unsigned nFrames)
    {
        NSRunLoop::mainRunLoop()->runFor(static_cast<double>(nFrames) / m_rate);
        DisplayLinkTesting::step(1);
    }

    void writePng(const std::string& path) const
    {
        ViewImage image;
        m_view->copyPresentedImage(&image);
        std::string error;
        if (!write_view_png(image, path.c_str(), &error)) {
            fail(1, "%s: cannot write the view's image '%s': %s", PROGRAM, path.c_str(), error.c_str());
        }
    }

    // Window, view and factory go, and then what the view's panel left to the
    // run loop (a repaint waiting for its turn).
    ~View()
    {
        m_window.reset();
        m_view.reset();
        m_factory.reset();
        NSRunLoop::mainRunLoop()->runFor(RELEASE_TIME);
    }

private:
    struct Release {
        void operator()(NSObject* object) const { object->release(); }
    };

    static NSObject* makeFactory(AudioUnit unit)
    {
        AudioUnitCocoaViewInfo info;
        UInt32 size = sizeof info;
        const OSStatus status =
            AudioUnitGetProperty(unit, kAudioUnitProperty_CocoaUI, kAudioUnitScope_Global, 0, &info, &size);
        if (status != noErr || size != sizeof info) {
            fail(1, "%s: the plug-in has no Cocoa view (status %d)", PROGRAM, static_cast<int>(status));
        }
        const std::string bundlePath = takeText(CFURLCopyFileSystemPath(info.mCocoaAUViewBundleLocation,
                                                                        kCFURLPOSIXPathStyle));
        CFRelease(info.mCocoaAUViewBundleLocation);
        const std::string className = takeText(info.mCocoaAUViewClass[0]);
        NSBundle* bundle = NSBundle::bundleWithPath(bundlePath.c_str());
        if (!bundle || !bundle->load()) {
            fail(1, "%s: cannot load the plug-in's view bundle '%s'", PROGRAM, bundlePath.c_str());
        }
        Class cls = bundle->classNamed(className.c_str());
        if (!cls) {
            fail(1, "%s: the view bundle '%s' has no class '%s'", PROGRAM, bundlePath.c_str(), className.c_str());
        }
        NSObject* object = cls->alloc();
        object = object ? object->init() : nullptr;
        if (!object) {
            fail(1, "%s: the view factory '%s' cannot be made", PROGRAM, className.c_str());
        }
        return object;
    }

    // The string's text, the string released.
    static std::string takeText(CFStringRef string)
    {
        if (!string) {
            return std::string();
        }
        std::vector<char> text(static_cast<size_t>(CFStringGetLength(string)) * 4 + 1);
        const bool converted = CFStringGetCString(string, text.data(), static_cast<CFIndex>(text.size()),
                                                  kCFStringEncodingUTF8);
        CFRelease(string);
        return converted ? std::string(text.data()) : std::string();
    }

    // A window for a view that has not sized itself.
    static constexpr double EMPTY_WIDTH = 725.0;
    static constexpr double EMPTY_HEIGHT = 300.0;
    // Long enough for the repaint manager's next update.
    static constexpr double RELEASE_TIME = 0.05;

    const double m_rate;
    std::unique_ptr<NSObject, Release> m_factory;
    std::unique_ptr<NSView, Release> m_view;
    std::unique_ptr<NSWindow, Release> m_window;
};

// What the render callback hands the plug-in: the block the host staged.
struct Staged {
    std::vector<std::vector<float>> channels;
    unsigned nFrames = 0;
    bool silent = false;
};

// Hands the plug-in the staged buffers themselves, as a callback may: the
// frames are not copied again.
OSStatus pullInput(void* refCon, AudioUnitRenderActionFlags* flags, const AudioTimeStamp*, UInt32 bus,
                   UInt32 nFrames, AudioBufferList* data)
{
    Staged& staged = *static_cast<Staged*>(refCon);
    if (!flags || !data || bus != 0 || nFrames != staged.nFrames || data->mNumberBuffers != staged.channels.size()) {
        return paramErr;
    }
    const UInt32 bytes = nFrames * sizeof(float);
    for (UInt32 c = 0; c < data->mNumberBuffers; ++c) {
        AudioBuffer& buffer = data->mBuffers[c];
        buffer.mNumberChannels = 1;
        buffer.mData = staged.channels[c].data();
        buffer.mDataByteSize = bytes;
    }
    if (staged.silent) {
        *flags |= kAudioUnitRenderAction_OutputIsSilent;
    }
    return noErr;
}

struct ChannelReading {
    double peak;
    double hold;
    double clip;
    double loudness;
};

struct Reading {
    double time;
    std::vector<ChannelReading> channels;
};

double readProperty(AudioUnit unit, unsigned index)
{
    double value = 0.0;
    UInt32 size = sizeof value;
    Instance::check(AudioUnitGetProperty(unit, hwk::AU_PROPERTY_BASE + index, kAudioUnitScope_Global, 0, &value, &size),
                    "read a reading of the plug-in");
    if (size != sizeof value) {
        fail(1, "%s: the plug-in published a reading of %u bytes, not %zu", PROGRAM, static_cast<unsigned>(size),
             sizeof value);
    }
    return value;
}

Reading readReadings(AudioUnit unit, unsigned nChannels, double time)
{
    Reading reading;
    reading.time = time;
    const unsigned published = nChannels < PUBLISHED_CHANNELS ? nChannels : PUBLISHED_CHANNELS;
    for (unsigned c = 0; c < published; ++c) {
        reading.channels.push_back({readProperty(unit, PROPERTY_PEAK[c]), readProperty(unit, PROPERTY_PEAK_HOLD[c]),
                                    readProperty(unit, PROPERTY_PEAK_CLIP[c]),
                                    readProperty(unit, PROPERTY_LOUDNESS[c])});
    }
    return reading;
}

// The plug-in publishes a level of nothing as its floor, 20 log10 of the
// smallest normal double; a person reads that as minus infinity. (Nothing
// real lies near it: a millionth of a dB allows for another rounding of the
// same logarithm.)
const double FLOOR_DB = 20.0 * std::log10(std::numeric_limits<double>::min());

std::string textDb(double value)
{
    char text[32];
    if (value <= FLOOR_DB + 1e-6) {
        snprintf(text, sizeof text, "%10s", "-inf");
    } else {
        snprintf(text, sizeof text, "%10.2f", value);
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
        printf("%9s %3zu %s %s %s %s\n", time, c, textDb(r.peak).c_str(), textDb(r.hold).c_str(),
               textDb(r.clip).c_str(), textDb(r.loudness).c_str());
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

std::unique_ptr<Source> openSource(const Options& options)
{
    if (options.file.empty()) {
        return std::unique_ptr<Source>(new SineSource(options.rate, options.channels, options.duration));
    }
    return std::unique_ptr<Source>(new FileSource(options.file));
}

// What a host does before playing: stream format on both buses, block size,
// input connection and parameters, then initialisation.
void setUp(Instance& instance, const Source& source, const Options& options, Staged& staged)
{
    const AudioUnit unit = instance.unit();
    const unsigned nChannels = source.channelCount();
    const double rate = source.sampleRate();
    const CAStreamBasicDescription format(rate, nChannels);
    for (AudioUnitScope scope : {kAudioUnitScope_Input, kAudioUnitScope_Output}) {
        const OSStatus status = AudioUnitSetProperty(unit, kAudioUnitProperty_StreamFormat, scope, 0, &format,
                                                     sizeof(AudioStreamBasicDescription));
        if (status != noErr) {
            fail(1, "%s: the plug-in refuses %u channels at %g Hz (status %d)", PROGRAM, nChannels, rate,
                 static_cast<int>(status));
        }
    }
    const UInt32 maxFrames = options.block;
    Instance::check(AudioUnitSetProperty(unit, kAudioUnitProperty_MaximumFramesPerSlice, kAudioUnitScope_Global, 0,
                                         &maxFrames, sizeof maxFrames),
                    "set the block size");
    staged.channels.assign(nChannels, std::vector<float>(options.block));
    const AURenderCallbackStruct callback = {pullInput, &staged};
    Instance::check(AudioUnitSetProperty(unit, kAudioUnitProperty_SetRenderCallback, kAudioUnitScope_Input, 0,
                                         &callback, sizeof callback),
                    "connect the input");
    // Through the parameter listeners, as a host's own controls do, so that
    // an open view hears of the change.
    const AudioUnitParameter upsample = {unit, zntl::ZINTEL_PARAMETER_UPSAMPLE_RATE, kAudioUnitScope_Global, 0};
    Instance::check(AUParameterSet(0, 0, &upsample, static_cast<AudioUnitParameterValue>(options.upsample - 1), 0),
                    "set the upsample rate");
    const AudioUnitParameter peakHold = {unit, zntl::ZINTEL_PARAMETER_PEAK_HOLD, kAudioUnitScope_Global, 0};
    Instance::check(AUParameterSet(0, 0, &peakHold, options.peakHold ? 1.0f : 0.0f, 0), "set the peak hold");
    const OSStatus status = instance.initialize();
    if (status != noErr) {
        fail(1, "%s: the plug-in cannot initialise for %u channels at %g Hz (status %d)", PROGRAM, nChannels, rate,
             static_cast<int>(status));
    }
}

// With --json nothing reaches standard output before the end, so on a
// terminal the standard error stream shows how far the render is, on one
// line that is rewritten in place (at most ten times a second) and cleared
// when the render ends or fails.
class Progress {
public:
    Progress(bool wanted, double rate, uint64_t frames)
        : m_shown(wanted && isatty(STDERR_FILENO))
        , m_rate(rate)
        , m_frames(frames)
    {
    }
    Progress(const Progress&) = delete;
    Progress& operator=(const Progress&) = delete;
    ~Progress() { clear(); }

    void update(uint64_t position)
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

    void clear()
    {
        if (m_written) {
            fputs("\r\033[K", stderr);
            fflush(stderr);
            m_written = false;
        }
    }

private:
    const bool m_shown;
    const double m_rate;
    const uint64_t m_frames;
    bool m_written = false;
    std::chrono::steady_clock::time_point m_last;
};

// What the host prints: in text a header, the readings at every interval as
// they come and at the end; in JSON one object, written at the end, with the
// progress on a terminal meanwhile.
class Report {
public:
    Report(const Options& options, const Source& source, SInt32 version)
        : m_options(options)
        , m_source(source)
        , m_version(version)
        , m_progress(options.json, source.sampleRate(), source.frameCount())
    {
    }

    void begin()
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

    void interval(const Reading& reading, uint64_t position)
    {
        if (m_options.json) {
            m_readings.push_back(reading);
            m_progress.update(position);
        } else {
            printTextReading(reading, nullptr);
            fflush(stdout);
        }
    }

    // Writes what is left and checks that the output got all of it.
    void end(const Reading& final, uint64_t frames)
    {
        m_progress.clear();
        if (m_options.json) {
            writeJson(final, frames);
        } else {
            printTextReading(final, "end");
        }
        if (fflush(stdout) != 0 || ferror(stdout)) {
            fail(1, "%s: cannot write the output: %s", PROGRAM, strerror(errno));
        }
    }

private:
    void writeJson(const Reading& final, uint64_t frames) const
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
        out += ", \"readings\": [";
        for (size_t i = 0; i < m_readings.size(); ++i) {
            out += (i ? ", " : "") + jsonReading(m_readings[i]);
        }
        out += "], \"final\": " + jsonReading(final) + "}\n";
        fputs(out.c_str(), stdout);
    }

    const Options& m_options;
    const Source& m_source;
    const SInt32 m_version;
    std::vector<Reading> m_readings;
    Progress m_progress;
};

// True when every staged frame is 0: a real host marks such a block silent.
bool isDigitalSilence(const Staged& staged, unsigned nFrames)
{
    for (const std::vector<float>& channel : staged.channels) {
        for (unsigned j = 0; j < nFrames; ++j) {
            if (channel[j] != 0.0f) {
                return false;
            }
        }
    }
    return true;
}

// Renders the whole source in host blocks, handing the report a reading
// every INTERVAL seconds of audio and letting the view (if any) follow each
// block; returns the frames rendered.
uint64_t renderAll(AudioUnit unit, Source& source, const Options& options, Staged& staged, Report& report,
                   View* view)
{
    const unsigned nChannels = source.channelCount();
    const double rate = source.sampleRate();
    std::vector<std::vector<float>> outputStorage(nChannels, std::vector<float>(options.block));
    std::vector<unsigned char> listStorage(AudioBufferListSize(nChannels));
    AudioBufferList* list = reinterpret_cast<AudioBufferList*>(listStorage.data());
    std::vector<float*> stagedPointers(nChannels);
    for (unsigned c = 0; c < nChannels; ++c) {
        stagedPointers[c] = staged.channels[c].data();
    }

    uint64_t position = 0;
    uint64_t nextReading = static_cast<uint64_t>(std::llround(INTERVAL * rate));
    if (nextReading < 1) {
        nextReading = 1;
    }
    const uint64_t interval = nextReading;
    for (;;) {
        const unsigned n = source.read(stagedPointers.data(), options.block);
        if (0 == n) {
            break;
        }
        staged.nFrames = n;
        staged.silent = isDigitalSilence(staged, n);
        list->mNumberBuffers = nChannels;
        for (unsigned c = 0; c < nChannels; ++c) {
            list->mBuffers[c].mNumberChannels = 1;
            list->mBuffers[c].mDataByteSize = n * sizeof(float);
            list->mBuffers[c].mData = outputStorage[c].data();
        }
        AudioUnitRenderActionFlags flags = 0;
        AudioTimeStamp timeStamp;
        memset(&timeStamp, 0, sizeof timeStamp);
        timeStamp.mSampleTime = static_cast<Float64>(position);
        const OSStatus status = AudioUnitRender(unit, &flags, &timeStamp, 0, n, list);
        if (status != noErr) {
            fail(1, "%s: the plug-in failed to render at frame %llu (status %d)", PROGRAM,
                 static_cast<unsigned long long>(position), static_cast<int>(status));
        }
        position += n;
        if (view) {
            view->advance(n);
        }
        if (position >= nextReading) {
            report.interval(readReadings(unit, nChannels, static_cast<double>(position) / rate), position);
            while (nextReading <= position) {
                nextReading += interval;
            }
        }
    }
    return position;
}

int run(const Options& options)
{
    const std::unique_ptr<Source> source = openSource(options);
    Library library(options.plugin);
    Instance instance(library.entry());
    const SInt32 version = GetComponentVersion(instance.unit());
    Staged staged;
    setUp(instance, *source, options, staged);

    std::unique_ptr<View> view;
    if (!options.view.empty()) {
        view.reset(new View(instance.unit(), source->sampleRate()));
    }
    Report report(options, *source, version);
    report.begin();
    const uint64_t frames = renderAll(instance.unit(), *source, options, staged, report, view.get());
    const double time = static_cast<double>(frames) / source->sampleRate();
    report.end(readReadings(instance.unit(), source->channelCount(), time), frames);
    if (view) {
        view->writePng(options.view);
        view.reset();
    }
    return 0;
}

}

// The plug-in's view embeds an interpreter that is never finalised, as in
// any host: what it holds at exit is not a leak (sanitizer builds only).
extern "C" const char* __lsan_default_suppressions()
{
    return "leak:libpython3.11.so\n"
           "leak:SWIG_Python_addvarlink\n";
}

int main(int argc, char** argv)
{
    try {
        return run(parseOptions(argc, argv));
    } catch (const Failure& failure) {
        fflush(stdout);
        fprintf(stderr, "%s\n", failure.message.c_str());
        return failure.status;
    } catch (const std::exception& exception) {
        fprintf(stderr, "%s: %s\n", PROGRAM, exception.what());
        return 1;
    }
}
