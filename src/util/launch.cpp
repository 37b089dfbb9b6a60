/*
 * Refuses any URL holding a byte above 127, then hands the rest to the platform's browser opener.
 */
#include "util/launch.h"

#include "util/assert.h"

#include "launch/launch.h"

namespace util {

bool launch_browser(const char* url)
{
    UTIL_ASSERT(0 != url);
    for (const unsigned char* p = reinterpret_cast<const unsigned char*>(url); *p; ++p) {
        if (*p > 127) {
            return false;
        }
    }
    return platform::open_url_in_browser(url);
}

}
