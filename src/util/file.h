#ifndef UTIL_FILE_H
#define UTIL_FILE_H

// Path and system services. Every string result is a new heap string that the
// caller releases with free; a path made here that names a folder ends in "/".

#include <cstdio>

namespace util {

// True when path does not begin with "/" (an empty path is relative).
bool is_path_relative(const char* path);

// The folder that holds the loaded bundle with this (ASCII) identifier, with a
// trailing "/"; null when no loaded bundle has the identifier.
char* get_module_path(const char* bundleIdentifier);

// The folder part of a path, with a trailing "/" ("./" for a bare file name);
// an empty path gives an unchanged copy. fileName is read as UTF-8.
char* get_path_part(const char* fileName);

// The last component of a path; null for an empty path. Read as UTF-8.
char* get_file_part(const char* fileName);

// The user's application-data folder with a trailing "/"; null when there is
// none or it does not exist.
char* get_user_application_data_path();

// The folder above + applicationName + "/", made first when create is true
// (null when that fails). companyName has no role beyond being required.
// An applicationName containing "/" or ".." gives null: it must name one
// folder inside the application-data folder.
char* get_user_application_data_path(const char* companyName, const char* applicationName, bool create);

// Makes the folder named by the path's last component inside its existing
// parent; true when that folder exists afterwards (an existing file gives
// false).
bool create_directory(const char* path);

// The file of the installed font of this (ASCII) family name, or of a
// metric-compatible alias the font configuration declares for it; null when
// there is none.
char* get_font_path(const char* fontFamily);

// The name of a new, empty temporary file, created exclusively and readable
// by the user alone. The name ends in ".tmp", so readers that pick a format by
// the name's extension see one. The caller removes the file. Null on failure.
char* get_temp_file_name();

// Opens a file for reading in binary mode when it is a regular file; null
// for anything else, at once: a FIFO or a device named by outside input
// would block the opening or the reading for ever. The caller closes it.
FILE* open_regular_file(const char* path);

}

#endif
