#ifndef UTIL_FILEBASE_H
#define UTIL_FILEBASE_H

#include <cstdio>
#include <stdint.h>

namespace util {

// Byte order of the data in a file.
enum Endianness {
    Endianness_Big = 0,
    Endianness_Little = 1
};

// Owner of a stream with a byte order, base of the field reader and writer.
//
// A field format is a text of items without separators: "%1", "%2", "%4" and
// "%8" are integer fields of that many bytes in the file's byte order, and
// "." followed by decimal digits skips that many bytes ("%2.2%4").
class FileBase {
public:
    enum SeekOrigin {
        SeekOrigin_Beginning = SEEK_SET,
        SeekOrigin_Current = SEEK_CUR,
        SeekOrigin_End = SEEK_END
    };

    enum Action {
        Action_Field = 0,
        Action_Skip = 1
    };

    // Not usable: a file base needs a stream and a byte order.
    FileBase();
    // Takes ownership of the stream.
    FileBase(FILE* file, Endianness endianness);
    FileBase(const FileBase&) = delete;
    FileBase& operator=(const FileBase&) = delete;
    virtual ~FileBase();

    FILE* getFile() const { return m_file; }
    Endianness getEndianness() const { return m_endianness; }

    // Converts between the file's byte order and the host's.
    uint16_t swap16(uint16_t value) const { return m_swap16(value); }
    uint32_t swap32(uint32_t value) const { return m_swap32(value); }
    uint64_t swap64(uint64_t value) const { return m_swap64(value); }

    bool seek(long offset, SeekOrigin origin) const;
    long getPosition() const;

    // Parses one item of a field format into its action and byte count and
    // returns the text after it; null at the end of the format or at an item
    // that is not valid.
    static const char* parseField(const char* format, Action* action, int* nBytes);

protected:
    // Converts a field of 1, 2, 4 or 8 bytes in place.
    void swapField(void* field, int nBytes) const;

    // Walks the format of a field reader or writer: a field item is handed
    // to `field(nBytes)`, a skip item moves the position on. Stops at the end
    // of the format, at an item that is not valid, or where `field` or the
    // move fails: the number of items done.
    template <typename FieldFunction>
    int forEachField(const char* format, FieldFunction field)
    {
        int nDone = 0;
        Action action;
        int nBytes;
        for (const char* item = parseField(format, &action, &nBytes); 0 != item;
             item = parseField(item, &action, &nBytes)) {
            const bool done = Action_Field == action ? field(nBytes) : seek(nBytes, SeekOrigin_Current);
            if (!done) {
                break;
            }
            ++nDone;
        }
        return nDone;
    }

private:
    FILE* m_file;
    Endianness m_endianness;
    uint16_t (*m_swap16)(uint16_t);
    uint32_t (*m_swap32)(uint32_t);
    uint64_t (*m_swap64)(uint64_t);
};

}

#endif
