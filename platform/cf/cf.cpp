/*
 * Implements a small Core Foundation subset over CFObjectBase. Each CF type is a struct deriving
 * from it, with its own type ID, equals and hash, and each public ref points straight at such an
 * object. Retain and release adjust an atomic count that starts at one, and the last release
 * deletes the object through its virtual destructor; immortal objects ignore both calls.
 * Containers retain what they hold, release it in their destructors and compare their contents
 * through CFEqual. Accessors check the ref's type ID and answer null, zero or false on a mismatch.
 */
#include "cf/CoreFoundation.h"
#include "cf/object.h"

#include <atomic>
#include <cmath>
#include <cstring>
#include <limits>
#include <map>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

namespace {

// These are the values returned by the CF*GetTypeID functions and stored in m_type. The as_
// helpers and the accessors compare against them, so two types sharing one ID would pass each
// other's checks.
enum TypeId : CFTypeID {
    TYPE_ID_DICTIONARY = 18,
    TYPE_ID_ARRAY = 19,
    TYPE_ID_DATA = 20,
    TYPE_ID_NUMBER = 22,
    TYPE_ID_STRING = 7,
    TYPE_ID_URL = 29
};

}

namespace {

// The cast is valid only for refs made by these functions. const is dropped because counts change
// even through const refs.
CFObjectBase* object_of(CFTypeRef ref) { return static_cast<CFObjectBase*>(const_cast<void*>(ref)); }

// Used for strings, data, URL paths and the bytes of a number's double value.
CFHashCode hash_bytes(const void* bytes, size_t n)
{
    // FNV-1a: cheap and good enough for a few dictionary keys.
    const unsigned char* p = static_cast<const unsigned char*>(bytes);
    uint64_t h = 1469598103934665603ull;
    for (size_t i = 0; i < n; ++i) {
        h = (h ^ p[i]) * 1099511628211ull;
    }
    return static_cast<CFHashCode>(h);
}

// Accepts only well-formed UTF-8. The lead bytes 110xxxxx, 1110xxxx and 11110xxx take one to three
// continuation bytes of the form 10xxxxxx. Overlong forms (below min), values past U+10FFFF and
// the surrogates U+D800 to U+DFFF are refused.
bool is_valid_utf8(const char* text, size_t n)
{
    size_t i = 0;
    while (i < n) {
        unsigned char c = static_cast<unsigned char>(text[i]);
        size_t extra;
        uint32_t min;
        uint32_t code;
        if (c < 0x80) {
            ++i;
            continue;
        } else if ((c & 0xE0) == 0xC0) {
            extra = 1;
            min = 0x80;
            code = c & 0x1F;
        } else if ((c & 0xF0) == 0xE0) {
            extra = 2;
            min = 0x800;
            code = c & 0x0F;
        } else if ((c & 0xF8) == 0xF0) {
            extra = 3;
            min = 0x10000;
            code = c & 0x07;
        } else {
            return false;
        }
        // n - i counts the lead byte too, so n - i <= extra means the sequence is cut off.
        // Example: n = 2, i = 0 and a lead of 0xE2 needs extra = 2, but n - i is only 2, so the
        // result is false.
        if (n - i <= extra) {
            return false;
        }
        for (size_t k = 1; k <= extra; ++k) {
            unsigned char d = static_cast<unsigned char>(text[i + k]);
            if ((d & 0xC0) != 0x80) {
                return false;
            }
            // Each continuation byte adds six bits. Example: 0xC3 0xA9 gives (0x03 << 6) | 0x29 =
            // 0xE9, which passes min 0x80.
            code = (code << 6) | (d & 0x3F);
        }
        if (code < min || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) {
            return false;
        }
        i += extra + 1;
    }
    return true;
}

bool is_ascii(const char* text, size_t n)
{
    for (size_t i = 0; i < n; ++i) {
        if (static_cast<unsigned char>(text[i]) >= 0x80) {
            return false;
        }
    }
    return true;
}

}

