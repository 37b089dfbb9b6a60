#ifndef CF_CFBASE_H
#define CF_CFBASE_H

// The few scalar types and the object model of our Core Foundation subset.
// Objects are reference counted; a Create or Copy call hands the caller one
// reference, a Get call hands out none.

#include <cstddef>
#include <cstdint>

typedef uint8_t UInt8;
typedef int8_t SInt8;
typedef uint16_t UInt16;
typedef int16_t SInt16;
typedef uint32_t UInt32;
typedef int32_t SInt32;
typedef uint64_t UInt64;
typedef int64_t SInt64;
typedef float Float32;
typedef double Float64;
typedef unsigned char Boolean;
typedef SInt32 OSStatus;
typedef UInt32 FourCharCode;
typedef FourCharCode OSType;

namespace platform {

// A four-character code from its four characters, the first in the high byte
// (what the original platform's multi-character literal 'aufx' means):
//     four_char_code("aufx") == 0x61756678
// Every code in the system is written this way, never as its number.
constexpr FourCharCode four_char_code(const char (&code)[5])
{
    return (FourCharCode(static_cast<unsigned char>(code[0])) << 24)
           | (FourCharCode(static_cast<unsigned char>(code[1])) << 16)
           | (FourCharCode(static_cast<unsigned char>(code[2])) << 8)
           | FourCharCode(static_cast<unsigned char>(code[3]));
}

}

enum {
    noErr = 0,
    fnfErr = -43,     // file (or bundle) not found
    paramErr = -50,   // a null or malformed argument
    memFullErr = -108 // out of memory
};

typedef long CFIndex;
typedef unsigned long CFTypeID;
typedef unsigned long CFHashCode;
typedef const void* CFTypeRef;
typedef const void* CFPropertyListRef;

// Allocators are accepted for the callers' sake and ignored: every object
// comes from the process heap.
typedef const struct CFAllocatorObject* CFAllocatorRef;
#define kCFAllocatorDefault (static_cast<CFAllocatorRef>(nullptr))

struct CFRange {
    CFIndex location;
    CFIndex length;
};

inline CFRange CFRangeMake(CFIndex location, CFIndex length)
{
    CFRange range = {location, length};
    return range;
}

CFTypeRef CFRetain(CFTypeRef object);
void CFRelease(CFTypeRef object);
CFIndex CFGetRetainCount(CFTypeRef object);
CFTypeID CFGetTypeID(CFTypeRef object);
Boolean CFEqual(CFTypeRef a, CFTypeRef b);
CFHashCode CFHash(CFTypeRef object);

#endif
