#ifndef UTIL_ASSERT_H
#define UTIL_ASSERT_H

// Contract violations stop the process in every build type, so this does not
// use <cassert>, which NDEBUG turns off.

namespace util {

[[noreturn]] void assertion_failed(const char* expression, const char* function,
                                   const char* file, int line);

}

#define UTIL_ASSERT(expression)                                                  \
    ((expression) ? static_cast<void>(0)                                         \
                  : ::util::assertion_failed(#expression, __func__, __FILE__, __LINE__))

#endif
