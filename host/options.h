#ifndef HOST_OPTIONS_H
#define HOST_OPTIONS_H

// The host's command line: what to render, through which plug-in, how, and
// what to print and write.

#include "zntl/zintelconstants.h"

#include <string>

namespace host {

// The most channels the plug-in meters.
const unsigned MAX_CHANNELS = zntl::ZINTEL_MAX_CHANNEL_COUNT;

struct Options {
    std::string plugin;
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

// The options of the command line; --help prints the usage and exits. A
// usage error is a Failure of status 2; asking for more channels than the
// plug-in meters, one of status 1.
Options parseOptions(int argc, char** argv);

}

#endif
