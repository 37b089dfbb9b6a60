/*
 * Holds a stream and three byte-order converters chosen once in the constructor from the file's
 * endianness. Field readers and writers then swap each field through a function pointer without
 * testing the order again. parseField yields one format item at a time for forEachField, and
 * swapField converts each field in place.
 */
#include "util/filebase.h"

#include "util/assert.h"
#include "util/system.h"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>

namespace util {

FileBase::FileBase()
    : m_file(0)
    , m_endianness(Endianness_Big)
    , m_swap16(System::convertBigEndianToNative16)
    , m_swap32(System::convertBigEndianToNative32)
    , m_swap64(System::convertBigEndianToNative64)
{
    UTIL_ASSERT(0);
}

FileBase::FileBase(FILE* file, Endianness endianness)
    : m_file(file)
    , m_endianness(endianness)
    , m_swap16(System::convertBigEndianToNative16)
    , m_swap32(System::convertBigEndianToNative32)
    , m_swap64(System::convertBigEndianToNative64)
{
    // Any other value would leave the fields' byte order undefined.
    UTIL_ASSERT(Endianness_Big == endianness || Endianness_Little == endianness);
    // Big endian is the default set above, so only little endian replaces the converters.
    if (Endianness_Little == endianness) {
        m_swap16 = System::convertLittleEndianToNative16;
        m_swap32 = System::convertLittleEndianToNative32;
        m_swap64 = System::convertLittleEndianToNative64;
    }
}

FileBase::~FileBase()
{
    if (0 != m_file) {
        fclose(m_file);
    }
}

bool FileBase::seek(long offset, SeekOrigin origin) const
{
    // The SeekOrigin values are the stdio SEEK_ constants, so the origin goes to fseek unchanged.
    return 0 == fseek(m_file, offset, origin);
}

long FileBase::getPosition() const
{
    return ftell(m_file);
}

const char* FileBase::parseField(const char* format, Action* action, int* nBytes)
{
    UTIL_ASSERT(0 != format);
    UTIL_ASSERT(0 != action);
    UTIL_ASSERT(0 != nBytes);
    if ('%' == format[0]) {
        switch (format[1]) {
        case '1':
        case '2':
        case '4':
        case '8':
            *action = Action_Field;
            *nBytes = format[1] - '0';
            // For example "%4.2" gives a four-byte field and returns the text at ".2"; a width
            // such as "%3" ends the format.
            return format + 2;
        default:
            return 0;
        }
    }
    if ('.' == format[0]) {
        // A digit must follow the dot, so a count is never negative and "." alone ends the format.
        if (!('0' <= format[1] && format[1] <= '9')) {
            return 0;
        }
        char* end = 0;
        errno = 0;
        const long count = strtol(format + 1, &end, 10);
        // The count goes out as an int: a larger one ends the format.
        if (ERANGE == errno || count > INT_MAX) {
            return 0;
        }
        *action = Action_Skip;
        *nBytes = static_cast<int>(count);
        // For ".12%4" the count is 12 and parsing resumes at "%4".
        return end;
    }
    return 0;
}

namespace {

// Fields need not be aligned: they go through a local copy.
template <typename T>
void swap_in_place(void* field, T (*swap)(T))
{
    T value;
    memcpy(&value, field, sizeof(value));
    value = swap(value);
    memcpy(field, &value, sizeof(value));
}

}

void FileBase::swapField(void* field, int nBytes) const
{
    switch (nBytes) {
    case 2:
        swap_in_place(field, m_swap16);
        break;
    case 4:
        swap_in_place(field, m_swap32);
        break;
    case 8:
        swap_in_place(field, m_swap64);
        break;
    // One-byte fields and other widths have no byte order and stay as read.
    default:
        break;
    }
}

}
