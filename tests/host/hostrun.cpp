/*
 * Runs the built host program as a child process under optional limits and returns its exit
 * status, captured output and wall-clock time, with helpers built on such runs. runHost forks and
 * sends the child's standard streams to files in a scratch folder. The child applies the
 * file-size, signal and capability settings and then execs. The parent blocks or polls in waitpid
 * and reads both files back only after the child has ended. runJson and isOneErrorLine interpret a
 * Result, signalInCall builds an Environment for the second runHost, and the staging helpers and
 * SoundFile write inputs into a ScratchDir for the host.
 */
#include "hostrun.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <linux/capability.h>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <thread>

namespace hosttest {

const char HOST[] = QORV_HOST;

Result runHost(const std::vector<std::string>& arguments, const Limits& limits)
{
    return runHost(arguments, limits, Environment());
}

Result runHost(const std::vector<std::string>& arguments, const Limits& limits, const Environment& environment)
{
    const qorvtest::ScratchDir dir;
    const std::string outPath = dir.path("out");
    const std::string errPath = dir.path("err");
    const int out = open(outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    const int err = open(errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    Result result;
    // Both descriptors are closed even when only one open failed; close(-1) only fails with EBADF.
    // The Result keeps status -1.
    if (out < 0 || err < 0) {
        ADD_FAILURE() << "cannot make the files for the host's output";
        close(out);
        close(err);
        return result;
    }
    // argv[0] is the host's own path. The other pointers refer to the strings in `arguments`,
    // which outlive the exec.
    std::vector<char*> argv;
    argv.push_back(const_cast<char*>(HOST));
    for (const std::string& argument : arguments) {
        argv.push_back(const_cast<char*>(argument.c_str()));
    }
    argv.push_back(nullptr);
    // The host's environment, made before the fork: the child only execs.
    std::vector<std::string> variables;
    // An inherited variable is dropped when a given name followed by '=' starts it, so giving HOME
    // drops HOME=... but keeps HOMEPATH=.... Given pairs are appended after, so a given value
    // replaces an inherited one.
    for (char** variable = environ; *variable; ++variable) {
        const std::string text = *variable;
        bool replaced = false;
        for (const auto& given : environment) {
            replaced = replaced || text.rfind(given.first + "=", 0) == 0;
        }
        if (!replaced) {
            variables.push_back(text);
        }
    }
    for (const auto& given : environment) {
        variables.push_back(given.first + "=" + given.second);
    }
    // envp points into `variables`, so that vector must not change size after this.
    std::vector<char*> envp;
    for (std::string& variable : variables) {
        envp.push_back(&variable[0]);
    }
    envp.push_back(nullptr);
    // The clock starts before the fork, so `seconds` and the kill limit both include the host's
    // start-up.
    const auto start = std::chrono::steady_clock::now();
    const pid_t pid = fork();
    if (0 == pid) {
        // Only the child runs this block. The descriptors are not close-on-exec, so the host
        // inherits them as stdout and stderr.
        dup2(out, STDOUT_FILENO);
        dup2(err, STDERR_FILENO);
        if (limits.fileSize > 0) {
            // A write past the limit then fails with EFBIG instead of
            // ending the process, unless the signal is asked for.
            signal(SIGXFSZ, limits.fileSizeSignal ? SIG_DFL : SIG_IGN);
            // Soft and hard limits are equal, so the host cannot raise its own limit back.
            const rlimit size = {static_cast<rlim_t>(limits.fileSize), static_cast<rlim_t>(limits.fileSize)};
            setrlimit(RLIMIT_FSIZE, &size);
        }
        if (limits.ignoreIntAndTerm) {
            signal(SIGINT, SIG_IGN);
            signal(SIGTERM, SIG_IGN);
        }
        if (limits.obeyPermissions) {
            // What leaves the bounding set is gone after exec, root or not.
            for (const int capability : {CAP_DAC_OVERRIDE, CAP_DAC_READ_SEARCH}) {
                // Dropping from the bounding set needs CAP_SETPCAP. The distinct exit code lets a
                // test tell this failure apart from a failing host.
                if (0 != prctl(PR_CAPBSET_DROP, capability, 0, 0, 0)) {
                    _exit(CANNOT_OBEY_PERMISSIONS);
                }
            }
        }
        execve(HOST, argv.data(), envp.data());
        // Reached only if execve failed. 127 is the shell's code for a command that could not run.
        // _exit skips the exit handlers copied from the test process.
        _exit(127);
    }
    int status = 0;
    pid_t ended = -1;
    if (pid > 0) {
        for (;;) {
            // With a kill limit, waitpid returns 0 while the child runs, and the loop polls every
            // 5 ms. Without one, waitpid blocks until the child ends. A return of -1 also ends the
            // loop.
            ended = waitpid(pid, &status, limits.killAfter > 0.0 ? WNOHANG : 0);
            if (0 != ended) {
                break;
            }
            const std::chrono::duration<double> taken = std::chrono::steady_clock::now() - start;
            // For example, with killAfter 60 the first poll past 60 s sends SIGKILL, which cannot
            // be ignored. It then reaps the child, whose status becomes 128+9=137.
            if (taken.count() > limits.killAfter) {
                kill(pid, SIGKILL);
                result.killed = true;
                ended = waitpid(pid, &status, 0);
                break;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
    }
    result.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    if (ended == pid) {
        // A signal death is reported as a shell reports it: SIGTERM (15) gives 143.
        result.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    } else {
        // Reached when fork or waitpid failed; status stays -1.
        ADD_FAILURE() << "cannot run " << HOST;
    }
    close(out);
    close(err);
    result.out = qorvtest::ScratchDir::read(outPath);
    result.err = qorvtest::ScratchDir::read(errPath);
    return result;
}

Environment signalInCall(const std::string& call, int signal)
{
    // A sanitizer's runtime insists on being loaded first, before any
    // preloaded module: told not to check, it works after this one.
    const char* given = getenv("ASAN_OPTIONS");
    // Options already set are kept and joined to the new one with ':'. An unset or empty variable
    // gives the new option alone.
    const std::string sanitizerOptions = given && *given ? std::string(given) + ":" : std::string();
    return {{"LD_PRELOAD", QORV_SIGNAL_IN_CALL},
            {"QORV_SIGNAL_CALL", call},
            {"QORV_SIGNAL", std::to_string(signal)},
            {"ASAN_OPTIONS", sanitizerOptions + "verify_asan_link_order=0"}};
}

Json runJson(std::vector<std::string> arguments)
{
    arguments.insert(arguments.begin(), "--json");
    const Result result = runHost(arguments);
    EXPECT_EQ(0, result.status) << result.err;
    // Parsing does not throw: bad JSON gives a discarded value, which the check reports together
    // with the raw output.
    const Json json = Json::parse(result.out, nullptr, false);
    EXPECT_FALSE(json.is_discarded()) << result.out;
    EXPECT_TRUE(json.is_object()) << result.out;
    return json;
}

double finalReading(const Json& json, size_t channel, const char* name)
{
    // Each at() throws on a missing key or an index out of range, so a malformed report fails the
    // test.
    return json.at("final").at("channels").at(channel).at(name).get<double>();
}

bool isOneErrorLine(const Result& result)
{
    // The first newline must be the final character. "zintel-host: bad\n" passes, while
    // "zintel-host: bad\nmore\n" and output without a trailing newline fail.
    return result.status != 0 && result.out.empty() && !result.err.empty() && result.err.back() == '\n'
        && result.err.find('\n') == result.err.size() - 1 && result.err.rfind("zintel-host: ", 0) == 0;
}

std::string copyPluginInBundle(const qorvtest::ScratchDir& dir, const std::string& executable)
{
    const std::string bundle = dir.path("Copy.component");
    // Parents are made before children; any mkdir failure is reported against its folder.
    for (const std::string& folder : {bundle, bundle + "/Contents", bundle + "/Contents/MacOS"}) {
        EXPECT_EQ(0, mkdir(folder.c_str(), 0700)) << folder;
    }
    dir.write("Copy.component/Contents/Info.plist",
              "<?xml version=\"1.0\"?>\n<plist version=\"1.0\"><dict><key>CFBundleExecutable</key><string>"
                  + executable + "</string></dict></plist>\n");
    // The binary is always written as ZintelDemo, whatever `executable` names, so Info.plist can
    // point at a file that does not exist.
    return dir.write("Copy.component/Contents/MacOS/ZintelDemo", qorvtest::ScratchDir::read(QORV_PLUGIN_PATH));
}

std::string stagePluginWithData(const qorvtest::ScratchDir& dir,
                                const std::vector<std::pair<std::string, std::string>>& files)
{
    const std::string library = copyPluginInBundle(dir, "ZintelDemo");
    const std::string data = "Quorvane Zintel Demo Data/";
    // The data folder sits beside the bundle in the same scratch folder, not inside it.
    EXPECT_EQ(0, mkdir(dir.path(data).c_str(), 0700));
    dir.write(data + "python27.zip", qorvtest::ScratchDir::read(QORV_DATA_DIR "/python27.zip"));
    for (const auto& file : files) {
        dir.write(data + file.first, file.second);
    }
    return library;
}

SoundFile::SoundFile(int rate, int channels, const std::vector<float>& frames, int format)
    : m_path(m_dir.path("sound"))
{
    SF_INFO info;
    memset(&info, 0, sizeof info);
    info.samplerate = rate;
    info.channels = channels;
    info.format = format;
    SNDFILE* file = sf_open(m_path.c_str(), SFM_WRITE, &info);
    EXPECT_NE(nullptr, file) << sf_strerror(nullptr);
    if (file) {
        // frames holds interleaved samples, so integer division gives the frame count. Six floats
        // in two channels write three frames, and a trailing partial frame is not written.
        EXPECT_EQ(static_cast<sf_count_t>(frames.size() / channels),
                  sf_writef_float(file, frames.data(), static_cast<sf_count_t>(frames.size() / channels)));
        sf_close(file);
    }
}

}
