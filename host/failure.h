#ifndef HOST_FAILURE_H
#define HOST_FAILURE_H

// How the host ends on bad input: the failure's one-line message travels up
// to main, which prints it on the standard error stream and exits with its
// status, 2 for a usage error and 1 for everything else.

#include <string>

namespace host {

extern const char PROGRAM[];

struct Failure {
    std::string message;
    int status;
};

// Throws a Failure whose message is the formatted text.
[[noreturn]] void fail(int status, const char* format, ...) __attribute__((format(printf, 2, 3)));

}

#endif
