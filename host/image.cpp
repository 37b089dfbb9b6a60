#include "image.h"

#include "failure.h"

#include <fcntl.h>
#include <png.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace host {

namespace {

[[noreturn]] void failImage(const std::string& path, const char* reason)
{
    fail(1, "%s: cannot write the view's image '%s': %s", PROGRAM, path.c_str(), reason);
}

volatile sig_atomic_t g_noted = 0;

extern "C" void noteSignal(int signal)
{
    g_noted = signal;
}

// For the time of a write, SIGINT and SIGTERM are noted instead of ending
// the host at once, so that it removes its new file before it ends; a signal
// the host ignores stays ignored. SIGXFSZ is ignored, so that a file size
// limit fails the write with EFBIG, as a full disk fails it. A signal noted
// and not taken came too late to stop the write: it is raised again once the
// handlers are back, and ends the host as it would have.
class SignalGuard {
public:
    SignalGuard()
    {
        g_noted = 0;
        struct sigaction note;
        memset(&note, 0, sizeof note);
        note.sa_handler = noteSignal;
        note.sa_flags = SA_RESTART;
        sigemptyset(&note.sa_mask);
        for (size_t i = 0; i < N_STOPS; ++i) {
            sigaction(STOPS[i], nullptr, &m_stops[i]);
            if (!(m_stops[i].sa_flags & SA_SIGINFO) && SIG_IGN == m_stops[i].sa_handler) {
                continue;
            }
            sigaction(STOPS[i], &note, nullptr);
        }
        struct sigaction ignore;
        memset(&ignore, 0, sizeof ignore);
        ignore.sa_handler = SIG_IGN;
        sigemptyset(&ignore.sa_mask);
        sigaction(SIGXFSZ, &ignore, &m_fileSize);
    }
    SignalGuard(const SignalGuard&) = delete;
    SignalGuard& operator=(const SignalGuard&) = delete;

    ~SignalGuard()
    {
        sigaction(SIGXFSZ, &m_fileSize, nullptr);
        for (size_t i = 0; i < N_STOPS; ++i) {
            sigaction(STOPS[i], &m_stops[i], nullptr);
        }
        if (const int late = g_noted) {
            raise(late);
        }
    }

    // The signal noted so far, 0 for none; it is then the caller's.
    int take()
    {
        const int noted = g_noted;
        g_noted = 0;
        return noted;
    }

private:
    static constexpr size_t N_STOPS = 2;
    static constexpr int STOPS[N_STOPS] = {SIGINT, SIGTERM};

