#ifndef UTIL_PYTHON_UTILCHECKS_H
#define UTIL_PYTHON_UTILCHECKS_H

// The checks of script arguments for the foundation's own classes and
// functions (argumentcheck.h), which util.i's typemaps call. Each is named
// after what the argument is for and overloaded per class.

#include "util/filebase.h"
#include "util/log.h"
#include "util/python/argumentcheck.h"

#include <cwchar>

namespace util {

class IndexMap;
class PropertyList;
class RefCount;
class ReferenceListener;
class Stopwatch;

// Enumerations: their own enumerators only.
Refusal check_enumerator(const LogLevel* value);
Refusal check_enumerator(const Endianness* value);
Refusal check_enumerator(const FileBase::SeekOrigin* value);

// A reference listener to unregister: given, and registered.
Refusal check_removal(const RefCount& object, const ReferenceListener* listener);

// An object whose reference is dropped: given, and with a reference left.
Refusal check_release(const RefCount* object);

// An index of the map to free: one it reserved.
Refusal check_release(const IndexMap& map, unsigned int index);

// A map to reserve from: one with a free index.
Refusal check_reserve(const IndexMap& map);

// A stopwatch to read: one that was marked.
Refusal check_read(const Stopwatch& stopwatch);

// A value to store under a name at an index (name, value, index): the name
// given, and the index at most the number of values the name has, since the
// index equal to it appends.
Refusal check_store(const PropertyList& list, const char* name, unsigned int index);
Refusal check_store(const PropertyList& list, const char* name, const char* value, unsigned int index);

// Values to store (values, count): given unless there are none.
Refusal check_values(const void* values, unsigned int count);

// A text inserted into a text before a position (str, index, text). The
// one-character forms pass an empty text.
Refusal check_insert(const char* str, int index, const char* text);
Refusal check_insert(const wchar_t* str, int index, const wchar_t* text);

// Characters of a text replaced (str, start, n, text), likewise.
Refusal check_replace(const char* str, int start, int n, const char* text);
Refusal check_replace(const wchar_t* str, int start, int n, const wchar_t* text);

// A heap text to extend (str1, str2): both given. A refused str1 is freed,
// since the row hands append its own copy.
Refusal check_append(char* str1, const char* str2);
Refusal check_append(wchar_t* str1, const wchar_t* str2);

}

#endif
