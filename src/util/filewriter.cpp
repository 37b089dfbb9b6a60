/*
 * Writes integer fields, raw bytes and NUL-terminated strings to a FILE held by FileBase.
 * writeFields takes one variadic argument per field item and lays it out in a small buffer before
 * writing. writeString goes through writeBytes.
 */
#include "util/filewriter.h"

#include "util/assert.h"

#include <cstdarg>
#include <cstring>

namespace util {

FileWriter* FileWriter::open(const char* path, Endianness endianness)
{
    // A null path gives a null writer without calling fopen.
    FILE* file = 0 == path ? 0 : fopen(path, "wb");
    return 0 == file ? 0 : new FileWriter(file, endianness);
}

FileWriter::FileWriter(FILE* file, Endianness endianness)
    : FileBase(file, endianness)
{
}

FileWriter::~FileWriter()
{
}

int FileWriter::writeFields(const char* format, ...)
{
    UTIL_ASSERT(0 != format);
    va_list args;
    va_start(args, format);
    const int nDone = forEachField(format, [this, &args](int nBytes) {
        unsigned char field[8];
        if (8 == nBytes) {
            // Variadic integers narrower than int are promoted, so 1-, 2- and 4-byte items arrive
            // as int and only 8-byte items arrive as long long. Reading the wrong type here would
            // misalign every later argument.
            const uint64_t value = static_cast<uint64_t>(va_arg(args, long long));
            memcpy(field, &value, sizeof(value));
        } else {
            const unsigned int value = static_cast<unsigned int>(va_arg(args, int));
            if (1 == nBytes) {
                field[0] = static_cast<unsigned char>(value);
            } else if (2 == nBytes) {
                const uint16_t low = static_cast<uint16_t>(value);
                memcpy(field, &low, sizeof(low));
            } else {
                const uint32_t low = static_cast<uint32_t>(value);
                memcpy(field, &low, sizeof(low));
            }
        }
        swapField(field, nBytes);
        // True only when the whole field went out in one fwrite.
        return 1 == fwrite(field, static_cast<size_t>(nBytes), 1, getFile());
    });
    va_end(args);
    return nDone;
}

int FileWriter::writeBytes(int nBytes, const void* data)
{
    if (nBytes <= 0) {
        return 0;
    }
    return static_cast<int>(fwrite(data, 1, static_cast<size_t>(nBytes), getFile()));
}

int FileWriter::writeString(const char* str)
{
    UTIL_ASSERT(0 != str);
    return writeBytes(static_cast<int>(strlen(str)) + 1, str);
}

}