// m_text holds raw bytes. CFStringCreateWithCString checks them against the encoding but
// CFStringMakeConstantString does not, so the accessors check again for each encoding asked for.
struct CFStringObject : CFObjectBase {
    explicit CFStringObject(std::string text)
        : CFObjectBase(TYPE_ID_STRING)
        , m_text(std::move(text))
    {
    }
    // Equal only to another string with the very same bytes; there is no normalisation or case
    // folding.
    bool equals(const CFObjectBase& other) const override
    {
        return other.m_type == TYPE_ID_STRING && static_cast<const CFStringObject&>(other).m_text == m_text;
    }
    CFHashCode hash() const override { return hash_bytes(m_text.data(), m_text.size()); }

    const std::string m_text;
};

// Integers live in m_integer and floats in m_real, with the unused one zero. m_numberType says
// which one is meaningful.
struct CFNumberObject : CFObjectBase {
    CFNumberObject(CFNumberType type, int64_t integer, double real)
        : CFObjectBase(TYPE_ID_NUMBER)
        , m_numberType(type)
        , m_integer(integer)
        , m_real(real)
    {
    }
    bool isReal() const { return m_numberType == kCFNumberFloat32Type || m_numberType == kCFNumberFloat64Type; }
    bool equals(const CFObjectBase& other) const override
    {
        if (other.m_type != TYPE_ID_NUMBER) {
            return false;
        }
        const CFNumberObject& number = static_cast<const CFNumberObject&>(other);
        // Mixed comparisons are done as doubles, so integer 3 equals float 3.0. Two integers
        // compare exactly as int64, so large values are not rounded.
        if (isReal() || number.isReal()) {
            double a = isReal() ? m_real : static_cast<double>(m_integer);
            double b = number.isReal() ? number.m_real : static_cast<double>(number.m_integer);
            return a == b;
        }
        return m_integer == number.m_integer;
    }
    CFHashCode hash() const override
    {
        // Hashing the value as a double gives 3 and 3.0, which equals() treats as equal, the same
        // hash.
        double value = isReal() ? m_real : static_cast<double>(m_integer);
        return hash_bytes(&value, sizeof value);
    }

    const CFNumberType m_numberType;
    const int64_t m_integer;
    const double m_real;
};

struct CFDataObject : CFObjectBase {
    CFDataObject(const UInt8* bytes, size_t n)
        : CFObjectBase(TYPE_ID_DATA)
        , m_bytes(bytes, bytes + n)
    {
    }
    bool equals(const CFObjectBase& other) const override
    {
        return other.m_type == TYPE_ID_DATA && static_cast<const CFDataObject&>(other).m_bytes == m_bytes;
    }
    CFHashCode hash() const override { return hash_bytes(m_bytes.data(), m_bytes.size()); }

    const std::vector<UInt8> m_bytes;
};

// Owns one reference to each element, taken in CFArrayCreate and given back in the destructor.
struct CFArrayObject : CFObjectBase {
    explicit CFArrayObject(std::vector<CFTypeRef> values)
        : CFObjectBase(TYPE_ID_ARRAY)
        , m_values(std::move(values))
    {
    }
    ~CFArrayObject() override
    {
        for (CFTypeRef value : m_values) {
            CFRelease(value);
        }
    }
    bool equals(const CFObjectBase& other) const override
    {
        if (other.m_type != TYPE_ID_ARRAY) {
            return false;
        }
        const CFArrayObject& array = static_cast<const CFArrayObject&>(other);
        if (array.m_values.size() != m_values.size()) {
            return false;
        }
        for (size_t i = 0; i < m_values.size(); ++i) {
            if (!CFEqual(m_values[i], array.m_values[i])) {
                return false;
            }
        }
        return true;
    }
    // The element count is the hash; equal arrays have equal counts, so they always hash alike.
    CFHashCode hash() const override { return m_values.size(); }

