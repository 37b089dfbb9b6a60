/*
 * Provides URL escaping and URL fetching. A fetched body passes through to_ascii, which keeps
 * ASCII bytes and replaces each non-ASCII character with one "?". It uses utf8_sequence to tell
 * how many bytes that character spans. Each result is a fresh heap string or null.
 */
#include "util/stringmac.h"

#include "util/assert.h"

#include "url/url.h"

#include <cstdlib>
#include <cstring>
#include <string>

namespace util {

namespace {

bool is_unreserved(unsigned char c)
{
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || '-' == c || '.' == c
        || '_' == c || '~' == c;
}

// The length of the well-formed UTF-8 sequence at p, or 0 when none starts
// there.
size_t utf8_sequence(const unsigned char* p, const unsigned char* end)
{
    const unsigned char c = *p;
    size_t length;
    unsigned int code;
    unsigned int least;
    // The lead byte gives the sequence length, its payload bits, and the smallest code point that
    // length may encode.
    if (0xC0 == (c & 0xE0)) {
        length = 2;
        code = c & 0x1F;
        least = 0x80;
    } else if (0xE0 == (c & 0xF0)) {
        length = 3;
        code = c & 0x0F;
        least = 0x800;
    } else if (0xF0 == (c & 0xF8)) {
        length = 4;
        code = c & 0x07;
        least = 0x10000;
    } else {
        return 0;
    }
    if (static_cast<size_t>(end - p) < length) {
        return 0;
    }
    for (size_t i = 1; i < length; ++i) {
        if (0x80 != (p[i] & 0xC0)) {
            return 0;
        }
        code = (code << 6) | (p[i] & 0x3F);
    }
    // This rejects overlong forms, values past U+10FFFF and UTF-16 surrogates. Example: C3 A9
    // gives 0x03 << 6 | 0x29 = 0xE9, which is at least 0x80, so the length is 2; C0 80 gives 0,
    // which is overlong, so the result is 0.
    if (code < least || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) {
        return 0;
    }
    return length;
}

// The text as ASCII, lossy: each character outside ASCII (a well-formed
// UTF-8 sequence, else a single byte) becomes "?".
char* to_ascii(const std::string& body)
{
    std::string text;
    text.reserve(body.size());
    const unsigned char* p = reinterpret_cast<const unsigned char*>(body.data());
    const unsigned char* end = p + body.size();
    while (p < end) {
        if (*p < 0x80) {
            text += static_cast<char>(*p++);
        } else {
            const size_t length = utf8_sequence(p, end);
            // A byte that starts no well-formed sequence is consumed alone, so each stray byte
            // becomes its own "?" and the scan always advances.
            p += length ? length : 1;
            text += '?';
        }
    }
    char* result = static_cast<char*>(malloc(text.size() + 1));
    if (result) {
        memcpy(result, text.data(), text.size());
        result[text.size()] = 0;
    }
    return result;
}

}

char* url_encode(const char* str)
{
    UTIL_ASSERT(0 != str);
    static const char hex[] = "0123456789ABCDEF";
    std::string encoded;
    for (const unsigned char* p = reinterpret_cast<const unsigned char*>(str); *p; ++p) {
        // Any byte above 127 rejects the whole string and returns null.
        if (*p > 127) {
            return 0;
        }
        // Everything but the unreserved characters: a value must not be able
        // to add query parameters, fragments or path segments.
        if (is_unreserved(*p)) {
            encoded += static_cast<char>(*p);
        } else {
            encoded += '%';
            // The high nibble comes first, then the low one, in upper case: a space, 0x20, becomes
            // "%20".
            encoded += hex[*p >> 4];
            encoded += hex[*p & 15];
        }
    }
    return strdup(encoded.c_str());
}

char* get_url_contents(const char* url)
{
    UTIL_ASSERT(0 != url);
    std::string body;
    if (!platform::fetch_url(url, body, platform::default_url_fetch_limits())) {
        return 0;
    }
    return to_ascii(body);
}

}
