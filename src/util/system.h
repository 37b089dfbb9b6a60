/*
 * Converts integers between host order and a fixed byte order, choosing at compile time from
 * __BYTE_ORDER__. Where the host already has the requested order, the value is returned as is;
 * otherwise its bytes are reversed with the compiler's swap builtins.
 */
#ifndef UTIL_SYSTEM_H
#define UTIL_SYSTEM_H

#include <stdint.h>

namespace util {

// Byte-order conversions between the host and big- or little-endian data.
// Each is its own inverse, so they serve reading and writing alike.
class System {
public:
    static uint16_t convertBigEndianToNative16(uint16_t value)
    {
#if __BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__
        // Example: the big-endian bytes 12 34 read as 0x3412 on a little-endian host and come back
        // as 0x1234.
        return __builtin_bswap16(value);
#else
        return value;
#endif
    }
    static uint32_t convertBigEndianToNative32(uint32_t value)
    {
#if __BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__
        return __builtin_bswap32(value);
#else
        return value;
#endif
    }
    static uint64_t convertBigEndianToNative64(uint64_t value)
    {
#if __BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__
        return __builtin_bswap64(value);
#else
        return value;
#endif
    }
    static uint16_t convertLittleEndianToNative16(uint16_t value)
    {
#if __BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__
        return value;
#else
        return __builtin_bswap16(value);
#endif
    }
    static uint32_t convertLittleEndianToNative32(uint32_t value)
    {
#if __BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__
        return value;
#else
        return __builtin_bswap32(value);
#endif
    }
    static uint64_t convertLittleEndianToNative64(uint64_t value)
    {
#if __BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__
        return value;
#else
        return __builtin_bswap64(value);
#endif
    }
};

}

#endif
