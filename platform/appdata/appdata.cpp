/*
 * Builds the user's data folder from the environment and returns it as a strdup copy. An absolute
 * XDG_DATA_HOME is used as is; otherwise HOME with ".local/share" appended is used.
 */
#include "appdata/appdata.h"

#include <cstdlib>
#include <cstring>
#include <string>

namespace platform {

char* copy_application_data_folder()
{
    std::string folder;
    // Relative values are to be ignored, as the base-directory rules say.
    const char* dataHome = getenv("XDG_DATA_HOME");
    if (dataHome && '/' == dataHome[0]) {
        folder = dataHome;
    } else {
        const char* home = getenv("HOME");
        if (!home || '/' != home[0]) {
            // Returns null when HOME is unset or relative.
            return 0;
        }
        folder = home;
        if ('/' != folder.back()) {
            folder += '/';
        }
        folder += ".local/share";
    }
    // Trailing slashes are trimmed but a lone "/" is kept. For example, "/home/u//" becomes
    // "/home/u".
    while (folder.size() > 1 && '/' == folder.back()) {
        folder.pop_back();
    }
    return strdup(folder.c_str());
}

}
