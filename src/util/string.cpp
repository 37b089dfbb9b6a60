/*
 * Implements the narrow and wide string functions once, as templates over the character type, with
 * the Text traits supplying length, tokenizing and line-ending literals for each. The public
 * functions check their arguments with assertions and forward to these templates. Every result
 * comes from allocate, so it is zero-filled and already ends in a NUL. That is why copy, spliced
 * and joined copy only characters. Replacing by delimiters is exploded followed by joined, and it
 * frees the intermediate tokens itself.
 */
#include "util/string.h"

#include "util/assert.h"

#include <cstdlib>
#include <cstring>
#include <cwchar>

namespace util {

namespace {

// What the shared algorithms need of a character type.
template <typename C>
struct Text;

template <>
struct Text<char> {
    static size_t length(const char* s) { return strlen(s); }
    // strtok_r, not strtok: the tokenizer position stays with the caller, so
    // other users of the C library's tokenizer are not disturbed.
    static char* token(char* s, const char* delimiters, char** position) { return strtok_r(s, delimiters, position); }
    static const char* lf() { return "\n"; }
    static const char* cr() { return "\r"; }
    static const char* crlf() { return "\r\n"; }
};

template <>
struct Text<wchar_t> {
    static size_t length(const wchar_t* s) { return wcslen(s); }
    static wchar_t* token(wchar_t* s, const wchar_t* delimiters, wchar_t** position) { return wcstok(s, delimiters, position); }
    static const wchar_t* lf() { return L"\n"; }
    static const wchar_t* cr() { return L"\r"; }
    static const wchar_t* crlf() { return L"\r\n"; }
};

// Codes 9 to 13 and 32 are compared as numbers, so one definition serves both char and wchar_t;
// for a signed char, bytes above 127 are negative and never count.
template <typename C>
bool whitespace(C c)
{
    return (c >= 9 && c <= 13) || 32 == c;
}

// A zero-filled heap string with room for length characters and the NUL.
template <typename C>
C* allocate(size_t length)
{
    // This allocates length + 1 elements, so the last one is the terminator. It returns null when
    // calloc fails, and copy, appended and spliced pass that null on to their callers.
    return static_cast<C*>(calloc(length + 1, sizeof(C)));
}

template <typename C>
C* copy(const C* s, size_t length)
{
    C* result = allocate<C>(length);
    if (result) {
        memcpy(result, s, length * sizeof(C));
    }
    return result;
}

template <typename C>
bool empty(const C* str)
{
    for (; *str; ++str) {
        if (!whitespace(*str)) {
            return false;
        }
    }
    return true;
}

template <typename C>
C* trimmed(const C* str)
{
    const size_t length = Text<C>::length(str);
    size_t first = 0;
    while (first < length && whitespace(str[first])) {
        ++first;
    }
    // This is reached both for an empty string and for one of only whitespace: the copy keeps it
    // unchanged, and the backward scan below is skipped.
    if (first == length) {
        return copy(str, length);
    }
    size_t end = length;
    // end stops at first at the latest, and first is non-whitespace here, so the slice is never
    // empty. Example: "  ab " gives first 2, end 4 and the copy "ab".
    while (end > first && whitespace(str[end - 1])) {
        --end;
    }
    return copy(str + first, end - first);
}

template <typename C>
C* appended(C* str1, const C* str2)
{
    const size_t length1 = Text<C>::length(str1);
    const size_t length2 = Text<C>::length(str2);
    C* result = allocate<C>(length1 + length2);
    if (result) {
        memcpy(result, str1, length1 * sizeof(C));
        memcpy(result + length1, str2, length2 * sizeof(C));
    }
    // str1 is freed even when allocation failed and null is returned, so the caller must never use
    // str1 after the call.
    free(str1);
    return result;
}

// The characters of str before start, then text, then those from start + n.
template <typename C>
C* spliced(const C* str, size_t length, size_t start, size_t n, const C* text, size_t textLength)
{
    // Requires start + n <= length. Example: "hello" with start 1, n 3 and text "a" makes room for
    // 3 characters and copies "h", then "a", then "o" from index 4, giving "hao".
    C* result = allocate<C>(length - n + textLength);
    if (result) {
        memcpy(result, str, start * sizeof(C));
        memcpy(result + start, text, textLength * sizeof(C));
        memcpy(result + start + textLength, str + start + n, (length - start - n) * sizeof(C));
    }
    return result;
}

template <typename C>
void exploded(const C* str, const C* delimiters, std::vector<C*>& tokens)
{
    if (!str) {
        return;
    }
    // The tokenizer writes NULs into its input, so it works on a private copy and never on str.
    C* text = copy(str, Text<C>::length(str));
    UTIL_ASSERT(0 != text);
    C* position = 0;
    // The first call passes the text and later ones pass null, continuing from position. Runs of
    // delimiters yield no empty tokens, and a string made only of delimiters yields none at all.
    for (C* token = Text<C>::token(text, delimiters, &position); token;
         token = Text<C>::token(0, delimiters, &position)) {
        // Each token is copied out, because the tokenizing buffer is freed below.
        tokens.push_back(copy(token, Text<C>::length(token)));
    }
    free(text);
}

template <typename C>
C* joined(const std::vector<const C*>& strings, const C* separator, size_t separatorLength)
{
    size_t total = 0;
    for (const C* string : strings) {
        UTIL_ASSERT(0 != string);
        total += Text<C>::length(string);
    }
    // n strings take n - 1 separators; an empty vector totals 0 and yields an empty string.
    if (strings.size() > 1) {
        total += (strings.size() - 1) * separatorLength;
    }
    C* result = allocate<C>(total);
    if (!result) {
        return 0;
    }
    size_t used = 0;
    for (const C* string : strings) {
        // This keys on the characters written so far, not on the index. Leading empty strings get
        // no separator, and the room counted for those separators stays zero, so the result simply
        // ends earlier. Example: {"", "a", "b"} with "," gives "a,b".
        if (used > 0) {
            memcpy(result + used, separator, separatorLength * sizeof(C));
            used += separatorLength;
        }
        const size_t length = Text<C>::length(string);
        memcpy(result + used, string, length * sizeof(C));
        used += length;
    }
    return result;
}

template <typename C>
C* replaced(const C* str, const C* delimiters, const C* text)
{
    std::vector<C*> tokens;
    exploded(str, delimiters, tokens);
    // joined takes const pointers, so the tokens are viewed through a second vector while tokens
    // keeps ownership for the frees below.
    const std::vector<const C*> parts(tokens.begin(), tokens.end());
    // Example: "a  b" with delimiters " " and text "_" splits into "a" and "b" and gives "a_b".
    C* result = joined(parts, text, Text<C>::length(text));
    for (C* token : tokens) {
        free(token);
    }
    return result;
}

template <typename C>
const C* line_ending(const C* str, const C* defaultEnding)
{
    if (!str) {
        return defaultEnding;
    }
    const C* lf = 0;
    const C* cr = 0;
    // The scan ends at the end of the string or once both a CR and an LF have been seen; only the
    // first of each matters.
    for (const C* p = str; *p && !(lf && cr); ++p) {
        if ('\n' == *p && !lf) {
            lf = p;
        } else if ('\r' == *p && !cr) {
            cr = p;
        }
    }
    if (!lf && !cr) {
        return defaultEnding;
    }
    if (!lf) {
        return Text<C>::cr();
    }
    if (!cr || lf < cr) {
        return Text<C>::lf();
    }
    // Here a CR comes first, and the result is CRLF only when the first LF directly follows it.
    // Example: "a\r\nb" has CR at 1 and LF at 2, giving CRLF; "a\rb\n" gives CR.
    return cr + 1 == lf ? Text<C>::crlf() : Text<C>::cr();
}

}

bool is_whitespace(char c)
{
    return whitespace(c);
}

bool is_whitespace_w(wchar_t c)
{
    return whitespace(c);
}

bool is_empty(const char* str)
{
    UTIL_ASSERT(0 != str);
    return empty(str);
}

bool is_empty_w(const wchar_t* str)
{
    UTIL_ASSERT(0 != str);
    return empty(str);
}

char* trim(const char* str)
{
    UTIL_ASSERT(0 != str);
    return trimmed(str);
}

wchar_t* trim_w(const wchar_t* str)
{
    UTIL_ASSERT(0 != str);
    return trimmed(str);
}

char* append(char* str1, const char* str2)
{
    UTIL_ASSERT(0 != str1);
    UTIL_ASSERT(0 != str2);
    return appended(str1, str2);
}

wchar_t* append_w(wchar_t* str1, const wchar_t* str2)
{
    UTIL_ASSERT(0 != str1);
    UTIL_ASSERT(0 != str2);
    return appended(str1, str2);
}

// The index is checked as replace checks its range: scripts can call insert
// with any number.
char* insert(const char* str, int index, const char* text)
{
    UTIL_ASSERT(0 != str);
    UTIL_ASSERT(0 != text);
    const long long length = strlen(str);
    // The length is a long long, so the comparison with the int index is exact for long strings. A
    // negative index fails the assertion instead of wrapping when it is passed on as a size_t.
    UTIL_ASSERT(0 <= index && index <= length);
    // An insertion is a splice that removes nothing. Example: insert("ab", 1, "x") gives "axb".
    return spliced(str, length, index, 0, text, strlen(text));
}

char* insert(const char* str, int index, char c)
{
    // The character becomes a one-character string on the stack, so a NUL character inserts
    // nothing.
    const char text[2] = {c, 0};
    return insert(str, index, text);
}

wchar_t* insert_w(const wchar_t* str, int index, const wchar_t* text)
{
    UTIL_ASSERT(0 != str);
    UTIL_ASSERT(0 != text);
    const long long length = wcslen(str);
    UTIL_ASSERT(0 <= index && index <= length);
    return spliced(str, length, index, 0, text, wcslen(text));
}

wchar_t* insert_w(const wchar_t* str, int index, wchar_t c)
{
    const wchar_t text[2] = {c, 0};
    return insert_w(str, index, text);
}

char* replace(const char* str, int start, int n, const char* text)
{
    UTIL_ASSERT(0 != str);
    UTIL_ASSERT(0 != text);
    // start + n <= length, written so that it cannot overflow.
    const long long length = strlen(str);
    UTIL_ASSERT(0 <= start && start <= length - n);
    UTIL_ASSERT(n >= 0);
    return spliced(str, length, start, n, text, strlen(text));
}

char* replace(const char* str, int start, int n, char c)
{
    const char text[2] = {c, 0};
    return replace(str, start, n, text);
}

wchar_t* replace_w(const wchar_t* str, int start, int n, const wchar_t* text)
{
    UTIL_ASSERT(0 != str);
    UTIL_ASSERT(0 != text);
    const long long length = wcslen(str);
    UTIL_ASSERT(0 <= start && start <= length - n);
    UTIL_ASSERT(n >= 0);
    return spliced(str, length, start, n, text, wcslen(text));
}

wchar_t* replace_w(const wchar_t* str, int start, int n, wchar_t c)
{
    const wchar_t text[2] = {c, 0};
    return replace_w(str, start, n, text);
}

char* replace(const char* str, const char* delimiters, const char* text)
{
    // str itself may be null here, in which case replaced gives an empty string.
    UTIL_ASSERT(0 != delimiters);
    UTIL_ASSERT(0 != text);
    return replaced(str, delimiters, text);
}

char* replace(const char* str, const char* delimiters, char c)
{
    const char text[2] = {c, 0};
    return replace(str, delimiters, text);
}

wchar_t* replace_w(const wchar_t* str, const wchar_t* delimiters, const wchar_t* text)
{
    UTIL_ASSERT(0 != delimiters);
    UTIL_ASSERT(0 != text);
    return replaced(str, delimiters, text);
}

wchar_t* replace_w(const wchar_t* str, const wchar_t* delimiters, wchar_t c)
{
    const wchar_t text[2] = {c, 0};
    return replace_w(str, delimiters, text);
}

void explode(const char* str, const char* delimiters, std::vector<char*>& tokens)
{
    UTIL_ASSERT(0 != delimiters);
    exploded(str, delimiters, tokens);
}

void explode(const char* str, char delimiter, std::vector<char*>& tokens)
{
    const char delimiters[2] = {delimiter, 0};
    exploded(str, delimiters, tokens);
}

void explode_w(const wchar_t* str, const wchar_t* delimiters, std::vector<wchar_t*>& tokens)
{
    UTIL_ASSERT(0 != delimiters);
    exploded(str, delimiters, tokens);
}

void explode_w(const wchar_t* str, wchar_t delimiter, std::vector<wchar_t*>& tokens)
{
    const wchar_t delimiters[2] = {delimiter, 0};
    exploded(str, delimiters, tokens);
}

char* join(const std::vector<const char*>& strings, const char* separator)
{
    UTIL_ASSERT(0 != separator);
    return joined(strings, separator, strlen(separator));
}

char* join(const std::vector<const char*>& strings, char separator)
{
    const char text[2] = {separator, 0};
    return join(strings, text);
}

wchar_t* join_w(const std::vector<const wchar_t*>& strings, const wchar_t* separator)
{
    UTIL_ASSERT(0 != separator);
    return joined(strings, separator, wcslen(separator));
}

wchar_t* join_w(const std::vector<const wchar_t*>& strings, wchar_t separator)
{
    const wchar_t text[2] = {separator, 0};
    return join_w(strings, text);
}

const char* get_line_ending(const char* str, const char* defaultEnding)
{
    return line_ending(str, defaultEnding);
}

const wchar_t* get_line_ending_w(const wchar_t* str, const wchar_t* defaultEnding)
{
    return line_ending(str, defaultEnding);
}

wchar_t* strdup_w(const wchar_t* str)
{
    UTIL_ASSERT(0 != str);
    return copy(str, wcslen(str));
}

}