    const std::vector<CFTypeRef> m_values;
};

// Owns one reference to each key and each value, given back in the destructor.
struct CFDictionaryObject : CFObjectBase {
    CFDictionaryObject()
        : CFObjectBase(TYPE_ID_DICTIONARY)
    {
    }
    ~CFDictionaryObject() override
    {
        for (auto& entry : m_entries) {
            CFRelease(entry.first);
            CFRelease(entry.second);
        }
    }
    // Keys match by CFEqual, not by pointer, so a different string object with the same bytes
    // finds the entry.
    long find(CFTypeRef key) const
    {
        for (size_t i = 0; i < m_entries.size(); ++i) {
            if (CFEqual(m_entries[i].first, key)) {
                return static_cast<long>(i);
            }
        }
        return -1;
    }
    bool equals(const CFObjectBase& other) const override
    {
        if (other.m_type != TYPE_ID_DICTIONARY) {
            return false;
        }
        const CFDictionaryObject& dictionary = static_cast<const CFDictionaryObject&>(other);
        if (dictionary.m_entries.size() != m_entries.size()) {
            return false;
        }
        // Equal counts plus every key found in the other dictionary with an equal value make the
        // two equal in any entry order, since keys are unique within each dictionary.
        for (auto& entry : m_entries) {
            long i = dictionary.find(entry.first);
            if (i < 0 || !CFEqual(entry.second, dictionary.m_entries[static_cast<size_t>(i)].second)) {
                return false;
            }
        }
        return true;
    }
    // The hash is the entry count, which equals() also requires to match.
    CFHashCode hash() const override { return m_entries.size(); }

    // Few keys: a linear search keeps the order of insertion and needs no hash.
    std::vector<std::pair<CFTypeRef, CFTypeRef>> m_entries;
};

// m_path is normalised at creation. A directory path ends in exactly one slash, and any other path
// has none unless it is "/".
struct CFURLObject : CFObjectBase {
    CFURLObject(std::string path, bool isDirectory)
        : CFObjectBase(TYPE_ID_URL)
        , m_path(std::move(path))
        , m_isDirectory(isDirectory)
    {
    }
    // Only the path is compared; the directory flag shows in it through the trailing slash, except
    // for "/".
    bool equals(const CFObjectBase& other) const override
    {
        return other.m_type == TYPE_ID_URL && static_cast<const CFURLObject&>(other).m_path == m_path;
    }
    CFHashCode hash() const override { return hash_bytes(m_path.data(), m_path.size()); }

    const std::string m_path;
    const bool m_isDirectory;
};

// Only the addresses of these tables matter: the creators accept no other table and never read the
// fields.
const CFArrayCallBacks kCFTypeArrayCallBacks = {0};
const CFDictionaryKeyCallBacks kCFTypeDictionaryKeyCallBacks = {0};
const CFDictionaryValueCallBacks kCFTypeDictionaryValueCallBacks = {0};

// Objects ------------------------------------------------------------------

CFTypeRef CFRetain(CFTypeRef ref)
{
    // Null passes through. A relaxed increment suffices because the caller already holds a
    // reference.
    if (ref) {
        CFObjectBase* object = object_of(ref);
        if (!object->m_immortal) {
            object->m_count.fetch_add(1, std::memory_order_relaxed);
        }
    }
    return ref;
}

void CFRelease(CFTypeRef ref)
{
    if (!ref) {
        return;
    }
    CFObjectBase* object = object_of(ref);
    if (object->m_immortal) {
        return;
    }
    // fetch_sub returns the previous count, so 1 means this call dropped the last reference.
    // acq_rel makes other threads' earlier writes visible before the delete.
    if (object->m_count.fetch_sub(1, std::memory_order_acq_rel) == 1) {
        delete object;
    }
}

