/*
 * Formats the host's failure messages and throws them as a Failure for main to catch, and gives
 * main endBySignal for a Failure that carries a signal. format measures the text with one
 * vsnprintf and writes it with a second, from a copy of the argument list.
 */
#include "failure.h"

#include <csignal>
#include <cstdarg>
#include <cstdio>

namespace host {

const char PROGRAM[] = "zintel-host";

namespace {

std::string format(const char* format, va_list arguments)
{
    // Measured first, so that no message is cut: a long path must not take
    // the reason with it.
    va_list again;
    va_copy(again, arguments);
    const int length = vsnprintf(nullptr, 0, format, arguments);
    std::string text(length > 0 ? static_cast<size_t>(length) : 0, '\0');
    if (length > 0) {
        // The copy is needed because the first call used up the arguments. size() + 1 lets
        // vsnprintf put its terminating null in the byte that std::string keeps past its end. A
        // negative length gives an empty message.
        vsnprintf(&text[0], text.size() + 1, format, again);
    }
    va_end(again);
    return text;
}

}

void fail(int status, const char* format, ...)
{
    va_list arguments;
    va_start(arguments, format);
    const std::string text = host::format(format, arguments);
    va_end(arguments);
    throw Failure{text, status};
}

void failBySignal(int signal, const char* format, ...)
{
    va_list arguments;
    va_start(arguments, format);
    const std::string text = host::format(format, arguments);
    va_end(arguments);
    throw Failure{text, 1, signal};
}

int endBySignal(int signal)
{
    fflush(stdout);
    fflush(stderr);
    ::signal(signal, SIG_DFL);
    sigset_t set;
    sigemptyset(&set);
    sigaddset(&set, signal);
    pthread_sigmask(SIG_UNBLOCK, &set, nullptr);
    raise(signal);
    return 128 + signal;
}

}
