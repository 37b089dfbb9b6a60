/*
 * Tests IffReader, which walks the chunks of an IFF "FORM" file of type "LWO2" and reports each
 * chunk through a callback. Helpers build big-endian forms and chunks in memory and write them to
 * a ScratchDir. A Recorder callback logs every header call and data call and answers each chunk
 * with a chosen action. The tests check call order, padding of odd chunks, bad headers, failure
 * answers, truncated files, sizes that claim more than the file holds, and reading a single chunk
 * header.
 */
#include "util/filereader.h"
#include "util/iffreader.h"

#include "support/scratchdir.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

using qorvtest::ScratchDir;
using util::IffReader;

// Writes v as four bytes, most significant first, the way IFF sizes are stored.
std::string be32(uint32_t v)
{
    std::string s;
    s += static_cast<char>(v >> 24);
    s += static_cast<char>(v >> 16);
    s += static_cast<char>(v >> 8);
    s += static_cast<char>(v);
    return s;
}

// A chunk is a four-character id, a big-endian size, the data, and one zero pad byte after odd
// data unless pad is false. The size never counts the pad, so "abcde" takes 8 + 5 + 1 = 14 bytes.
std::string chunk(const char* id, const std::string& data, bool pad = true)
{
    std::string s = std::string(id, 4) + be32(static_cast<uint32_t>(data.size())) + data;
    if (pad && data.size() % 2) {
        s += '\0';
    }
    return s;
}

// The form size counts the four-byte type plus the chunks, so an empty form has size 4.
std::string form(const std::string& chunks, const char* type = "LWO2")
{
    return "FORM" + be32(static_cast<uint32_t>(4 + chunks.size())) + std::string(type, 4) + chunks;
}

// Packs four characters big-endian, matching the chunkId the callback receives for that chunk.
uint32_t id(const char* text)
{
    return static_cast<uint32_t>(static_cast<unsigned char>(text[0])) << 24
           | static_cast<uint32_t>(static_cast<unsigned char>(text[1])) << 16
           | static_cast<uint32_t>(static_cast<unsigned char>(text[2])) << 8
           | static_cast<uint32_t>(static_cast<unsigned char>(text[3]));
}

// One callback call: hasData is false for the header call and true for the data call, whose bytes
// are kept in data.
struct Call {
    uint32_t id;
    bool hasData;
    unsigned int nBytes;
    std::string data;
    bool operator==(const Call& o) const
    {
        return id == o.id && hasData == o.hasData && nBytes == o.nBytes && data == o.data;
    }
};

std::ostream& operator<<(std::ostream& out, const Call& c)
{
    return out << std::hex << c.id << std::dec << (c.hasData ? " data " : " header ") << c.nBytes
               << " \"" << c.data << "\"";
}

// Records every call; answers the first call for a chunk from `answers` by
// chunk identifier (default Success), and the data call with `dataAnswer`.
struct Recorder {
    std::vector<Call> calls;
    std::vector<std::pair<uint32_t, int>> answers;
    int dataAnswer = 1;

    // A null data pointer marks the header call, and its answer picks what the reader does with
    // the chunk.
    static int callback(unsigned int chunkId, const unsigned char* data, unsigned int nBytes,
                        void* userData)
    {
        Recorder* self = static_cast<Recorder*>(userData);
        self->calls.push_back({chunkId, data != nullptr, nBytes,
                               data ? std::string(reinterpret_cast<const char*>(data), nBytes) : ""});
        if (data) {
            return self->dataAnswer;
        }
        for (const auto& a : self->answers) {
            if (a.first == chunkId) {
                return a.second;
            }
        }
        return IffReader::Action_Success;
    }
};

bool parse(const ScratchDir& dir, const std::string& file, Recorder& recorder)
{
    const std::string path = dir.write("f.lwo", file);
    return IffReader::parse(path.c_str(), &Recorder::callback, &recorder);
}