CFIndex CFGetRetainCount(CFTypeRef ref)
{
    if (!ref) {
        return 0;
    }
    CFObjectBase* object = object_of(ref);
    // Immortal objects report the largest CFIndex, as their count never changes.
    return object->m_immortal ? std::numeric_limits<CFIndex>::max() : object->m_count.load(std::memory_order_relaxed);
}

CFTypeID CFGetTypeID(CFTypeRef ref) { return ref ? object_of(ref)->m_type : 0; }

Boolean CFEqual(CFTypeRef a, CFTypeRef b)
{
    // Identical pointers, two nulls included, are equal without calling equals. A single null
    // never equals anything.
    if (a == b) {
        return true;
    }
    if (!a || !b) {
        return false;
    }
    // Dispatches on a's type; each equals checks b's type ID before it casts.
    return object_of(a)->equals(*object_of(b));
}

CFHashCode CFHash(CFTypeRef ref) { return ref ? object_of(ref)->hash() : 0; }

// Strings ------------------------------------------------------------------

CFTypeID CFStringGetTypeID() { return TYPE_ID_STRING; }

namespace {

// Only ASCII and UTF-8 are known. Any other encoding fails every check, so creation and access
// under it give null or false.
bool fits_encoding(const char* text, size_t n, CFStringEncoding encoding)
{
    switch (encoding) {
    case kCFStringEncodingASCII:
        return is_ascii(text, n);
    case kCFStringEncodingUTF8:
        return is_valid_utf8(text, n);
    default:
        return false;
    }
}

// Returns the ref only when it really is a string, so the caller may read m_text.
const CFStringObject* as_string(CFStringRef ref)
{
    return ref && ref->m_type == TYPE_ID_STRING ? ref : nullptr;
}

}

CFStringRef CFStringCreateWithCString(CFAllocatorRef, const char* text, CFStringEncoding encoding)
{
    if (!text) {
        return nullptr;
    }
    // strlen stops at the first NUL, so a created string never holds a zero byte.
    size_t n = strlen(text);
    if (!fits_encoding(text, n, encoding)) {
        return nullptr;
    }
    return new CFStringObject(std::string(text, n));
}

CFIndex CFStringGetLength(CFStringRef string)
{
    const CFStringObject* s = as_string(string);
    return s ? static_cast<CFIndex>(s->m_text.size()) : 0;
}

// On every failure past the argument check, the buffer is left holding an empty string.
Boolean CFStringGetCString(CFStringRef string, char* buffer, CFIndex bufferSize, CFStringEncoding encoding)
{
    if (!buffer || bufferSize <= 0) {
        return false;
    }
    buffer[0] = '\0';
    const CFStringObject* s = as_string(string);
    if (!s || !fits_encoding(s->m_text.data(), s->m_text.size(), encoding)
        || s->m_text.size() >= static_cast<size_t>(bufferSize)) {
        return false;
    }
    memcpy(buffer, s->m_text.c_str(), s->m_text.size() + 1);
    return true;
}

// The pointer lives as long as the string object and is null when the text does not fit the
// encoding.
const char* CFStringGetCStringPtr(CFStringRef string, CFStringEncoding encoding)
{
    const CFStringObject* s = as_string(string);
    if (!s || !fits_encoding(s->m_text.data(), s->m_text.size(), encoding)) {
        return nullptr;
    }
    return s->m_text.c_str();
}

// Gives one shared immortal object per distinct text, so repeated calls return the same pointer
// and retain and release do nothing to it. The table is on the heap and never freed. The
// function-local statics are set up on first call, so initializers of globals may call this.
CFStringRef CFStringMakeConstantString(const char* text)
{
    static std::mutex mutex;
    static std::map<std::string, CFStringObject*>* table = new std::map<std::string, CFStringObject*>();
    std::lock_guard<std::mutex> lock(mutex);
    auto found = table->find(text);
    if (found != table->end()) {
        return found->second;
    }
    // This text is not checked against any encoding.
    CFStringObject* string = new CFStringObject(text);
    string->m_immortal = true;
    table->emplace(text, string);
    return string;
}

