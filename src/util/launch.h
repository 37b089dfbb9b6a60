#ifndef UTIL_LAUNCH_H
#define UTIL_LAUNCH_H

namespace util {

// Opens an http or https URL in the user's default browser; true when the
// browser was asked to. Any other URL, and text that is not ASCII, is refused.
bool launch_browser(const char* url);

}

#endif
