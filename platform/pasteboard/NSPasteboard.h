#ifndef PLATFORM_PASTEBOARD_NSPASTEBOARD_H
#define PLATFORM_PASTEBOARD_NSPASTEBOARD_H

#include <mutex>
#include <string>
#include <vector>

// The general pasteboard, kept in this process: every pasteboard object is
// the same one. Strings are held as UTF-8.

typedef const char* NSPasteboardType;
extern const NSPasteboardType NSStringPboardType;

class NSPasteboard {
public:
    static NSPasteboard* generalPasteboard();

    // Clears the pasteboard and declares the types it will hold. Returns the
    // new change count.
    long declareTypes(const std::vector<std::string>& types, void* owner);
    // Stores the string for a declared type; false for an undeclared one.
    bool setString(const std::string& string, NSPasteboardType type);
    // The string held for the type; false when there is none.
    bool stringForType(NSPasteboardType type, std::string* string) const;
    long changeCount() const;

private:
    NSPasteboard();

    mutable std::mutex m_mutex;
    std::vector<std::string> m_types;
    std::vector<std::string> m_strings;
    std::vector<bool> m_set;
    long m_changeCount;
};

// Converts UTF-8 to ASCII as a lossy conversion does: every character outside
// ASCII (and every malformed byte) becomes one '?'.
std::string NSStringLossyAscii(const std::string& utf8);

#endif
