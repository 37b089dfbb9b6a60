/*
 * Keeps the general pasteboard in memory as parallel vectors of declared types, their strings and
 * set flags, guarded by one mutex. declareTypes resets all three and bumps the change count;
 * setString and stringForType find a type's slot by name. NSStringLossyAscii stands apart and
 * replaces non-ASCII with '?'.
 */
#include "pasteboard/NSPasteboard.h"

#include <algorithm>

const NSPasteboardType NSStringPboardType = "NSStringPboardType";

namespace {

// The index of the type among the declared ones, or the count when it is not
// declared.
std::size_t find_type(const std::vector<std::string>& types, NSPasteboardType type)
{
    // A null type is looked up as the empty string.
    const std::string wanted = type ? type : "";
    return static_cast<std::size_t>(std::find(types.begin(), types.end(), wanted) - types.begin());
}

}

NSPasteboard::NSPasteboard()
    : m_changeCount(0)
{
}

NSPasteboard* NSPasteboard::generalPasteboard()
{
    static NSPasteboard* pasteboard = new NSPasteboard;
    return pasteboard;
}

long NSPasteboard::declareTypes(const std::vector<std::string>& types, void*)
{
    std::lock_guard<std::mutex> guard(m_mutex);
    m_types = types;
    // Old strings go with the old types, so none shows under a new declaration.
    m_strings.assign(types.size(), std::string());
    m_set.assign(types.size(), false);
    return ++m_changeCount;
}

bool NSPasteboard::setString(const std::string& string, NSPasteboardType type)
{
    std::lock_guard<std::mutex> guard(m_mutex);
    const std::size_t index = find_type(m_types, type);
    if (index == m_types.size()) {
        return false;
    }
    m_strings[index] = string;
    m_set[index] = true;
    return true;
}

bool NSPasteboard::stringForType(NSPasteboardType type, std::string* string) const
{
    std::lock_guard<std::mutex> guard(m_mutex);
    const std::size_t index = find_type(m_types, type);
    // m_set tells a declared but unset type from one set to an empty string.
    if (index == m_types.size() || !m_set[index]) {
        return false;
    }
    *string = m_strings[index];
    return true;
}

long NSPasteboard::changeCount() const
{
    std::lock_guard<std::mutex> guard(m_mutex);
    return m_changeCount;
}

std::string NSStringLossyAscii(const std::string& utf8)
{
    std::string ascii;
    ascii.reserve(utf8.size());
    std::size_t i = 0;
    while (i < utf8.size()) {
        const unsigned char c = static_cast<unsigned char>(utf8[i]);
        if (c < 0x80) {
            ascii += static_cast<char>(c);
            ++i;
            continue;
        }
        std::size_t length = 0;
        // Bytes C0, C1 and F5 to FF, and stray continuation bytes, begin no sequence and count as
        // one malformed byte.
        if (0xC2 <= c && c <= 0xDF) {
            length = 2;
        } else if (0xE0 <= c && c <= 0xEF) {
            length = 3;
        } else if (0xF0 <= c && c <= 0xF4) {
            length = 4;
        }
        std::size_t taken = 1;
        // The whole sequence is taken only when it fits and each following byte is 10xxxxxx;
        // otherwise only the lead byte is replaced. Example: C3 A9 gives "?", and C3 41 gives
        // "?A".
        if (length > 0 && i + length <= utf8.size()) {
            taken = length;
            for (std::size_t k = 1; k < length; ++k) {
                if (0x80 != (static_cast<unsigned char>(utf8[i + k]) & 0xC0)) {
                    taken = 1;
                    break;
                }
            }
        }
        ascii += '?';
        i += taken;
    }
    return ascii;
}