    struct sigaction m_stops[N_STOPS];
    struct sigaction m_fileSize;
};

constexpr int SignalGuard::STOPS[];

const char* signalName(int signal)
{
    switch (signal) {
    case SIGINT:
        return "SIGINT";
    case SIGTERM:
        return "SIGTERM";
    }
    return "a signal";
}

// The file the image replaces: the path, or nothing there yet, or the file a
// symbolic link there names in the end. Fails for anything the image may
// not replace.
std::string resolveTarget(const std::string& path)
{
    struct stat status;
    if (0 != lstat(path.c_str(), &status)) {
        if (ENOENT == errno) {
            return path;
        }
        failImage(path, strerror(errno));
    }
    std::string target = path;
    if (S_ISLNK(status.st_mode)) {
        char* resolved = realpath(path.c_str(), nullptr);
        if (!resolved) {
            failImage(path, ENOENT == errno ? "a symbolic link that names nothing" : strerror(errno));
        }
        target = resolved;
        free(resolved);
        if (0 != stat(target.c_str(), &status)) {
            failImage(path, strerror(errno));
        }
    }
    if (!S_ISREG(status.st_mode)) {
        failImage(path, "not a regular file");
    }
    // Renaming over a file needs only the folder's permission; the user's
    // permission on the file itself is what copying over it would need.
    if (0 != faccessat(AT_FDCWD, target.c_str(), W_OK, AT_EACCESS)) {
        failImage(path, strerror(errno));
    }
    return target;
}

// A new file beside the target, opened for writing, with the mode a new file
// gets; its name in `temporary`. The name is short whatever the target's, so
// that any name the folder takes for the target works. -1 with errno set
// when none can be made.
int createBeside(const std::string& target, std::string* temporary)
{
    static unsigned counter = 0;
    const size_t slash = target.rfind('/');
    const std::string folder = std::string::npos == slash ? std::string() : target.substr(0, slash + 1);
    for (int attempt = 0; attempt < 100; ++attempt) {
        char name[64];
        snprintf(name, sizeof name, ".zintel-host.%ld.%u.tmp", static_cast<long>(getpid()), counter++);
        *temporary = folder + name;
        const int fd = open(temporary->c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd >= 0 || EEXIST != errno) {
            return fd;
        }
    }
    errno = EEXIST;
    return -1;
}

std::vector<unsigned char> encode(const ViewImage& image, const std::string& path)
{
    if (image.width <= 0 || image.height <= 0) {
        failImage(path, "the view has presented no pixels");
    }
    const unsigned long long rowBytes = static_cast<unsigned long long>(image.width) * 4;
    if (rowBytes > 0x7fffffffULL || rowBytes * static_cast<unsigned long long>(image.height) != image.rgba.size()) {
        failImage(path, "the image's size does not match its pixels");
    }
    png_image png;
    memset(&png, 0, sizeof png);
    png.version = PNG_IMAGE_VERSION;
    png.width = static_cast<png_uint_32>(image.width);
    png.height = static_cast<png_uint_32>(image.height);
    png.format = PNG_FORMAT_RGBA;
    const png_int_32 stride = static_cast<png_int_32>(rowBytes);
    png_alloc_size_t size = 0;
    if (!png_image_write_get_memory_size(png, size, 0, image.rgba.data(), stride, nullptr)) {
        failImage(path, png.message);
    }
    std::vector<unsigned char> bytes(size);
    if (!png_image_write_to_memory(&png, bytes.data(), &size, 0, image.rgba.data(), stride, nullptr)) {
        failImage(path, png.message);
    }
    bytes.resize(size);
    return bytes;
}

}

void checkImagePath(const std::string& path, const std::string& input)
{
    struct stat image;
    struct stat sound;
    if (!input.empty() && 0 == stat(path.c_str(), &image) && 0 == stat(input.c_str(), &sound)
        && image.st_dev == sound.st_dev && image.st_ino == sound.st_ino) {
        fail(1, "%s: the view's image '%s' is the file to render", PROGRAM, path.c_str());
    }
    const std::string target = resolveTarget(path);
    // A folder the image cannot go to fails now rather than after the whole
    // file has been rendered.
    const SignalGuard signals;
    std::string temporary;
    const int fd = createBeside(target, &temporary);
    if (fd < 0) {
        failImage(path, strerror(errno));
    }
    close(fd);
    unlink(temporary.c_str());
}

void writeImage(const ViewImage& image, const std::string& path)
{
    const std::vector<unsigned char> bytes = encode(image, path);
    const std::string target = resolveTarget(path);
    SignalGuard signals;
    std::string temporary;
    const int fd = createBeside(target, &temporary);
    if (fd < 0) {
        failImage(path, strerror(errno));
    }
    std::string reason;
    for (size_t done = 0; done < bytes.size() && reason.empty();) {
        const ssize_t n = write(fd, bytes.data() + done, bytes.size() - done);
        if (n > 0) {
            done += static_cast<size_t>(n);
        } else if (0 == n || EINTR != errno) {
            reason = strerror(0 == n ? EIO : errno);
        }
    }
    // On disk before it replaces the target: a crash then leaves the old
    // image or the new one, never an empty file.
    if (reason.empty() && 0 != fsync(fd)) {
        reason = strerror(errno);
    }
    if (0 != close(fd) && reason.empty()) {
        reason = strerror(errno);
    }
    const int stopped = signals.take();
    if (stopped || !reason.empty()) {
        unlink(temporary.c_str());
        if (stopped) {
            failBySignal(stopped, "%s: cannot write the view's image '%s': stopped by %s", PROGRAM, path.c_str(),
                         signalName(stopped));
        }
        failImage(path, reason.c_str());
    }
    if (0 != rename(temporary.c_str(), target.c_str())) {
        const int error = errno;
        unlink(temporary.c_str());
        failImage(path, strerror(error));
    }
}

}
