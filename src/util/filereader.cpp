/*
 * Reads formatted binary fields, raw byte runs and NUL-terminated strings from a stream owned by
 * its FileBase. Each multi-byte field is converted from the file's byte order as it is read.
 */
#include "util/filereader.h"

#include "util/assert.h"

#include <cstdarg>
#include <cstdlib>
#include <cstring>

namespace util {

namespace {

// Appends `n` bytes to a growing heap string; false, with the string freed,
// when memory runs out.
bool append_bytes(char*& result, size_t& length, const char* bytes, size_t n)
{
    // realloc of a null result allocates, so the first append needs no special case; the extra
    // byte holds the terminator.
    char* grown = static_cast<char*>(realloc(result, length + n + 1));
    if (0 == grown) {
        free(result);
        result = 0;
        return false;
    }
    memcpy(grown + length, bytes, n);
    length += n;
    grown[length] = '\0';
    result = grown;
    return true;
}

}

FileReader* FileReader::open(const char* path, Endianness endianness)
{
    // A null path or a failed open gives null; the reader owns the stream only once made.
    FILE* file = 0 == path ? 0 : fopen(path, "rb");
    return 0 == file ? 0 : new FileReader(file, endianness);
}

FileReader::FileReader(FILE* file, Endianness endianness)
    : FileBase(file, endianness)
{
}

FileReader::~FileReader()
{
}

int FileReader::readFields(const char* format, ...)
{
    UTIL_ASSERT(0 != format);
    va_list args;
    va_start(args, format);
    const int nDone = forEachField(format, [this, &args](int nBytes) {
        // Each field item consumes the next variadic argument as its destination, in format order;
        // skip items take none.
        void* field = va_arg(args, void*);
        if (1 != fread(field, static_cast<size_t>(nBytes), 1, getFile())) {
            return false;
        }
        swapField(field, nBytes);
        return true;
    });
    va_end(args);
    return nDone;
}

int FileReader::readBytes(int nBytes, void* buffer)
{
    int nRead = 0;
    while (nRead < nBytes) {
        const size_t n = fread(static_cast<char*>(buffer) + nRead, 1,
                               static_cast<size_t>(nBytes - nRead), getFile());
        // A zero read is either the end of the file, giving a short count, or a stream error,
        // giving -1.
        if (0 == n) {
            if (ferror(getFile())) {
                return -1;
            }
            break;
        }
        nRead += static_cast<int>(n);
    }
    return nRead;
}

char* FileReader::readString()
{
    char buffer[256];
    size_t nBuffered = 0;
    char* result = 0;
    size_t length = 0;
    for (;;) {
        const int c = fgetc(getFile());
        // End of file before a NUL discards whatever was read.
        if (EOF == c) {
            free(result);
            return 0;
        }
        if ('\0' == c) {
            // An immediate NUL yields a one-byte empty string, since append_bytes allocates even
            // for zero bytes; a failed allocation gives null.
            append_bytes(result, length, buffer, nBuffered);
            return result;
        }
        buffer[nBuffered++] = static_cast<char>(c);
        if (sizeof(buffer) == nBuffered) {
            if (!append_bytes(result, length, buffer, nBuffered)) {
                return 0;
            }
            nBuffered = 0;
        }
    }
}

}