// Numbers ------------------------------------------------------------------

CFTypeID CFNumberGetTypeID() { return TYPE_ID_NUMBER; }

// memcpy reads exactly the size of the named type, so an unaligned value pointer works. An unknown
// type gives null.
CFNumberRef CFNumberCreate(CFAllocatorRef, CFNumberType type, const void* value)
{
    if (!value) {
        return nullptr;
    }
    switch (type) {
    case kCFNumberSInt32Type: {
        SInt32 v;
        memcpy(&v, value, sizeof v);
        return new CFNumberObject(type, v, 0.0);
    }
    case kCFNumberSInt64Type: {
        SInt64 v;
        memcpy(&v, value, sizeof v);
        return new CFNumberObject(type, v, 0.0);
    }
    case kCFNumberFloat32Type: {
        Float32 v;
        memcpy(&v, value, sizeof v);
        return new CFNumberObject(type, 0, v);
    }
    case kCFNumberFloat64Type: {
        Float64 v;
        memcpy(&v, value, sizeof v);
        return new CFNumberObject(type, 0, v);
    }
    default:
        return nullptr;
    }
}

CFNumberType CFNumberGetType(CFNumberRef number)
{
    return number && number->m_type == TYPE_ID_NUMBER ? number->m_numberType : 0;
}

// Writes the value converted to type and returns whether that conversion was exact. Something is
// written even when it was not.
Boolean CFNumberGetValue(CFNumberRef number, CFNumberType type, void* value)
{
    if (!number || number->m_type != TYPE_ID_NUMBER || !value) {
        return false;
    }
    const bool real = number->isReal();
    switch (type) {
    case kCFNumberSInt32Type:
    case kCFNumberSInt64Type: {
        int64_t v;
        bool exact;
        if (real) {
            double r = number->m_real;
            // A real converts only when it is finite, whole and within ±9.2e18, which lies inside
            // int64's range of about ±9.22e18; otherwise 0 and false. Example: 2.5 writes 0 and
            // returns false.
            exact = std::isfinite(r) && r == std::trunc(r) && r >= -9.2e18 && r <= 9.2e18;
            v = exact ? static_cast<int64_t>(r) : 0;
        } else {
            v = number->m_integer;
            exact = true;
        }
        if (type == kCFNumberSInt32Type) {
            SInt32 narrow = static_cast<SInt32>(v);
            // Narrowing is exact only when it gives back the same value. Example: 5000000000
            // truncates to a different SInt32, so the result is false.
            exact = exact && narrow == v;
            memcpy(value, &narrow, sizeof narrow);
        } else {
            memcpy(value, &v, sizeof v);
        }
        return exact;
    }
    case kCFNumberFloat32Type: {
        double r = real ? number->m_real : static_cast<double>(number->m_integer);
        Float32 v = static_cast<Float32>(r);
        memcpy(value, &v, sizeof v);
        // Exact when the float widens back to the same double; NaN counts as exact even though it
        // never equals itself. Example: 0.5 passes and 0.1 fails.
        return static_cast<double>(v) == r || std::isnan(r);
    }
    case kCFNumberFloat64Type: {
        Float64 v = real ? number->m_real : static_cast<double>(number->m_integer);
        memcpy(value, &v, sizeof v);
        // An integer is exact when converting back gives the same integer. Example: 2^53 + 1
        // rounds to 2^53 and fails.
        return real || static_cast<int64_t>(v) == number->m_integer;
    }
    default:
        return false;
    }
}

// Data ---------------------------------------------------------------------

CFTypeID CFDataGetTypeID() { return TYPE_ID_DATA; }

