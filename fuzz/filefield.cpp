// Feeds fixed-field files and formats to the field reader: the first byte
// picks the byte order, the text up to the first NUL is the format and the
// rest is the file. Whatever comes back must be what the file holds at the
// positions the format names; the writer, given the values read, must put
// the same bytes at the same positions; a string and the raw bytes after the
// fields must match the file too.

#include "util/filereader.h"
#include "util/filewriter.h"

#include "memfile.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace {

const size_t MAX_FIELDS = 16;

struct Item {
    util::FileBase::Action action;
    int nBytes;
    std::string text; // the item alone, as a format of its own
};

// Stops with the line of the broken expectation.
#define check(condition) check_at(condition, #condition, __LINE__)

void check_at(bool condition, const char* text, int line)
{
    if (!condition) {
        fprintf(stderr, "filefield.cpp:%d: expected %s\n", line, text);
        abort();
    }
}

// The bytes a field of n bytes at `at` holds as the host sees it.
uint64_t expected_field(const uint8_t* file, size_t at, int n, util::Endianness endianness)
{
    uint64_t value = 0;
    for (int i = 0; i < n; ++i) {
        const int shift = util::Endianness_Little == endianness ? 8 * i : 8 * (n - 1 - i);
        value |= static_cast<uint64_t>(file[at + i]) << shift;
    }
    return value;
}

}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static MemFile input;
    static MemFile output;
    if (size < 1) {
        return 0;
    }
    const util::Endianness endianness = (data[0] & 1) ? util::Endianness_Little : util::Endianness_Big;
    const uint8_t* rest = data + 1;
    const size_t restSize = size - 1;
    const uint8_t* nul = static_cast<const uint8_t*>(memchr(rest, 0, restSize));
    if (!nul) {
        return 0;
    }
    std::string format(reinterpret_cast<const char*>(rest), static_cast<size_t>(nul - rest));
    const uint8_t* file = nul + 1;
    const size_t fileSize = restSize - static_cast<size_t>(nul - rest) - 1;

    // The items as the parser sees them, at most MAX_FIELDS fields (one
    // pointer each is passed below).
    std::vector<Item> items;
    size_t nFields = 0;
    const char* at = format.c_str();
    for (;;) {
        util::FileBase::Action action;
        int nBytes = 0;
        const char* next = util::FileBase::parseField(at, &action, &nBytes);
        if (!next) {
            break;
        }
        check(util::FileBase::Action_Field == action ? (1 == nBytes || 2 == nBytes || 4 == nBytes || 8 == nBytes)
                                                     : nBytes >= 0);
        if (util::FileBase::Action_Field == action && MAX_FIELDS == nFields) {
            break;
        }
        nFields += util::FileBase::Action_Field == action;
        items.push_back({action, nBytes, std::string(at, next)});
        at = next;
    }
    format.resize(static_cast<size_t>(at - format.c_str()));

    std::unique_ptr<util::FileReader> reader(util::FileReader::open(input.write(file, fileSize), endianness));
    check(0 != reader);
    uint64_t slots[MAX_FIELDS] = {};
    uint64_t* p[MAX_FIELDS];
    for (size_t i = 0; i < MAX_FIELDS; ++i) {
        p[i] = &slots[i];
    }
    const int done = reader->readFields(format.c_str(), p[0], p[1], p[2], p[3], p[4], p[5], p[6], p[7], p[8], p[9],
                                        p[10], p[11], p[12], p[13], p[14], p[15]);

    // What a reader must do: fields while the file has their bytes, skips
    // always (a read stream may seek past its end).
    size_t expectedDone = 0;
    uint64_t position = 0;
    bool shortField = false;
    size_t slot = 0;
    std::vector<std::pair<uint64_t, size_t>> fieldsDone; // position, item
    for (size_t i = 0; i < items.size(); ++i) {
        const Item& item = items[i];
        if (util::FileBase::Action_Skip == item.action) {
            position += static_cast<uint64_t>(item.nBytes);
        } else {
            if (position + item.nBytes > fileSize) {
                shortField = true;
                break;
            }
            uint64_t value = 0;
            memcpy(&value, &slots[slot], static_cast<size_t>(item.nBytes));
            check(expected_field(file, position, item.nBytes, endianness) == value);
            for (size_t b = static_cast<size_t>(item.nBytes); b < sizeof slots[slot]; ++b) {
                check(0 == reinterpret_cast<const uint8_t*>(&slots[slot])[b]);
            }
            fieldsDone.push_back({position, i});
            position += static_cast<uint64_t>(item.nBytes);
            ++slot;
        }
        ++expectedDone;
    }
    check(static_cast<size_t>(done) == expectedDone);
    // A field cut short by the end of the file still consumed what was there.
    if (shortField && position < fileSize) {
        position = fileSize;
    }
    check(static_cast<long>(position) == reader->getPosition());

    // The writer puts the values read back at the same positions.
    std::unique_ptr<util::FileWriter> writer(util::FileWriter::open(output.write(nullptr, 0), endianness));
    check(0 != writer);
    slot = 0;
    for (size_t i = 0; i < static_cast<size_t>(done); ++i) {
        const Item& item = items[i];
        int written;
        if (util::FileBase::Action_Skip == item.action) {
            written = writer->writeFields(item.text.c_str());
        } else if (8 == item.nBytes) {
            written = writer->writeFields(item.text.c_str(), static_cast<long long>(slots[slot++]));
        } else {
            written = writer->writeFields(item.text.c_str(), static_cast<int>(slots[slot++]));
        }
        check(1 == written);
    }
    writer.reset();
    for (const auto& field : fieldsDone) {
        const int n = items[field.second].nBytes;
        uint8_t back[8];
        check(output.read(back, static_cast<size_t>(n), field.first));
        check(0 == memcmp(back, file + field.first, static_cast<size_t>(n)));
    }

    // A string from where the fields ended, then the raw bytes after it.
    if (position <= fileSize) {
        size_t from = static_cast<size_t>(position);
        char* text = reader->readString();
        const uint8_t* end = static_cast<const uint8_t*>(memchr(file + from, 0, fileSize - from));
        if (text) {
            check(0 != end);
            const size_t length = static_cast<size_t>(end - (file + from));
            check(strlen(text) == length && 0 == memcmp(text, file + from, length));
            from += length + 1;
            free(text);
        } else {
            check(0 == end);
            from = fileSize;
        }
        std::vector<uint8_t> bytes(64);
        const int got = reader->readBytes(static_cast<int>(bytes.size()), bytes.data());
        const size_t left = fileSize - from;
        check(static_cast<size_t>(got) == (left < bytes.size() ? left : bytes.size()));
        check(0 == memcmp(bytes.data(), file + from, static_cast<size_t>(got)));
    }
    return 0;
}
