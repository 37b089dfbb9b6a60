#ifndef UTIL_FILEREADER_H
#define UTIL_FILEREADER_H

#include "util/filebase.h"

namespace util {

// Reads fixed-size integer fields, NUL-terminated strings and raw bytes.
class FileReader : public FileBase {
public:
    // A new reader owned by the caller, or null when the file cannot be opened.
    static FileReader* open(const char* path, Endianness endianness);

    FileReader(FILE* file, Endianness endianness);
    virtual ~FileReader();

    // Reads the format's fields into the variables that the following
    // arguments point to, one pointer per field item, each to a variable of
    // the field's size. The number of items done.
    int readFields(const char* format, ...);
    // Up to nBytes bytes: the number read, or -1 on a read error.
    int readBytes(int nBytes, void* buffer);
    // The bytes up to the next NUL as a new string released with free; null
    // when the file ends first or memory runs out.
    char* readString();
};

}

#endif
