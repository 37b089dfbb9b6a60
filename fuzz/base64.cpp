// Feeds any bytes to Base64: decoded as text, they either fail cleanly or
// give bytes that encode to the same text (line breaks and blanks aside, and
// unless the text carries bits a canonical encoder leaves zero); encoded,
// they decode back to themselves.

#include "util/base64.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

// Stops with the line of the broken expectation.
#define check(condition) check_at(condition, #condition, __LINE__)

void check_at(bool condition, const char* text, int line)
{
    if (!condition) {
        fprintf(stderr, "base64.cpp:%d: expected %s\n", line, text);
        abort();
    }
}

// The text without the characters the decoder ignores.
std::string letters(const char* text, size_t n)
{
    std::string kept;
    for (size_t i = 0; i < n; ++i) {
        if (!strchr("\n\r \t", text[i]) || '\0' == text[i]) {
            kept += text[i];
        }
    }
    return kept;
}

int value(char c)
{
    const char* alphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    const char* at = strchr(alphabet, c);
    return at && c ? static_cast<int>(at - alphabet) : -1;
}

// True when the last group's unused bits are zero, as an encoder writes them.
bool canonical(const std::string& text)
{
    const size_t n = text.size();
    if (n < 4 || '=' != text[n - 1]) {
        return true;
    }
    const bool two = '=' == text[n - 2];
    const int last = value(text[n - (two ? 3 : 2)]);
    return last >= 0 && 0 == (last & (two ? 0x0F : 0x03));
}

}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size > (1u << 20)) {
        return 0;
    }
    const int n = static_cast<int>(size);

    int length = n;
    unsigned char* decoded = util::Base64::decode(data, length);
    if (!decoded) {
        check(-1 == length);
    } else {
        check(length >= 0 && length <= n);
        int encodedLength = length;
        char* encoded = util::Base64::encode(decoded, encodedLength);
        check(0 != encoded && static_cast<int>(strlen(encoded)) == encodedLength);
        const std::string given = letters(reinterpret_cast<const char*>(data), size);
        if (canonical(given)) {
            check(letters(encoded, static_cast<size_t>(encodedLength)) == given);
        }
        delete[] encoded;
        free(decoded);
    }

    length = n;
    char* text = util::Base64::encode(data, length);
    check(0 != text && length >= 0);
    // Lines of at most 64 characters, each ended by a line break.
    for (int at = 0, column = 0; at < length; ++at) {
        if ('\n' == text[at]) {
            check(column > 0 && column <= 64);
            column = 0;
        } else {
            check(value(text[at]) >= 0 || '=' == text[at]);
            ++column;
        }
    }
    check(0 == n || '\n' == text[length - 1]);
    int back = length;
    unsigned char* bytes = util::Base64::decode(reinterpret_cast<const unsigned char*>(text), back);
    check(0 != bytes && back == n && 0 == memcmp(bytes, data, size));
    free(bytes);
    delete[] text;
    return 0;
}
