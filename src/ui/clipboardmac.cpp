/*
 * Moves text between the system's general pasteboard and heap C strings, reducing it to ASCII in
 * both directions.
 */
#include "ui/clipboard.h"

#include "util/assert.h"

#include "pasteboard/NSPasteboard.h"

#include <cstdlib>
#include <cstring>
#include <string>

namespace ui {

char* Clipboard::getText()
{
    std::string text;
    // When the pasteboard holds no string, text stays empty and the result is a one-byte "".
    if (NSPasteboard::generalPasteboard()->stringForType(NSStringPboardType, &text)) {
        text = NSStringLossyAscii(text);
    }
    // The copy stops at an embedded zero, as a C string does.
    const std::size_t length = strlen(text.c_str());
    // calloc zero-fills, so the byte after the copied length is already the terminator.
    char* result = static_cast<char*>(calloc(length + 1, 1));
    UTIL_ASSERT(0 != result);
    memcpy(result, text.c_str(), length);
    return result;
}

void Clipboard::setText(const char* text)
{
    std::string ascii;
    if (text) {
        for (const char* c = text; *c; ++c) {
            // Each byte at 0x80 or above becomes one '?', so a multibyte UTF-8 character turns
            // into several.
            ascii += (static_cast<unsigned char>(*c) < 0x80) ? *c : '?';
        }
    }
    NSPasteboard* pasteboard = NSPasteboard::generalPasteboard();
    // Declaring the type first replaces the pasteboard's old contents before the string is stored.
    pasteboard->declareTypes({NSStringPboardType}, 0);
    pasteboard->setString(ascii, NSStringPboardType);
}

}
