#ifndef UTIL_BASE64_H
#define UTIL_BASE64_H

namespace util {

// Base64 through OpenSSL's base64 filter over memory streams.
class Base64 {
public:
    // The Base64 text of `length` bytes, broken into lines of 64 characters,
    // each ended by a line break, as a new NUL-terminated array released with
    // delete[]; `length` becomes the text's length. Null, with `length` -1,
    // when the filter fails or the text would not fit an int.
    static char* encode(const unsigned char* data, int& length);

    // The bytes of `length` characters of Base64 text, line breaks and blanks
    // ignored, in a new zero-filled block of `length` bytes released with free;
    // `length` becomes the number of bytes decoded. Text that is not Base64
    // (a foreign character, misplaced or missing padding) gives null with
    // `length` -1.
    static unsigned char* decode(const unsigned char* text, int& length);
};

}

#endif
