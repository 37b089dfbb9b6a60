#include "util/file.h"

#include "util/assert.h"
#include "util/log.h"

#include "appdata/appdata.h"
#include "bundle/bundle.h"
#include "cf/CoreFoundation.h"
#include "fontpath/fontpath.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <string>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/types.h>
#include <unistd.h>

namespace util {

namespace {

// Whether the platform takes the text as a string in the encoding: the
// check it makes of every name and path handed to it.
bool is_encoded(const char* text, CFStringEncoding encoding)
{
    CFStringRef string = CFStringCreateWithCString(kCFAllocatorDefault, text, encoding);
    if (!string) {
        return false;
    }
    CFRelease(string);
    return true;
}

bool is_ascii(const char* text)
{
    return is_encoded(text, kCFStringEncodingASCII);
}

// Strict UTF-8: no overlong forms, no surrogates, nothing above U+10FFFF.
bool is_utf8(const char* text)
{
    return is_encoded(text, kCFStringEncodingUTF8);
}

std::string without_trailing_slashes(const std::string& path)
{
    std::string result = path;
    while (result.size() > 1 && '/' == result.back()) {
        result.pop_back();
    }
    return result;
}

// The path with its last component removed, as a folder with a trailing "/".
std::string folder_of(const std::string& path)
{
    std::string trimmed = without_trailing_slashes(path);
    const std::string::size_type slash = trimmed.rfind('/');
    if (std::string::npos == slash) {
        return "./";
    }
    std::string folder = without_trailing_slashes(trimmed.substr(0, slash + 1));
    if ('/' != folder.back()) {
        folder += '/';
    }
    return folder;
}

bool is_directory(const char* path)
{
    struct stat info;
    return 0 == stat(path, &info) && S_ISDIR(info.st_mode);
}

}

bool is_path_relative(const char* path)
{
    UTIL_ASSERT(0 != path);
    return '/' != path[0];
}

char* get_module_path(const char* bundleIdentifier)
{
    UTIL_ASSERT(0 != bundleIdentifier);
    UTIL_ASSERT(is_ascii(bundleIdentifier));
    char* bundlePath = platform::copy_bundle_path(bundleIdentifier);
    if (!bundlePath) {
        return 0;
    }
    const std::string folder = folder_of(bundlePath);
    free(bundlePath);
    return strdup(folder.c_str());
}

char* get_path_part(const char* fileName)
{
    UTIL_ASSERT(0 != fileName);
    UTIL_ASSERT(is_utf8(fileName));
    if (!*fileName) {
        // No file can be named by an empty path.
        return strdup(fileName);
    }
    return strdup(folder_of(fileName).c_str());
}

char* get_file_part(const char* fileName)
{
    UTIL_ASSERT(0 != fileName);
    UTIL_ASSERT(is_utf8(fileName));
    if (!*fileName) {
        return 0;
    }
    const std::string trimmed = without_trailing_slashes(fileName);
    const std::string::size_type slash = trimmed.rfind('/');
    if (std::string::npos == slash || "/" == trimmed) {
        return strdup(trimmed.c_str());
    }
    return strdup(trimmed.c_str() + slash + 1);
}

char* get_user_application_data_path()
{
    char* folder = platform::copy_application_data_folder();
    if (!folder) {
        return 0;
    }
    // The folder is looked up, never made, here.
    if (!is_directory(folder)) {
        free(folder);
        return 0;
    }
    std::string path = folder;
    free(folder);
    if ('/' != path.back()) {
        path += '/';
    }
    return strdup(path.c_str());
}

char* get_user_application_data_path(const char* companyName, const char* applicationName, bool create)
{
    UTIL_ASSERT(0 != companyName);
    UTIL_ASSERT(0 != applicationName);
    // Scripts choose the name: it must not lead out of the data folder.
    if (strchr(applicationName, '/') || strstr(applicationName, "..")) {
        return 0;
    }
    char* folder = get_user_application_data_path();
    if (!folder) {
        return 0;
    }
    const std::string path = std::string(folder) + applicationName + "/";
    free(folder);
    char* result = strdup(path.c_str());
    if (create && !create_directory(result)) {
        free(result);
        return 0;
    }
    return result;
}

bool create_directory(const char* path)
{
    UTIL_ASSERT(0 != path);
    char* parent = get_path_part(path);
    char* name = get_file_part(path);
    std::string folder;
    const bool ok = parent && name && is_directory(parent);
    if (ok) {
        folder = std::string(parent) + name;
    }
    free(parent);
    free(name);
    if (!ok) {
        return false;
    }
    if (0 == mkdir(folder.c_str(), 0777)) {
        return true;
    }
    if (EEXIST != errno) {
        return false;
    }
    // Something is there already: a folder counts as success, a file not.
    struct stat info;
    if (0 != stat(path, &info)) {
        UTIL_LOG(LOG_LEVEL_WARNING) << "CFURLGetFSRef failed.";
        return false;
    }
    return S_ISDIR(info.st_mode);
}

char* get_font_path(const char* fontFamily)
{
    UTIL_ASSERT(0 != fontFamily);
    UTIL_ASSERT(is_ascii(fontFamily));
    return platform::copy_font_file_path(fontFamily);
}

char* get_temp_file_name()
{
    static const char suffix[] = ".tmp";
    std::string folder = "/tmp";
    const char* tmpdir = getenv("TMPDIR");
    if (tmpdir && '/' == tmpdir[0]) {
        folder = without_trailing_slashes(tmpdir);
    }
    if ('/' != folder.back()) {
        folder += '/';
    }
    std::string pattern = folder + "qorvXXXXXX" + suffix;
    char* name = strdup(pattern.c_str());
    if (!name) {
        return 0;
    }
    // mkstemps creates the file exclusively with mode 0600, so no other
    // process can take the name between our choosing it and writing to it.
    const int fd = mkstemps(name, sizeof suffix - 1);
    if (fd < 0) {
        free(name);
        return 0;
    }
    close(fd);
    return name;
}

FILE* open_regular_file(const char* path)
{
    UTIL_ASSERT(0 != path);
    // Looked at before opening, so that no device is even opened; opened
    // without waiting and looked at again, in case the name changed hands
    // in between (opening a FIFO for reading would wait for a writer).
    struct stat info;
    if (0 != stat(path, &info) || !S_ISREG(info.st_mode)) {
        return 0;
    }
    const int fd = open(path, O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) {
        return 0;
    }
    const int flags = fcntl(fd, F_GETFL);
    if (0 != fstat(fd, &info) || !S_ISREG(info.st_mode) || flags < 0 || 0 != fcntl(fd, F_SETFL, flags & ~O_NONBLOCK)) {
        close(fd);
        return 0;
    }
    FILE* file = fdopen(fd, "rb");
    if (0 == file) {
        close(fd);
    }
    return file;
}

}
