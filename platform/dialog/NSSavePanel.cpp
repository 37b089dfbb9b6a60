/*
 * Runs open and save panels by asking a FileDialogProvider for the file. The default provider
 * spawns zenity with its stdout on a pipe and reads the chosen path from it. runModal builds a
 * FileDialogRequest from the panel's settings, runs the provider and records the answer for
 * filename. On the main thread the main run loop stays in modal mode while the provider runs.
 */
#include "dialog/NSSavePanel.h"

#include "program/program.h"
#include "runloop/NSRunLoop.h"

#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace {

ZenityFileDialogProvider g_defaultProvider;
// Null means the default provider; every runModal loads it atomically.
std::atomic<FileDialogProvider*> g_provider{0};

bool has_display()
{
    const char* x11 = getenv("DISPLAY");
    const char* wayland = getenv("WAYLAND_DISPLAY");
    return (x11 && *x11) || (wayland && *wayland);
}

}

std::vector<std::string> ZenityFileDialogProvider::buildArguments(const FileDialogRequest& request)
{
    std::vector<std::string> arguments;
    arguments.push_back("zenity");
    arguments.push_back("--file-selection");
    if (request.save) {
        arguments.push_back("--save");
    }
    if (!request.title.empty()) {
        arguments.push_back("--title=" + request.title);
    }
    if (!request.directory.empty()) {
        std::string directory = request.directory;
        if ('/' != directory.back()) {
            directory += '/';
        }
        arguments.push_back("--filename=" + directory);
    }
    return arguments;
}

std::string ZenityFileDialogProvider::findProgram()
{
    if (!has_display()) {
        return std::string();
    }
    return platform::find_program("zenity");
}

bool ZenityFileDialogProvider::run(const FileDialogRequest& request, std::string* file)
{
    const std::string program = findProgram();
    if (program.empty()) {
        return false;
    }
    std::vector<std::string> arguments = buildArguments(request);
    // argv points into the strings of arguments, which must outlive posix_spawn.
    std::vector<char*> argv;
    for (std::string& argument : arguments) {
        argv.push_back(&argument[0]);
    }
    argv.push_back(0);

    int fds[2];
    // O_CLOEXEC keeps both pipe ends out of the child, except for the write end dup2'd onto its
    // stdout, since the duplicate does not carry the flag.
    if (0 != pipe2(fds, O_CLOEXEC)) {
        return false;
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // The child reads stdin from /dev/null.
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_adddup2(&actions, fds[1], 1);
    pid_t pid = 0;
    const int spawned = posix_spawn(&pid, program.c_str(), &actions, 0, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    // The parent closes its write end so that read sees end of file once the child exits; with it
    // open, the loop would never end.
    close(fds[1]);
    if (0 != spawned) {
        close(fds[0]);
        return false;
    }

    std::string output;
    const bool mainThread = NSThread::isMainThread();
    for (;;) {
        // On the main thread the run loop is drained in modal mode between polls, so modal-mode
        // work goes on while zenity is open. Each poll waits at most 20 ms.
        if (mainThread) {
            NSRunLoop::mainRunLoop()->runUntilIdle(NSModalPanelRunLoopMode);
        }
        struct pollfd waiting = {fds[0], POLLIN, 0};
        const int ready = poll(&waiting, 1, 20);
        if (ready < 0 && EINTR != errno) {
            break;
        }
        // A timeout or an interrupted poll loops again.
        if (ready <= 0) {
            continue;
        }
        char buffer[4096];
        const ssize_t n = read(fds[0], buffer, sizeof(buffer));
        if (n < 0 && EINTR == errno) {
            continue;
        }
        // End of file or a read error ends the loop.
        if (n <= 0) {
            break;
        }
        output.append(buffer, static_cast<std::size_t>(n));
    }
    close(fds[0]);
    int status = 0;
    // Reaps the child, retrying when a signal interrupts the wait.
    while (waitpid(pid, &status, 0) < 0 && EINTR == errno) {
    }
    // A signal death or a non-zero exit counts as no file chosen.
    if (!WIFEXITED(status) || 0 != WEXITSTATUS(status)) {
        return false;
    }
    // Only one trailing newline is removed.
    if (!output.empty() && '\n' == output.back()) {
        output.pop_back();
    }
    if (output.empty()) {
        return false;
    }
    *file = output;
    return true;
}

NSSavePanel::NSSavePanel(bool save)
    : m_save(save)
    , m_hasFilename(false)
{
}

NSSavePanel* NSSavePanel::savePanel()
{
    return new NSSavePanel(true);
}

void NSSavePanel::setTitle(const std::string& title)
{
    m_title = title;
}

void NSSavePanel::setDirectory(const std::string& directory)
{
    m_directory = directory;
}

long NSSavePanel::runModal()
{
    FileDialogProvider* provider = g_provider.load();
    if (!provider) {
        provider = &g_defaultProvider;
    }
    FileDialogRequest request;
    request.save = m_save;
    request.title = m_title;
    request.directory = m_directory;
    std::string file;
    bool chosen;
    if (NSThread::isMainThread()) {
        // modal keeps the main run loop in NSModalPanelRunLoopMode for the provider's whole run.
        NSRunLoop::ModeScope modal(NSRunLoop::mainRunLoop(), NSModalPanelRunLoopMode);
        chosen = provider->run(request, &file);
    } else {
        chosen = provider->run(request, &file);
    }
    // A cancelled panel reports no file.
    m_hasFilename = chosen;
    m_filename = chosen ? file : std::string();
    return chosen ? NSOKButton : NSCancelButton;
}

bool NSSavePanel::filename(std::string* file) const
{
    // False before any run and after a cancelled one.
    if (!m_hasFilename) {
        return false;
    }
    *file = m_filename;
    return true;
}

void NSSavePanel::setProvider(FileDialogProvider* provider)
{
    g_provider.store(provider);
}

NSOpenPanel::NSOpenPanel()
    : NSSavePanel(false)
{
}

NSOpenPanel* NSOpenPanel::openPanel()
{
    return new NSOpenPanel;
}
