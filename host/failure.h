#ifndef HOST_FAILURE_H
#define HOST_FAILURE_H

// How the host ends on bad input: the failure's one-line message travels up
// to main, which prints it on the standard error stream and exits with its
// status, 2 for a usage error and 1 for everything else. A failure that a
// signal caused (SIGINT or SIGTERM while the view's image is written) ends
// the host by that signal once the message is out, so that a shell or a
// script sees the host as interrupted, as it would without the message.

#include <string>

namespace host {

extern const char PROGRAM[];

struct Failure {
    std::string message;
    int status;
    // The signal that stopped the host, or 0.
    int signal = 0;
};

// Throws a Failure whose message is the formatted text.
[[noreturn]] void fail(int status, const char* format, ...) __attribute__((format(printf, 2, 3)));

// Throws a Failure that ends the host by `signal`.
[[noreturn]] void failBySignal(int signal, const char* format, ...) __attribute__((format(printf, 2, 3)));

// Ends the host by the signal, its default action restored and the signal
// unblocked; the status a shell gives that, should the signal not end it.
int endBySignal(int signal);

}

#endif
