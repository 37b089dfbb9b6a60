#ifndef PLATFORM_APPDATA_APPDATA_H
#define PLATFORM_APPDATA_APPDATA_H

namespace platform {

// The user's application-data folder: $XDG_DATA_HOME when it is set to an
// absolute path, else $HOME/.local/share. A new heap string (released with
// free) without a trailing "/", or null when neither variable gives a path.
// The folder need not exist.
char* copy_application_data_folder();

}

#endif
