/*
 * Turns the command line into Options and fails with status 2 on a usage error. Arguments are read
 * left to right: "--" ends the options, a bare name or "-" is the one file, and an option's value
 * follows "=" or comes in the next argument. Numbers must be plain digits, or a whole decimal
 * number, within a range before they are kept. The checks that span options run after the loop:
 * generator options given with a file, and no plug-in path.
 */
#include "options.h"

#include "failure.h"

#include <cctype>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>

#ifndef ZINTEL_HOST_DEFAULT_PLUGIN
// An empty default makes --plugin required, by the check after the loop.
#define ZINTEL_HOST_DEFAULT_PLUGIN ""
#endif

namespace host {

namespace {

const unsigned MAX_BLOCK = 65536;
// One day in seconds: 86400.
const double MAX_DURATION = 24.0 * 3600.0;
// Generated rates the host accepts; the plug-in decides what it supports.
const double MIN_RATE = 1.0;
const double MAX_RATE = 10000000.0;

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

// A whole number is digits only: strtoll would also take leading blanks
// and a sign.
bool isWholeNumber(const char* text)
{
    // Without this check, an empty text would pass as a number with no digits.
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

bool endsWithPng(const std::string& name)
{
    const char suffix[] = ".png";
    const size_t n = sizeof suffix - 1;
    if (name.size() < n) {
        return false;
    }
    for (size_t i = 0; i < n; ++i) {
        // The check ignores case, so ".PNG" passes. The cast to unsigned char keeps tolower
        // defined for bytes above 127.
        if (tolower(static_cast<unsigned char>(name[name.size() - n + i])) != suffix[i]) {
            return false;
        }
    }
    return true;
}

unsigned parseUnsigned(const char* option, const char* text, unsigned low, unsigned high)
{
    // strtoll sets errno only on overflow, so errno is cleared first. A value beyond long long
    // sets ERANGE and fails.
    errno = 0;
    char* end = nullptr;
    const long long value = strtoll(text, &end, 10);
    // For example, "--block 0" fails as below 1, and "+5" fails the digit check though strtoll
    // would take it. low and high are compared as long long.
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
        // Empty text, trailing characters, overflow, infinity and NaN all fail, so "--rate nan" is
        // refused. "--duration 0" passes because its low bound is 0.0.
        fail(2, "%s: %s needs a number from %g to %g, not '%s'", PROGRAM, option, low, high, text);
    }
    return value;
}

}

Options parseOptions(int argc, char** argv)
{
    Options options;
    options.plugin = ZINTEL_HOST_DEFAULT_PLUGIN;
    bool endOfOptions = false;
    // The loop starts at 1 to skip the program's name. i also steps past an option's separate
    // value.
    for (int i = 1; i < argc; ++i) {
        const std::string argument = argv[i];
        // Only the first "--" ends the options; a later one is taken as a file name.
        if (!endOfOptions && argument == "--") {
            endOfOptions = true;
            continue;
        }
        // "-" alone is a file name. After "--", even an argument that starts with "-" is a file.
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
            // value points into argv, not into the local copy, so it stays valid after this pass.
            // "--view=" gives an empty value, not a missing one.
            value = argv[i] + equals + 1;
        }
        // --help wins even with "=value", and it exits before any later argument is read.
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
        // Without "=", the next argument is the value even if it starts with "-". So "--block
        // --json" fails as a bad number.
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
            // A name without .png is most likely the sound file, the image's
            // name forgotten: it would be replaced by the image.
            if (!endsWithPng(value)) {
                fail(2, "%s: --view needs a file name ending in .png, not '%s'", PROGRAM, value);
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
            // Zero or junk falls through to parseUnsigned's usage error. A count too big for long
            // long still reads as above the limit and gets status 1.
            if (isWholeNumber(value) && !*end && asked > static_cast<long long>(MAX_CHANNELS)) {
                fail(1, "%s: %s channels requested; the plug-in meters at most %u", PROGRAM, value, MAX_CHANNELS);
            }
            options.channels = parseUnsigned("--channels", value, 1, MAX_CHANNELS);
            options.generatorOption = true;
        } else {
            // --duration is the only known option left at this point.
            options.duration = parseDouble("--duration", value, 0.0, MAX_DURATION);
            options.generatorOption = true;
        }
    }
    // This runs after the loop, so the order of the file and the generator options does not
    // matter.
    if (!options.file.empty() && options.generatorOption) {
        fail(2, "%s: --rate, --channels and --duration are for the built-in signal, not for a file", PROGRAM);
    }
    if (options.plugin.empty()) {
        fail(2, "%s: no plug-in library known; give --plugin PATH", PROGRAM);
    }
    return options;
}

}