TEST(IffReaderTest, WalksChunksInOrderWithPaddingAndData)
{
    ScratchDir dir;
    Recorder r;
    // PNTS asks for its data and so gets a second call, and BBOX is skipped. The other chunks take
    // the default Success and get only a header call.
    r.answers = {{id("PNTS"), IffReader::Action_GetChunkData}, {id("BBOX"), IffReader::Action_SkipChunk}};
    const std::string file =
        form(chunk("TAGS", "abcd") + chunk("PNTS", "12345") + chunk("BBOX", "xyz") + chunk("LAYR", ""));
    EXPECT_TRUE(parse(dir, file, r));
    // Header calls report the chunk size without the pad, so PNTS says 5 and BBOX 3, and the pad
    // bytes are passed over before the next chunk.
    const std::vector<Call> expected = {
        {id("TAGS"), false, 4, ""},  {id("PNTS"), false, 5, ""}, {id("PNTS"), true, 5, "12345"},
        {id("BBOX"), false, 3, ""},  {id("LAYR"), false, 0, ""},
    };
    EXPECT_EQ(expected, r.calls);
}

TEST(IffReaderTest, EmptyFormWalksNothing)
{
    ScratchDir dir;
    Recorder r;
    EXPECT_TRUE(parse(dir, form(""), r));
    EXPECT_TRUE(r.calls.empty());
}

TEST(IffReaderTest, BadHeadersGiveFalseWithoutCalls)
{
    // Each of these files fails before any chunk is reported: a type other than LWO2, an outer id
    // other than FORM, a form size too small for its four-byte type, a type absent from the file,
    // or a header shorter than eight bytes.
    struct Case {
        const char* what;
        std::string file;
    } cases[] = {
        {"other form type", form(chunk("TAGS", "abcd"), "ILBM")},
        {"not a FORM", "LIST" + be32(16) + "LWO2" + chunk("TAGS", "abcd")},
        {"form size 3", "FORM" + be32(3) + "LWO2"},
        {"no form type", "FORM" + be32(4)},
        {"empty file", ""},
        {"short header", "FORM"},
    };
    for (const Case& c : cases) {
        ScratchDir dir;
        Recorder r;
        EXPECT_FALSE(parse(dir, c.file, r)) << c.what;
        EXPECT_TRUE(r.calls.empty()) << c.what;
    }
    Recorder r;
    // A path that cannot be opened also gives false.
    EXPECT_FALSE(IffReader::parse("/nonexistent/f.lwo", &Recorder::callback, &r));
}

TEST(IffReaderTest, CallbackFailureEndsTheWalk)
{
    const std::string file = form(chunk("TAGS", "abcd") + chunk("PNTS", "12345"));
    // nCalls counts the calls made before the walk stops. A Fail answer or an unknown action such
    // as 7 ends it at the TAGS header call, and a data answer of 0 ends it after the TAGS data
    // call, so PNTS is never reported.
    struct Case {
        const char* what;
        int firstAnswer;
        int dataAnswer;
        size_t nCalls;
    } cases[] = {
        {"fail", IffReader::Action_Fail, 1, 1},
        {"unknown action", 7, 1, 1},
        {"data call fails", IffReader::Action_GetChunkData, 0, 2},
    };
    for (const Case& c : cases) {
        ScratchDir dir;
        Recorder r;
        r.answers = {{id("TAGS"), c.firstAnswer}};
        r.dataAnswer = c.dataAnswer;
        EXPECT_FALSE(parse(dir, file, r)) << c.what;
        EXPECT_EQ(c.nCalls, r.calls.size()) << c.what;
    }
}