CFDataRef CFDataCreate(CFAllocatorRef, const UInt8* bytes, CFIndex length)
{
    // Negative lengths are refused. A null byte pointer is allowed only with length zero, which
    // gives empty data.
    if (length < 0 || (!bytes && length > 0)) {
        return nullptr;
    }
    return new CFDataObject(bytes, static_cast<size_t>(length));
}

CFIndex CFDataGetLength(CFDataRef data)
{
    return data && data->m_type == TYPE_ID_DATA ? static_cast<CFIndex>(data->m_bytes.size()) : 0;
}

const UInt8* CFDataGetBytePtr(CFDataRef data)
{
    // The pointer lives as long as the data object and may be null for empty data.
    return data && data->m_type == TYPE_ID_DATA ? data->m_bytes.data() : nullptr;
}

// Arrays -------------------------------------------------------------------

CFTypeID CFArrayGetTypeID() { return TYPE_ID_ARRAY; }

CFArrayRef CFArrayCreate(CFAllocatorRef, const void** values, CFIndex count, const CFArrayCallBacks* callBacks)
{
    // Only kCFTypeArrayCallBacks is accepted, so every array retains and releases its elements as
    // CF objects.
    if (count < 0 || (count > 0 && !values) || callBacks != &kCFTypeArrayCallBacks) {
        return nullptr;
    }
    std::vector<CFTypeRef> held;
    held.reserve(static_cast<size_t>(count));
    // A null element fails the whole call. Nothing is retained until every element has been
    // checked, so the early return leaves no stray reference.
    for (CFIndex i = 0; i < count; ++i) {
        if (!values[i]) {
            return nullptr;
        }
        held.push_back(values[i]);
    }
    for (CFTypeRef value : held) {
        CFRetain(value);
    }
    return new CFArrayObject(std::move(held));
}

CFIndex CFArrayGetCount(CFArrayRef array)
{
    return array && array->m_type == TYPE_ID_ARRAY ? static_cast<CFIndex>(array->m_values.size()) : 0;
}

// Returns the element without retaining it; it lives as long as the array holds it.
const void* CFArrayGetValueAtIndex(CFArrayRef array, CFIndex index)
{
    if (!array || array->m_type != TYPE_ID_ARRAY || index < 0
        || static_cast<size_t>(index) >= array->m_values.size()) {
        return nullptr;
    }
    return array->m_values[static_cast<size_t>(index)];
}

// Dictionaries -------------------------------------------------------------

CFTypeID CFDictionaryGetTypeID() { return TYPE_ID_DICTIONARY; }

namespace {

const CFDictionaryObject* as_dictionary(CFDictionaryRef ref)
{
    return ref && ref->m_type == TYPE_ID_DICTIONARY ? ref : nullptr;
}

}

CFMutableDictionaryRef CFDictionaryCreateMutable(CFAllocatorRef, CFIndex capacity,
                                                 const CFDictionaryKeyCallBacks* keyCallBacks,
                                                 const CFDictionaryValueCallBacks* valueCallBacks)
{
    // capacity is only checked to be non-negative and is otherwise unused.
    if (capacity < 0 || keyCallBacks != &kCFTypeDictionaryKeyCallBacks
        || valueCallBacks != &kCFTypeDictionaryValueCallBacks) {
        return nullptr;
    }
    return new CFDictionaryObject();
}

CFMutableDictionaryRef CFDictionaryCreateMutableCopy(CFAllocatorRef, CFIndex capacity, CFDictionaryRef dictionary)
{
    const CFDictionaryObject* source = as_dictionary(dictionary);
    if (!source || capacity < 0) {
        return nullptr;
    }
    CFDictionaryObject* copy = new CFDictionaryObject();
    // The copy shares the source's key and value objects and takes one more reference to each; the
    // objects themselves are not duplicated.
    copy->m_entries = source->m_entries;
    for (auto& entry : copy->m_entries) {
        CFRetain(entry.first);
        CFRetain(entry.second);
    }
    return copy;
}

