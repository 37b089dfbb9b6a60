/*
 * Encodes and decodes Base64 through OpenSSL's base64 filter chained onto a memory stream.
 * Encoding writes the bytes through the chain and copies the memory buffer out. Decoding first
 * checks the text itself and strips blanks and line breaks, then reads the joined line back
 * through the filter. It checks the byte count against what the padding predicts. Both set the
 * length argument to -1 before any failure can return.
 */
#include "util/base64.h"

#include <openssl/bio.h>
#include <openssl/buffer.h>
#include <openssl/evp.h>

#include <climits>
#include <cstdlib>
#include <cstring>
#include <new>

namespace util {

namespace {

bool is_alphabet(unsigned char c)
{
    return ('A' <= c && c <= 'Z') || ('a' <= c && c <= 'z') || ('0' <= c && c <= '9') || '+' == c
           || '/' == c;
}

bool is_ignored(unsigned char c)
{
    return '\n' == c || '\r' == c || ' ' == c || '\t' == c;
}

}

char* Base64::encode(const unsigned char* data, int& length)
{
    const int nBytes = length;
    length = -1;
    if (nBytes < 0 || (0 == data && 0 != nBytes)) {
        return 0;
    }
    BIO* base64 = BIO_new(BIO_f_base64());
    BIO* memory = BIO_new(BIO_s_mem());
    if (0 == base64 || 0 == memory) {
        BIO_free(base64);
        BIO_free(memory);
        return 0;
    }
    // Writes go through the base64 filter, which passes its text on to the memory sink.
    BIO* chain = BIO_push(base64, memory);
    bool ok = true;
    int written = 0;
    while (ok && written < nBytes) {
        const int n = BIO_write(chain, data + written, nBytes - written);
        ok = n > 0;
        written += ok ? n : 0;
    }
    // The flush emits the last partial group with its padding; without it the trailing bytes would
    // be missing from the text.
    ok = ok && 1 == BIO_flush(chain);
    char* result = 0;
    BUF_MEM* text = 0;
    if (ok) {
        BIO_get_mem_ptr(memory, &text);
    }
    // The text length must fit the int returned through `length`; an empty input still yields an
    // allocated empty string.
    if (0 != text && text->length < static_cast<size_t>(INT_MAX)) {
        result = new (std::nothrow) char[text->length + 1];
        if (0 != result) {
            if (0 != text->length) {
                memcpy(result, text->data, text->length);
            }
            result[text->length] = '\0';
            length = static_cast<int>(text->length);
        }
    }
    BIO_free_all(chain);
    return result;
}

unsigned char* Base64::decode(const unsigned char* text, int& length)
{
    const int nChars = length;
    length = -1;
    if (nChars < 0 || (0 == text && 0 != nChars)) {
        return 0;
    }
    // The filter decodes a text without line breaks only when told so, and
    // then stops at the first break; and it reports garbage as 0 bytes. So
    // the text is checked and joined into one line here, and the filter
    // decodes that line.
    char* line = static_cast<char*>(malloc(static_cast<size_t>(nChars) + 1));
    if (0 == line) {
        return 0;
    }
    int nLine = 0;
    int nPadding = 0;
    bool valid = true;
    for (int i = 0; valid && i < nChars; ++i) {
        const unsigned char c = text[i];
        if (is_ignored(c)) {
            continue;
        }
        // After the first '=' only more padding or blanks may follow: any alphabet character then
        // fails in the else branch.
        if ('=' == c) {
            ++nPadding;
            valid = nPadding <= 2;
        } else {
            valid = 0 == nPadding && is_alphabet(c);
        }
        line[nLine++] = static_cast<char>(c);
    }
    // Whole groups of four; padding (at most two) only at the very end.
    valid = valid && 0 == nLine % 4;
    // For example "TWE=" has four characters and one pad, so 4 / 4 * 3 - 1 = 2 bytes are expected;
    // a read giving another count is rejected.
    const int expected = nLine / 4 * 3 - nPadding;

    unsigned char* result = 0;
    if (valid) {
        // Sized by the input character count, which exceeds the decoded size, so the read loop
        // cannot overrun it; an empty or all-blank text passes with zero bytes and a one-byte
        // block.
        result = static_cast<unsigned char*>(calloc(static_cast<size_t>(nChars) + 1, 1));
    }
    BIO* chain = 0;
    if (0 != result && 0 < nLine) {
        BIO* base64 = BIO_new(BIO_f_base64());
        BIO* memory = BIO_new_mem_buf(line, nLine);
        if (0 == base64 || 0 == memory) {
            BIO_free(base64);
            BIO_free(memory);
            valid = false;
        } else {
            BIO_set_flags(base64, BIO_FLAGS_BASE64_NO_NL);
            chain = BIO_push(base64, memory);
        }
    }
    int decoded = 0;
    // A zero read ends the data; a negative one marks the text invalid.
    while (0 != chain && decoded < nChars) {
        const int n = BIO_read(chain, result + decoded, nChars - decoded);
        if (n <= 0) {
            valid = valid && 0 == n;
            break;
        }
        decoded += n;
    }
    BIO_free_all(chain);
    free(line);
    if (!valid || 0 == result || decoded != expected) {
        free(result);
        return 0;
    }
    length = decoded;
    return result;
}

}