TEST(IffReaderTest, ChunkLargerThanTheFormIsCut)
{
    ScratchDir dir;
    Recorder r;
    r.answers = {{id("TAGS"), IffReader::Action_GetChunkData}};
    // The form counts 6 bytes of a chunk that says 10; the file holds them all.
    const std::string file = "FORM" + be32(4 + 8 + 6) + "LWO2" + "TAGS" + be32(10) + "abcdefghij";
    // The form's 18 bytes are the type (4), the chunk header (8) and 6 data bytes. The reader
    // therefore caps the chunk at 6 and hands over "abcdef", though the file holds all 10.
    EXPECT_TRUE(parse(dir, file, r));
    const std::vector<Call> expected = {{id("TAGS"), false, 6, ""}, {id("TAGS"), true, 6, "abcdef"}};
    EXPECT_EQ(expected, r.calls);
}

TEST(IffReaderTest, OddChunkEndingTheFormNeedsNoPad)
{
    ScratchDir dir;
    Recorder r;
    // The form size is 4 + 8 + 5 = 17, and the file ends right after the data with no pad.
    const std::string file = form(chunk("TAGS", "abcde", false));
    EXPECT_TRUE(parse(dir, file, r));
    EXPECT_EQ(1u, r.calls.size());
}

TEST(IffReaderTest, TruncatedFileGivesFalse)
{
    // The whole file is 48 bytes: the 12-byte form header, then TAGS 12, PNTS 14 and LAYR 10.
    // Every shorter length from 12 up must fail, and LAYR is never reported, not even at 46 and
    // 47, where its header is whole but its data is not.
    const std::string whole = form(chunk("TAGS", "abcd") + chunk("PNTS", "12345") + chunk("LAYR", "xy"));
    for (int answer : {IffReader::Action_Success, IffReader::Action_SkipChunk,
                       IffReader::Action_GetChunkData}) {
        for (size_t length = 12; length < whole.size(); ++length) {
            ScratchDir dir;
            Recorder r;
            r.answers = {{id("TAGS"), answer}, {id("PNTS"), answer}, {id("LAYR"), answer}};
            EXPECT_FALSE(parse(dir, whole.substr(0, length), r)) << "cut at " << length;
            for (const Call& c : r.calls) {
                EXPECT_NE(id("LAYR"), c.id) << "cut at " << length;
            }
        }
    }
}

TEST(IffReaderTest, LyingSizesFailCleanly)
{
    // A form and a chunk that claim nearly 4 GiB in a file of a few bytes.
    const std::string file = "FORM" + be32(0xFFFFFFF0u) + "LWO2" + "PNTS" + be32(0xFFFFFFE0u) + "abc";
    // The chunk size fits inside the form's claim, since 0xFFFFFFF0 - 4 - 8 = 0xFFFFFFE4, so only
    // the three bytes actually in the file can make it fail. No data call may happen for either
    // answer.
    for (int answer : {IffReader::Action_SkipChunk, IffReader::Action_GetChunkData}) {
        ScratchDir dir;
        Recorder r;
        r.answers = {{id("PNTS"), answer}};
        EXPECT_FALSE(parse(dir, file, r));
        for (const Call& c : r.calls) {
            EXPECT_FALSE(c.hasData);
        }
    }
}

TEST(IffReaderTest, ReadsChunkHeaders)
{
    ScratchDir dir;
    const std::string path = dir.write("h.bin", "TAGS" + be32(0x01020304) + "PN");
    std::unique_ptr<util::FileReader> reader(util::FileReader::open(path.c_str(), util::Endianness_Big));
    ASSERT_NE(nullptr, reader);
    unsigned int chunkId = 0;
    unsigned int size = 0;
    // readChunkHeader reads an id and a big-endian size from the reader's current position.
    EXPECT_TRUE(IffReader::readChunkHeader(*reader, chunkId, size));
    EXPECT_EQ(id("TAGS"), chunkId);
    EXPECT_EQ(0x01020304u, size);
    // Only "PN" is left, too short for another header, so the call gives false.
    EXPECT_FALSE(IffReader::readChunkHeader(*reader, chunkId, size));
}

}
