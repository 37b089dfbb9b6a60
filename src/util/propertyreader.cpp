/*
 * Loads a property file into a new PropertyList. The whole file is read into one NUL-terminated
 * buffer and split into lines, then words. Each line's first word names a property, and its
 * remaining words become that property's values from index 0. One invalid name rejects the whole
 * file.
 */
#include "util/propertyreader.h"

#include "util/autofree.h"
#include "util/log.h"
#include "util/propertylist.h"
#include "util/string.h"
#include "util/tokenizer.h"

#include <cstdio>
#include <new>
#include <sys/stat.h>

namespace util {

namespace {

// Closes the stream when the scope ends.
class FileCloser {
public:
    explicit FileCloser(FILE* file)
        : m_file(file)
    {
    }
    FileCloser(const FileCloser&) = delete;
    FileCloser& operator=(const FileCloser&) = delete;
    // Not copyable, so the stream is closed exactly once.
    ~FileCloser() { fclose(m_file); }

private:
    FILE* m_file;
};

bool is_letter(char c)
{
    return ('A' <= c && c <= 'Z') || ('a' <= c && c <= 'z');
}

bool read_whole(FILE* file, char*& buffer)
{
    // A folder opens like a file but tells a meaningless length.
    struct stat info;
    if (0 != fstat(fileno(file), &info) || !S_ISREG(info.st_mode)) {
        return false;
    }
    if (0 != fseek(file, 0, SEEK_END)) {
        return false;
    }
    const long length = ftell(file);
    if (length < 0 || 0 != fseek(file, 0, SEEK_SET)) {
        return false;
    }
    buffer = new (std::nothrow) char[static_cast<size_t>(length) + 1];
    if (0 == buffer) {
        return false;
    }
    // The terminator lets the tokenizers treat the buffer as one C string.
    buffer[length] = '\0';
    return fread(buffer, 1, static_cast<size_t>(length), file) == static_cast<size_t>(length);
}

bool parse_text(char* text, PropertyList& list)
{
    const char* ending = get_line_ending(text, "\n");
    Tokenizer lines(text, false, true);
    unsigned int lineNo = 0;
    for (const char* line = lines.nextNoSkip(ending); 0 != line; line = lines.nextNoSkip(ending)) {
        // Counted before the empty-line check, so the warning's line number also counts lines
        // without words.
        ++lineNo;
        Tokenizer words(line, true, false);
        const char* name = words.next(" \t");
        if (0 == name) {
            continue;
        }
        if (!PropertyReader::isValidName(name)) {
            UTIL_LOG(LOG_LEVEL_WARNING) << "PropertyReader::parse: invalid property name \"" << name
                                        << "\" at line " << lineNo << ".";
            return false;
        }
        unsigned int index = 0;
        for (const char* value = words.next(" \t"); 0 != value; value = words.next(" \t")) {
            // A later line with the same name starts again at index 0: "size 1 2 3" followed by
            // "size 9" leaves 9 2 3.
            list.setProperty(name, value, index++);
        }
    }
    return true;
}

}

PropertyList* PropertyReader::parse(const char* path)
{
    FILE* file = 0 == path ? 0 : fopen(path, "r");
    if (0 == file) {
        UTIL_LOG(LOG_LEVEL_WARNING) << "PropertyReader::parse: failed to open file \""
                                    << (0 == path ? "" : path) << "\".";
        return 0;
    }
    FileCloser closer(file);
    char* buffer = 0;
    const bool read = read_whole(file, buffer);
    // Set up whether or not the read worked, so a buffer allocated before a failed fread is still
    // handed over.
    AutoFree<char> freeBuffer(buffer, true);
    if (!read) {
        UTIL_LOG(LOG_LEVEL_WARNING) << "PropertyReader::parse: failed to read file \"" << path
                                    << "\".";
        return 0;
    }
    PropertyList list;
    if (!parse_text(buffer, list)) {
        return 0;
    }
    // The caller owns the returned copy.
    return new PropertyList(list);
}

bool PropertyReader::isValidName(const char* name)
{
    if (0 == name || !is_letter(*name)) {
        return false;
    }
    // After the leading letter, only letters, digits and '_' are allowed: "a_1" passes, while
    // "1a", "_a" and the empty name fail.
    for (const char* c = name + 1; '\0' != *c; ++c) {
        if (!is_letter(*c) && !('0' <= *c && *c <= '9') && '_' != *c) {
            return false;
        }
    }
    return true;
}

}
