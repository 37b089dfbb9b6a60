/*
 * Implements the foundation's argument checks, each returning an empty Refusal to accept, or the
 * first thing wrong with the value. The string checks share check_range for both character widths.
 * Argument numbers follow each typemap's parameter order: str is 0, index or start 1, n 2, and
 * text 2 or 3.
 */
#include "util/python/utilchecks.h"

#include "util/indexmap.h"
#include "util/propertylist.h"
#include "util/refcount.h"
#include "util/stopwatch.h"

#include <cstdlib>
#include <cstring>

namespace util {

namespace {

// The checks of insert and replace, for either kind of character: the text
// given, and the range within it, start + n <= length written so that it
// cannot overflow. The text's argument is 2 for insert and 3 for replace.
Refusal check_range(const void* str, long long length, int start, int n, bool hasCount, const void* text)
{
    if (0 == str) {
        return Refusal::nullReference(0);
    }
    // A start equal to the length is allowed, to insert or replace at the end.
    if (start < 0 || start > length) {
        return Refusal::outOfRange(1);
    }
    // Comparing start with length - n never forms start + n. Example: with length 5 and start 3, n
    // 2 is accepted and n 3 is refused as argument 2.
    if (hasCount && (n < 0 || start > length - n)) {
        return Refusal::outOfRange(2);
    }
    if (0 == text) {
        return Refusal::nullReference(hasCount ? 3 : 2);
    }
    return Refusal();
}

// The checks of append, for either kind of character.
template <typename C>
Refusal check_strings_to_append(C* str1, const C* str2)
{
    if (0 == str1) {
        return Refusal::nullReference(0);
    }
    if (0 == str2) {
        free(str1);
        return Refusal::nullReference(1);
    }
    return Refusal();
}

}

Refusal check_enumerator(const LogLevel* value)
{
    // The value is read as a number first, because a script may pass an integer that no enumerator
    // holds; the code accepts 0 through LOG_LEVEL__count - 1.
    const long long number = enumerator_value(value);
    return 0 <= number && number < LOG_LEVEL__count ? Refusal() : Refusal::badValue("no such enumerator");
}

Refusal check_enumerator(const Endianness* value)
{
    const long long number = enumerator_value(value);
    // Only the two named enumerators pass, whatever numbers lie between them.
    return Endianness_Big == number || Endianness_Little == number ? Refusal()
                                                                   : Refusal::badValue("no such enumerator");
}

Refusal check_enumerator(const FileBase::SeekOrigin* value)
{
    const long long number = enumerator_value(value);
    return FileBase::SeekOrigin_Beginning == number || FileBase::SeekOrigin_Current == number ||
                   FileBase::SeekOrigin_End == number
               ? Refusal()
               : Refusal::badValue("no such enumerator");
}

Refusal check_removal(const RefCount& object, const ReferenceListener* listener)
{
    if (0 == listener) {
        return Refusal::nullReference();
    }
    return object.isReferenceListener(listener) ? Refusal() : Refusal::badValue("listener not registered");
}

Refusal check_release(const RefCount* object)
{
    if (0 == object) {
        return Refusal::nullReference();
    }
    // A count of zero is refused because a further release would take it below zero, which decrRef
    // asserts against.
    return object->getRefCount() > 0 ? Refusal() : Refusal::badValue("no reference left");
}

Refusal check_release(const IndexMap& map, unsigned int index)
{
    return map.isReserved(index) ? Refusal() : Refusal::badValue("index not reserved");
}

Refusal check_reserve(const IndexMap& map)
{
    return map.isFull() ? Refusal::badValue("no free index") : Refusal();
}

Refusal check_read(const Stopwatch& stopwatch)
{
    return stopwatch.isMarked() ? Refusal() : Refusal::badValue("not marked");
}

Refusal check_store(const PropertyList& list, const char* name, unsigned int index)
{
    if (0 == name) {
        return Refusal::nullReference(0);
    }
    // Index 0 never exceeds the count, and index - 1 below would wrap around for it.
    if (0 == index) {
        return Refusal();
    }
    // A getter gives back its own default exactly when the name has no value
    // at the index: the name has at least index values when the value before
    // the index exists.
    static const char absent[] = "";
    // Example: a name with two values accepts index 2, because the value at 1 exists, and refuses
    // index 3, because there is no value at 2.
    return absent != list.getString(name, absent, index - 1) ? Refusal() : Refusal::outOfRange(2);
}

Refusal check_store(const PropertyList& list, const char* name, const char* value, unsigned int index)
{
    // A null name is left to the other overload, so it is refused as argument 0 before the value
    // is looked at.
    if (0 != name && 0 == value) {
        return Refusal::nullReference(1);
    }
    return check_store(list, name, index);
}

Refusal check_values(const void* values, unsigned int count)
{
    // A null array passes only with count 0: (null, 0) is accepted and (null, 2) is refused as
    // argument 0.
    return 0 == count || 0 != values ? Refusal() : Refusal::nullReference(0);
}

Refusal check_insert(const char* str, int index, const char* text)
{
    // A null text gets length 0, so check_range can refuse it as argument 0 without measuring it.
    return check_range(str, str ? static_cast<long long>(strlen(str)) : 0, index, 0, false, text);
}

Refusal check_insert(const wchar_t* str, int index, const wchar_t* text)
{
    return check_range(str, str ? static_cast<long long>(wcslen(str)) : 0, index, 0, false, text);
}

Refusal check_replace(const char* str, int start, int n, const char* text)
{
    return check_range(str, str ? static_cast<long long>(strlen(str)) : 0, start, n, true, text);
}

Refusal check_replace(const wchar_t* str, int start, int n, const wchar_t* text)
{
    return check_range(str, str ? static_cast<long long>(wcslen(str)) : 0, start, n, true, text);
}

Refusal check_append(char* str1, const char* str2)
{
    return check_strings_to_append(str1, str2);
}

Refusal check_append(wchar_t* str1, const wchar_t* str2)
{
    return check_strings_to_append(str1, str2);
}

}
