/*
 * Tests the binary field layer, where a format string of "%N" items (an N-byte number, N being 1,
 * 2, 4 or 8) and ".N" items (N bytes skipped or zero-filled) drives FileBase::parseField,
 * FileReader::readFields and FileWriter::writeFields in a chosen byte order. Each test builds its
 * files in a ScratchDir and reads them back, checking both the bytes and the item counts the calls
 * return. Strings, raw bytes, failed opens and assertion deaths on bad arguments are covered as
 * well.
 */
#include "util/filebase.h"
#include "util/filereader.h"
#include "util/filewriter.h"
#include "util/system.h"

#include "support/scratchdir.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>

namespace {

using qorvtest::ScratchDir;
using util::Endianness_Big;
using util::Endianness_Little;
using util::FileBase;

// Each int is cast to a single char, so 0xDE becomes that one byte.
std::string bytes(std::initializer_list<int> values)
{
    std::string result;
    for (int v : values) {
        result += static_cast<char>(v);
    }
    return result;
}

TEST(SystemTest, ByteOrderConversions)
{
    // The expected values assume a little-endian host: big-endian input comes back byte-swapped
    // (0x1234 becomes 0x3412), and little-endian input comes back unchanged.
    EXPECT_EQ(0x3412u, util::System::convertBigEndianToNative16(0x1234));
    EXPECT_EQ(0x78563412u, util::System::convertBigEndianToNative32(0x12345678u));
    EXPECT_EQ(0x0807060504030201ull, util::System::convertBigEndianToNative64(0x0102030405060708ull));
    EXPECT_EQ(0x1234u, util::System::convertLittleEndianToNative16(0x1234));
    EXPECT_EQ(0x12345678u, util::System::convertLittleEndianToNative32(0x12345678u));
    EXPECT_EQ(0x0102030405060708ull,
              util::System::convertLittleEndianToNative64(0x0102030405060708ull));
}

TEST(FileBaseTest, ParsesFieldItems)
{
    struct Item {
        FileBase::Action action;
        int nBytes;
    };
    // items is the expected sequence of parsed items, and endsAtInvalidItem says the walk stops on
    // a character other than the format's terminator.
    struct Case {
        const char* format;
        std::vector<Item> items;
        bool endsAtInvalidItem;
    } cases[] = {
        {"%4.2", {{FileBase::Action_Field, 4}, {FileBase::Action_Skip, 2}}, false},
        {"%1%2%4%8", {{FileBase::Action_Field, 1}, {FileBase::Action_Field, 2},
                      {FileBase::Action_Field, 4}, {FileBase::Action_Field, 8}}, false},
        {"%2.2%4", {{FileBase::Action_Field, 2}, {FileBase::Action_Skip, 2},
                    {FileBase::Action_Field, 4}}, false},
        {".12%1", {{FileBase::Action_Skip, 12}, {FileBase::Action_Field, 1}}, false},
        {".0", {{FileBase::Action_Skip, 0}}, false},
        {".2147483647", {{FileBase::Action_Skip, 2147483647}}, false},
        {"", {}, false},
        {"%3", {}, true},
        {"%", {}, true},
        {".a", {}, true},
        {".", {}, true},
        {"a%4", {}, true},
        {"%4 %4", {{FileBase::Action_Field, 4}}, true},
        // A count beyond the byte-count type ends the format.
        {".2147483648", {}, true},
        {".99999999999999999999999", {}, true},
    };
    for (const Case& c : cases) {
        const char* rest = c.format;
        size_t i = 0;
        // Each parseField call takes one item and returns the position just past it, or null when
        // no item can be read there. So "%4 %4" yields one field and stops at the space, and
        // ".2147483648", one past the largest int, yields nothing.
        for (;; ++i) {
            // These sentinels make a returned item fail the checks below if it left action or
            // nBytes untouched.
            FileBase::Action action = FileBase::Action_Skip;
            int nBytes = -1;
            const char* next = FileBase::parseField(rest, &action, &nBytes);
            if (!next) {
                break;
            }
            ASSERT_LT(i, c.items.size()) << c.format;
            EXPECT_EQ(c.items[i].action, action) << c.format << " item " << i;
            EXPECT_EQ(c.items[i].nBytes, nBytes) << c.format << " item " << i;
            // Every item read must consume at least one character, or this loop would never end.
            EXPECT_GT(next, rest);
            rest = next;
        }
        EXPECT_EQ(c.items.size(), i) << c.format;
        // rest points at the terminator only when the whole format was valid.
        EXPECT_EQ(c.endsAtInvalidItem, *rest != '\0') << c.format;
    }
}

TEST(FileReaderTest, ReadsFieldsInEitherByteOrder)
{
    ScratchDir dir;
    // The file holds 00 01 00 00 00 02. Big-endian "%2%4" reads 1 then 2, while little-endian
    // reads 0x0100 = 256 then 0x02000000 = 33554432.
    const std::string path = dir.write("f.bin", bytes({0, 1, 0, 0, 0, 2}));
    struct Case {
        util::Endianness endianness;
        uint16_t first;
        uint32_t second;
    } cases[] = {
        {Endianness_Big, 1, 2},
        {Endianness_Little, 256, 33554432},
    };
    for (const Case& c : cases) {
        std::unique_ptr<util::FileReader> reader(util::FileReader::open(path.c_str(), c.endianness));
        ASSERT_NE(nullptr, reader);
        EXPECT_EQ(c.endianness, reader->getEndianness());
        uint16_t first = 0;
        uint32_t second = 0;
        EXPECT_EQ(2, reader->readFields("%2%4", &first, &second));
        EXPECT_EQ(c.first, first);
        EXPECT_EQ(c.second, second);
        // At the end of the file the count says how many items were done.
        EXPECT_EQ(0, reader->readFields("%1", &first));
        // Three bytes back from the end is position 3. "%1.1%1%1" reads byte 3 (0) into a, skips
        // byte 4, reads byte 5 (2) into b, then meets the end, so three of its four items count,
        // the skip among them.
        EXPECT_TRUE(reader->seek(-3, FileBase::SeekOrigin_End));
        EXPECT_EQ(3, reader->getPosition());
        uint8_t a = 0;
        uint8_t b = 0;
        EXPECT_EQ(3, reader->readFields("%1.1%1%1", &a, &b, &first));
        EXPECT_EQ(0u, a);
        EXPECT_EQ(2u, b);
    }
}

TEST(FileWriterTest, WritesFieldsWithPaddingInEitherByteOrder)
{
    // The expected 17 bytes are the low byte 0x12, the low two bytes 0x3456 in the case's order,
    // two zero bytes for ".2", then the four-byte and eight-byte values, each reversed in the
    // little-endian case.
    struct Case {
        util::Endianness endianness;
        std::string expected;
    } cases[] = {
        {Endianness_Big, bytes({0x12, 0x34, 0x56, 0, 0, 0x78, 0x9A, 0xBC, 0xDE, 1, 2, 3, 4, 5, 6, 7,
                                8})},
        {Endianness_Little, bytes({0x12, 0x56, 0x34, 0, 0, 0xDE, 0xBC, 0x9A, 0x78, 8, 7, 6, 5, 4,
                                   3, 2, 1})},
    };
    for (const Case& c : cases) {
        ScratchDir dir;
        const std::string path = dir.path("out.bin");
        {
            // The writer lives in its own block so that its destructor runs before the file is
            // read back below.
            std::unique_ptr<util::FileWriter> writer(util::FileWriter::open(path.c_str(), c.endianness));
            ASSERT_NE(nullptr, writer);
            // Only the low bytes of each int go out.
            EXPECT_EQ(5, writer->writeFields("%1%2.2%4%8", 0x7712, 0x11113456, 0x789ABCDE,
                                             static_cast<long long>(0x0102030405060708ll)));
        }
        EXPECT_EQ(c.expected, ScratchDir::read(path));

        std::unique_ptr<util::FileReader> reader(util::FileReader::open(path.c_str(), c.endianness));
        ASSERT_NE(nullptr, reader);
        uint8_t f1 = 0;
        uint16_t f2 = 0;
        uint32_t f4 = 0;
        uint64_t f8 = 0;
        // The reader passes over the two padding bytes itself, so the five counted items include
        // the skip and the 8-byte field lines up.
        EXPECT_EQ(5, reader->readFields("%1%2.2%4%8", &f1, &f2, &f4, &f8));
        EXPECT_EQ(0x12u, f1);
        EXPECT_EQ(0x3456u, f2);
        EXPECT_EQ(0x789ABCDEu, f4);
        EXPECT_EQ(0x0102030405060708ull, f8);
    }
}

TEST(FileWriterTest, StringsAndBytesRoundTrip)
{
    ScratchDir dir;
    const std::string path = dir.path("s.bin");
    // The lengths include the empty string and lie on both sides of 256 and 512. Each string
    // repeats the letter 'a' + length % 26, so length 300 gives 'o'.
    const size_t lengths[] = {0, 1, 255, 256, 257, 300, 512, 1000};
    {
        std::unique_ptr<util::FileWriter> writer(util::FileWriter::open(path.c_str(), Endianness_Big));
        ASSERT_NE(nullptr, writer);
        for (size_t length : lengths) {
            const std::string s(length, static_cast<char>('a' + length % 26));
            // The count includes the terminating zero byte, so length 0 writes one byte.
            EXPECT_EQ(static_cast<int>(length) + 1, writer->writeString(s.c_str()));
        }
        EXPECT_EQ(3, writer->writeBytes(3, "xyz"));
        EXPECT_EQ(0, writer->writeBytes(0, "xyz"));
    }
    std::unique_ptr<util::FileReader> reader(util::FileReader::open(path.c_str(), Endianness_Big));
    ASSERT_NE(nullptr, reader);
    for (size_t length : lengths) {
        char* s = reader->readString();
        ASSERT_NE(nullptr, s);
        EXPECT_EQ(std::string(length, static_cast<char>('a' + length % 26)), s);
        free(s);
    }
    char buffer[8] = {};
    // Only the three bytes left in the file are read, and buffer was zeroed so it stays
    // terminated. A second read at the end gives 0.
    EXPECT_EQ(3, reader->readBytes(8, buffer));
    EXPECT_STREQ("xyz", buffer);
    EXPECT_EQ(0, reader->readBytes(8, buffer));
}

TEST(FileReaderTest, StringWithoutTerminatorGivesNull)
{
    ScratchDir dir;
    // The file has no zero byte at all, not even when empty, so readString finds no terminator and
    // gives null.
    for (size_t length : {0, 5, 256, 600}) {
        const std::string path = dir.write("s.bin", std::string(length, 'q'));
        std::unique_ptr<util::FileReader> reader(util::FileReader::open(path.c_str(), Endianness_Big));
        ASSERT_NE(nullptr, reader);
        EXPECT_EQ(nullptr, reader->readString()) << length;
    }
}

TEST(FileReaderTest, OpenFailuresGiveNull)
{
    ScratchDir dir;
    EXPECT_EQ(nullptr, util::FileReader::open(dir.path("missing").c_str(), Endianness_Big));
    // The writer fails because the folder in its path does not exist.
    EXPECT_EQ(nullptr, util::FileWriter::open(dir.path("no/such/folder").c_str(), Endianness_Big));
}

TEST(FileBaseTest, ContractViolations)
{
    FileBase::Action action;
    int nBytes;
    // The patterns are regexes, so parentheses and the pipe are escaped. A default-built FileBase
    // hits an assert(0) in its constructor.
    EXPECT_DEATH(FileBase base, "Assertion failed: \\(0\\), function FileBase");
    EXPECT_DEATH(FileBase::parseField(nullptr, &action, &nBytes), "Assertion failed: \\(0 != format\\)");
    EXPECT_DEATH(FileBase::parseField("%1", nullptr, &nBytes), "Assertion failed: \\(0 != action\\)");
    EXPECT_DEATH(FileBase::parseField("%1", &action, nullptr), "Assertion failed: \\(0 != nBytes\\)");
    // 2 is neither of the two byte orders the constructor accepts.
    EXPECT_DEATH(util::FileReader(tmpfile(), static_cast<util::Endianness>(2)),
                 "Assertion failed: \\(Endianness_Big == endianness \\|\\| Endianness_Little == endianness\\)");

    // Reader and writer wrap a tmpfile() stream so that the null-format checks can be reached.
    util::FileReader reader(tmpfile(), Endianness_Big);
    EXPECT_DEATH(reader.readFields(nullptr), "Assertion failed: \\(0 != format\\)");
    util::FileWriter writer(tmpfile(), Endianness_Big);
    EXPECT_DEATH(writer.writeFields(nullptr), "Assertion failed: \\(0 != format\\)");
    EXPECT_DEATH(writer.writeString(nullptr), "Assertion failed: \\(0 != str\\)");
}

}
