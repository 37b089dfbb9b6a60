#ifndef UTIL_FILEWRITER_H
#define UTIL_FILEWRITER_H

#include "util/filebase.h"

namespace util {

// Writes fixed-size integer fields, NUL-terminated strings and raw bytes.
class FileWriter : public FileBase {
public:
    // Creates or truncates the file: a new writer owned by the caller, or null.
    static FileWriter* open(const char* path, Endianness endianness);

    FileWriter(FILE* file, Endianness endianness);
    virtual ~FileWriter();

    // Writes one value argument per field item: an int for "%1", "%2" and
    // "%4" (its low bytes), a 64-bit integer for "%8". Skipped bytes are left
    // as the file system fills a gap. The number of items done.
    int writeFields(const char* format, ...);
    // The number of bytes written.
    int writeBytes(int nBytes, const void* data);
    // Writes the string and its NUL: the number of bytes written.
    int writeString(const char* str);
};

}

#endif
