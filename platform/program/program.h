#ifndef PLATFORM_PROGRAM_PROGRAM_H
#define PLATFORM_PROGRAM_PROGRAM_H

#include <string>

namespace platform {

// The full path of the executable regular file called name in the first
// absolute folder of PATH that has one ("/usr/bin:/bin" when PATH is unset);
// empty when there is none. Relative entries, the empty one included, are
// skipped: they would run whatever the current directory holds.
std::string find_program(const char* name);

}

#endif
