#ifndef TESTS_HOST_HOSTRUN_H
#define TESTS_HOST_HOSTRUN_H

// The stand-in host run as a program by the tests: its exit status and what
// it wrote, its JSON report, and the sound files they give it.

#include "support/scratchdir.h"

#include <nlohmann/json.hpp>
#include <sndfile.h>

#include <string>
#include <utility>
#include <vector>

namespace hosttest {

using Json = nlohmann::json;

// The built host program.
extern const char HOST[];

struct Result {
    int status = -1;
    std::string out;
    std::string err;
    // Killed for taking longer than the run's limit.
    bool killed = false;
    // Wall-clock seconds from the start to the end of the run.
    double seconds = 0.0;
};

// What a run may do: the seconds after which the host is killed (0: no
// limit), so that a host that hangs cannot hang the test; the bytes any file
// it writes may grow to (0: no limit), past which its writes fail.
struct Limits {
    double killAfter = 0.0;
    long fileSize = 0;
    // Run without the power to override file and folder permissions, which
    // root has, so that a folder's mode binds the host whoever runs the
    // tests. A run that cannot give up that power ends with
    // CANNOT_OBEY_PERMISSIONS.
    bool obeyPermissions = false;
    // With a file size limit: a write past it raises SIGXFSZ, whose default
    // action ends the host, as in a shell after "ulimit -f", instead of
    // failing with EFBIG.
    bool fileSizeSignal = false;
    // Start the host with SIGINT and SIGTERM ignored, as a shell's
    // "trap '' INT TERM" leaves them for the programs it starts.
    bool ignoreIntAndTerm = false;
};

// Variables set for a run of the host, name and value.
using Environment = std::vector<std::pair<std::string, std::string>>;

const int CANNOT_OBEY_PERMISSIONS = 125;

// Runs the host with these arguments; its standard streams go to files
// that are read back once it has ended.
Result runHost(const std::vector<std::string>& arguments, const Limits& limits = Limits());
Result runHost(const std::vector<std::string>& arguments, const Limits& limits, const Environment& environment);

// The environment of a run in which the host sends itself `signal` in its
// first call to `call`, before the call does its work: "fsync", as a kill
// from outside would arrive in the middle of writing a file, or "rename", as
// one would arrive while the file replaces its target. A test module
// preloaded into the host does it.
Environment signalInCall(const std::string& call, int signal);

// Runs it with --json and these arguments, expects success and gives the
// report.
Json runJson(std::vector<std::string> arguments);

// One reading of one channel in the final report.
double finalReading(const Json& json, size_t channel, const char* name);

// True for a failure that printed nothing but one line of its own.
bool isOneErrorLine(const Result& result);

// A copy of the built plug-in, Copy.component/Contents/MacOS/ZintelDemo in
// the folder, in a bundle whose Info.plist names `executable` as the bundle's
// executable: the copy's path.
std::string copyPluginInBundle(const qorvtest::ScratchDir& dir, const std::string& executable);

// A copy of the plug-in in its bundle, as copyPluginInBundle makes it, with a
// data folder of its own beside it: the built interpreter archive, and these
// files (name in the folder, then bytes), the description "zintel.xml" among
// them. The copy's path, for --plugin.
std::string stagePluginWithData(const qorvtest::ScratchDir& dir,
                                const std::vector<std::pair<std::string, std::string>>& files);

// A sound file the test writes: 32-bit float WAV, frames interleaved.
class SoundFile {
public:
    SoundFile(int rate, int channels, const std::vector<float>& frames, int format = SF_FORMAT_WAV | SF_FORMAT_FLOAT);
    const std::string& path() const { return m_path; }

private:
    const qorvtest::ScratchDir m_dir;
    const std::string m_path;
};

}

#endif
