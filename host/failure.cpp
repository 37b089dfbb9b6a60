#include "failure.h"

#include <cstdarg>
#include <cstdio>

namespace host {

const char PROGRAM[] = "zintel-host";

void fail(int status, const char* format, ...)
{
    // Measured first, so that no message is cut: a long path must not take
    // the reason with it.
    va_list arguments;
    va_start(arguments, format);
    va_list again;
    va_copy(again, arguments);
    const int length = vsnprintf(nullptr, 0, format, arguments);
    va_end(arguments);
    std::string text(length > 0 ? static_cast<size_t>(length) : 0, '\0');
    if (length > 0) {
        vsnprintf(&text[0], text.size() + 1, format, again);
    }
    va_end(again);
    throw Failure{text, status};
}

}
