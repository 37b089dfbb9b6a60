#include "util/assert.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace util {

void assertion_failed(const char* expression, const char* function, const char* file, int line)
{
    // Report the base name only: the build's absolute path says nothing to a reader.
    const char* slash = strrchr(file, '/');
    fprintf(stderr, "Assertion failed: (%s), function %s, file %s, line %d.\n",
            expression, function, slash ? slash + 1 : file, line);
    fflush(stderr);
    abort();
}

}
