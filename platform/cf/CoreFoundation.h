#ifndef CF_COREFOUNDATION_H
#define CF_COREFOUNDATION_H

// Our Core Foundation subset: strings, numbers, data, arrays, dictionaries
// and file URLs, with retain and release and type ids. Objects are immutable
// once made, except mutable dictionaries; a retain or release may happen on
// any thread.

#include "cf/CFBase.h"

// Strings ------------------------------------------------------------------

typedef const struct CFStringObject* CFStringRef;
typedef UInt32 CFStringEncoding;

enum {
    kCFStringEncodingASCII = 0x0600,
    kCFStringEncodingUTF8 = 0x08000100
};

CFTypeID CFStringGetTypeID();
// Null when the bytes are not valid in the encoding (ASCII takes 7-bit
// bytes only) or the text is null.
CFStringRef CFStringCreateWithCString(CFAllocatorRef allocator, const char* text, CFStringEncoding encoding);
// Length in bytes of the UTF-8 text.
CFIndex CFStringGetLength(CFStringRef string);
// Copies the text with its terminator; false, and an empty buffer when it
// has room, when the buffer is too small or the text does not fit the
// encoding.
Boolean CFStringGetCString(CFStringRef string, char* buffer, CFIndex bufferSize, CFStringEncoding encoding);
// The string's own UTF-8 text, valid while the string lives.
const char* CFStringGetCStringPtr(CFStringRef string, CFStringEncoding encoding);

// A string that lives as long as the process, made once per distinct text;
// retain and release do not count it.
CFStringRef CFStringMakeConstantString(const char* text);
#define CFSTR(text) CFStringMakeConstantString("" text "")

// Numbers ------------------------------------------------------------------

typedef const struct CFNumberObject* CFNumberRef;
typedef CFIndex CFNumberType;

enum {
    kCFNumberSInt32Type = 3,
    kCFNumberSInt64Type = 4,
    kCFNumberFloat32Type = 5,
    kCFNumberFloat64Type = 6
};

CFTypeID CFNumberGetTypeID();
CFNumberRef CFNumberCreate(CFAllocatorRef allocator, CFNumberType type, const void* value);
CFNumberType CFNumberGetType(CFNumberRef number);
// Converts to the asked type; false when the value does not survive the
// conversion exactly (the converted value is written all the same).
Boolean CFNumberGetValue(CFNumberRef number, CFNumberType type, void* value);

// Data ---------------------------------------------------------------------

typedef const struct CFDataObject* CFDataRef;

CFTypeID CFDataGetTypeID();
// Null for a negative length, or a null pointer with a non-zero length.
CFDataRef CFDataCreate(CFAllocatorRef allocator, const UInt8* bytes, CFIndex length);
CFIndex CFDataGetLength(CFDataRef data);
const UInt8* CFDataGetBytePtr(CFDataRef data);

// Arrays -------------------------------------------------------------------

typedef const struct CFArrayObject* CFArrayRef;

// Only the CF-type callbacks exist: the array retains what it holds.
struct CFArrayCallBacks {
    CFIndex version;
};
extern const CFArrayCallBacks kCFTypeArrayCallBacks;

CFTypeID CFArrayGetTypeID();
// Null for a negative count, a null value or callbacks other than the
// CF-type ones.
CFArrayRef CFArrayCreate(CFAllocatorRef allocator, const void** values, CFIndex count,
                         const CFArrayCallBacks* callBacks);
CFIndex CFArrayGetCount(CFArrayRef array);
// Null for an index out of range.
const void* CFArrayGetValueAtIndex(CFArrayRef array, CFIndex index);

// Dictionaries -------------------------------------------------------------

typedef const struct CFDictionaryObject* CFDictionaryRef;
typedef struct CFDictionaryObject* CFMutableDictionaryRef;

// Only the CF-type callbacks exist: keys are compared with CFEqual, keys and
// values are retained.
struct CFDictionaryKeyCallBacks {
    CFIndex version;
};
struct CFDictionaryValueCallBacks {
    CFIndex version;
};
extern const CFDictionaryKeyCallBacks kCFTypeDictionaryKeyCallBacks;
extern const CFDictionaryValueCallBacks kCFTypeDictionaryValueCallBacks;

CFTypeID CFDictionaryGetTypeID();
CFMutableDictionaryRef CFDictionaryCreateMutable(CFAllocatorRef allocator, CFIndex capacity,
                                                 const CFDictionaryKeyCallBacks* keyCallBacks,
                                                 const CFDictionaryValueCallBacks* valueCallBacks);
// Null when `dictionary` is null or no dictionary.
CFMutableDictionaryRef CFDictionaryCreateMutableCopy(CFAllocatorRef allocator, CFIndex capacity,
                                                     CFDictionaryRef dictionary);
CFIndex CFDictionaryGetCount(CFDictionaryRef dictionary);
// Null when the key is absent.
const void* CFDictionaryGetValue(CFDictionaryRef dictionary, const void* key);
Boolean CFDictionaryContainsKey(CFDictionaryRef dictionary, const void* key);
// Adds or replaces; a null key or value is ignored.
void CFDictionarySetValue(CFMutableDictionaryRef dictionary, const void* key, const void* value);
void CFDictionaryRemoveValue(CFMutableDictionaryRef dictionary, const void* key);

// File URLs ----------------------------------------------------------------

typedef const struct CFURLObject* CFURLRef;
typedef CFIndex CFURLPathStyle;

enum {
    kCFURLPOSIXPathStyle = 0
};

CFTypeID CFURLGetTypeID();
// A file URL for a POSIX path; a folder's path is kept with a trailing "/".
// Null for a null or relative path or another path style.
CFURLRef CFURLCreateWithFileSystemPath(CFAllocatorRef allocator, CFStringRef path,
                                       CFURLPathStyle style, Boolean isDirectory);
// The POSIX path, without a trailing "/" (but "/" itself).
CFStringRef CFURLCopyFileSystemPath(CFURLRef url, CFURLPathStyle style);
Boolean CFURLHasDirectoryPath(CFURLRef url);

// Bundles ------------------------------------------------------------------

typedef const struct CFBundleObject* CFBundleRef;

CFTypeID CFBundleGetTypeID();
// The loaded bundle with this identifier (see bundle/bundle.h), owned by the
// process: the caller does not release it. Null when none is loaded.
CFBundleRef CFBundleGetBundleWithIdentifier(CFStringRef identifier);
// The bundle's location; null when the bundle is no longer registered.
CFURLRef CFBundleCopyBundleURL(CFBundleRef bundle);

#endif