CFIndex CFDictionaryGetCount(CFDictionaryRef dictionary)
{
    const CFDictionaryObject* d = as_dictionary(dictionary);
    return d ? static_cast<CFIndex>(d->m_entries.size()) : 0;
}

// Returns the value without retaining it.
const void* CFDictionaryGetValue(CFDictionaryRef dictionary, const void* key)
{
    const CFDictionaryObject* d = as_dictionary(dictionary);
    if (!d || !key) {
        return nullptr;
    }
    long i = d->find(key);
    return i < 0 ? nullptr : d->m_entries[static_cast<size_t>(i)].second;
}

Boolean CFDictionaryContainsKey(CFDictionaryRef dictionary, const void* key)
{
    const CFDictionaryObject* d = as_dictionary(dictionary);
    return d && key && d->find(key) >= 0;
}

void CFDictionarySetValue(CFMutableDictionaryRef dictionary, const void* key, const void* value)
{
    if (!as_dictionary(dictionary) || !key || !value) {
        return;
    }
    // The new value is retained before the old one is released. Setting a key to the value it
    // already holds therefore never drops that value's last reference.
    CFRetain(value);
    long i = dictionary->find(key);
    if (i >= 0) {
        CFTypeRef old = dictionary->m_entries[static_cast<size_t>(i)].second;
        // An existing entry keeps its original key object and position; only the value changes.
        dictionary->m_entries[static_cast<size_t>(i)].second = value;
        CFRelease(old);
    } else {
        // A new key is retained and appended, which keeps insertion order.
        CFRetain(key);
        dictionary->m_entries.emplace_back(key, value);
    }
}

void CFDictionaryRemoveValue(CFMutableDictionaryRef dictionary, const void* key)
{
    if (!as_dictionary(dictionary) || !key) {
        return;
    }
    long i = dictionary->find(key);
    if (i >= 0) {
        // The entry is copied out before erase so both references are released only after the
        // vector no longer holds them; a release may delete the object.
        auto entry = dictionary->m_entries[static_cast<size_t>(i)];
        dictionary->m_entries.erase(dictionary->m_entries.begin() + i);
        CFRelease(entry.first);
        CFRelease(entry.second);
    }
}

// File URLs ----------------------------------------------------------------

CFTypeID CFURLGetTypeID() { return TYPE_ID_URL; }

CFURLRef CFURLCreateWithFileSystemPath(CFAllocatorRef, CFStringRef path, CFURLPathStyle style, Boolean isDirectory)
{
    const CFStringObject* s = as_string(path);
    // Only non-empty absolute POSIX paths are accepted.
    if (!s || style != kCFURLPOSIXPathStyle || s->m_text.empty() || s->m_text[0] != '/') {
        return nullptr;
    }
    std::string text = s->m_text;
    // Trailing slashes are stripped, then a directory gets exactly one back. "/tmp//" becomes
    // "/tmp/" as a directory and "/tmp" otherwise, while "/" stays "/".
    while (text.size() > 1 && text.back() == '/') {
        text.pop_back();
    }
    if (isDirectory && text != "/") {
        text += '/';
    }
    return new CFURLObject(text, isDirectory);
}

CFStringRef CFURLCopyFileSystemPath(CFURLRef url, CFURLPathStyle style)
{
    if (!url || url->m_type != TYPE_ID_URL || style != kCFURLPOSIXPathStyle) {
        return nullptr;
    }
    // Drops the single slash a directory path carries, so "/tmp/" gives "/tmp" and "/" stays "/".
    std::string text = url->m_path;
    if (text.size() > 1 && text.back() == '/') {
        text.pop_back();
    }
    return new CFStringObject(text);
}

Boolean CFURLHasDirectoryPath(CFURLRef url)
{
    return url && url->m_type == TYPE_ID_URL && url->m_isDirectory;
}
