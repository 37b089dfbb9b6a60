#include "viewpng/viewpng.h"

#include <fcntl.h>
#include <png.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstring>

namespace {

bool fail(std::string* error, const std::string& message)
{
    if (error) {
        *error = message;
    }
    return false;
}

// A new file beside the path, made with the mode a new file gets (0666 less
// the umask) and opened for writing; its name in `temporary`. -1 with errno
// set when none can be made.
int create_beside(const std::string& path, std::string* temporary)
{
    static std::atomic<unsigned> counter(0);
    const size_t slash = path.rfind('/');
    const std::string folder = std::string::npos == slash ? std::string() : path.substr(0, slash + 1);
    const std::string name = std::string::npos == slash ? path : path.substr(slash + 1);
    for (int attempt = 0; attempt < 100; ++attempt) {
        char suffix[48];
        snprintf(suffix, sizeof suffix, ".%ld.%u.tmp", static_cast<long>(getpid()), counter++);
        *temporary = folder + "." + name + suffix;
        const int fd = open(temporary->c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd >= 0 || EEXIST != errno) {
            return fd;
        }
    }
    return -1;
}

// The new file beside a path that names a regular file or nothing, as
// create_beside makes it; -1, with the reason in `error`, when the path names
// something else (writing to a FIFO could hang, and renaming over a device
// would remove it) or when no file can be made.
int open_beside(const char* path, std::string* temporary, std::string* error)
{
    struct stat status;
    if (0 == stat(path, &status) && !S_ISREG(status.st_mode)) {
        fail(error, std::string("cannot write ") + path + ": not a regular file");
        return -1;
    }
    const int fd = create_beside(path, temporary);
    if (fd < 0) {
        fail(error, std::string("cannot write ") + path + ": " + strerror(errno));
    }
    return fd;
}

}

bool can_write_view_png(const char* path, std::string* error)
{
    if (!path) {
        return fail(error, "no file name");
    }
    std::string temporary;
    const int fd = open_beside(path, &temporary, error);
    if (fd < 0) {
        return false;
    }
    close(fd);
    unlink(temporary.c_str());
    return true;
}

bool write_view_png(const ViewImage& image, const char* path, std::string* error)
{
    if (!path) {
        return fail(error, "no file name");
    }
    if (image.width <= 0 || image.height <= 0) {
        return fail(error, "the view has presented no pixels");
    }
    const unsigned long long rowBytes = static_cast<unsigned long long>(image.width) * 4;
    if (rowBytes > 0x7fffffffULL
        || rowBytes * static_cast<unsigned long long>(image.height) != image.rgba.size()) {
        return fail(error, "the image's size does not match its pixels");
    }
    // The image goes to a new file beside the target, which replaces the
    // target only once it is complete: a failed write leaves the target as
    // it was (libpng would remove it) and removes only its own file.
    std::string temporary;
    const int fd = open_beside(path, &temporary, error);
    if (fd < 0) {
        return false;
    }
    FILE* file = fdopen(fd, "wb");
    if (!file) {
        const int reason = errno;
        close(fd);
        unlink(temporary.c_str());
        return fail(error, std::string("cannot write ") + path + ": " + strerror(reason));
    }
    png_image png;
    std::memset(&png, 0, sizeof(png));
    png.version = PNG_IMAGE_VERSION;
    png.width = static_cast<png_uint_32>(image.width);
    png.height = static_cast<png_uint_32>(image.height);
    png.format = PNG_FORMAT_RGBA;
    std::string reason;
    errno = 0;
    if (!png_image_write_to_stdio(&png, file, 0, image.rgba.data(), static_cast<png_int_32>(rowBytes), 0)) {
        reason = errno ? strerror(errno) : png.message;
    } else if (0 != fflush(file) || ferror(file) || 0 != fsync(fd)) {
        reason = strerror(errno);
    }
    if (0 != fclose(file) && reason.empty()) {
        reason = strerror(errno);
    }
    if (reason.empty() && 0 != rename(temporary.c_str(), path)) {
        reason = strerror(errno);
    }
    if (!reason.empty()) {
        unlink(temporary.c_str());
        return fail(error, std::string("cannot write ") + path + ": " + reason);
    }
    return true;
}
