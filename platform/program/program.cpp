/*
 * Searches PATH for an executable by splitting it on colons and testing each absolute folder in
 * order.
 */
#include "program/program.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>

namespace platform {

std::string find_program(const char* name)
{
    if (!name || !*name) {
        return std::string();
    }
    const char* path = getenv("PATH");
    const std::string folders = path ? path : "/usr/bin:/bin";
    std::size_t start = 0;
    // The <= lets the loop reach the empty entry after a trailing colon; end + 1 past the size
    // ends it.
    while (start <= folders.size()) {
        std::size_t end = folders.find(':', start);
        if (std::string::npos == end) {
            end = folders.size();
        }
        const std::string folder = folders.substr(start, end - start);
        if (!folder.empty() && '/' == folder[0]) {
            const std::string candidate = folder + "/" + name;
            struct stat info;
            // stat follows links, so a link to a regular executable counts; access checks execute
            // permission for the real user.
            if (0 == stat(candidate.c_str(), &info) && S_ISREG(info.st_mode) && 0 == access(candidate.c_str(), X_OK)) {
                return candidate;
            }
        }
        start = end + 1;
    }
    return std::string();
}

}
