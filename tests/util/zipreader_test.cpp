/*
 * Tests the ZIP reader against archives written by minizip, checking listing, existence, reads,
 * and failure on broken input. Archives are built from a fixed set of members, and some tests then
 * patch raw bytes: find_headers locates a member's local header and central directory entry, and
 * with_sizes rewrites the sizes both of them declare. read_member turns each read into the
 * member's bytes or "<failed>", and checks that a failed read leaves no block and no size. One
 * test measures the largest allocation during a read to show that implausible sizes are refused
 * before any memory is requested.
 */
#include "util/zipreader.h"

#include "support/realtimewatch.h"
#include "support/scratchdir.h"

#include <gtest/gtest.h>
#include <minizip/zip.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

using qorvtest::ScratchDir;

// One archive member; deflated selects deflate compression, and otherwise the member is stored.
struct Member {
    std::string name;
    std::string data;
    bool deflated;
};

// Repeating lines that compress well, cut to exactly n bytes.
std::string text_data(size_t n)
{
    std::string s;
    for (size_t i = 0; s.size() < n; ++i) {
        s += "line " + std::to_string(i % 97) + " of the deflated member\n";
    }
    return s.substr(0, n);
}

// Deterministic pseudo-random bytes from a fixed seed, each taken from the top byte of the state,
// so the content is the same on every run.
std::string binary_data(size_t n)
{
    std::string s;
    uint32_t x = 12345;
    for (size_t i = 0; i < n; ++i) {
        x = x * 1103515245u + 12345u;
        s += static_cast<char>(x >> 24);
    }
    return s;
}

// Built once on first use and shared by every test: a large deflated text, stored binary data, an
// empty member, and a nested name with a space and mixed case.
const std::vector<Member>& members()
{
    static const std::vector<Member> m = {
        {"readme.txt", text_data(20000), true},
        {"Image.bin", binary_data(300), false},
        {"empty", "", false},
        {"dir/Mixed Case.txt", "Hello", true},
    };
    return m;
}

// Writes the archive with minizip's writer.
std::string write_zip(const ScratchDir& dir, const std::vector<Member>& list,
                      const std::string& name = "a.zip")
{
    const std::string path = dir.path(name);
    zipFile zf = zipOpen(path.c_str(), APPEND_STATUS_CREATE);
    // EXPECT rather than ASSERT, because gtest's ASSERT macros only work in functions that return
    // void.
    EXPECT_NE(nullptr, zf);
    for (const Member& m : list) {
        zip_fileinfo info;
        memset(&info, 0, sizeof(info));
        // Method 0 stores the data uncompressed. No extra fields or comments are written, so the
        // data follows the local header and name directly.
        EXPECT_EQ(ZIP_OK, zipOpenNewFileInZip(zf, m.name.c_str(), &info, nullptr, 0, nullptr, 0,
                                              nullptr, m.deflated ? Z_DEFLATED : 0,
                                              m.deflated ? Z_DEFAULT_COMPRESSION : 0));
        // An empty member gets no write call, only open and close.
        if (!m.data.empty()) {
            EXPECT_EQ(ZIP_OK, zipWriteInFileInZip(zf, m.data.data(), static_cast<unsigned>(m.data.size())));
        }
        EXPECT_EQ(ZIP_OK, zipCloseFileInZip(zf));
    }
    EXPECT_EQ(ZIP_OK, zipClose(zf, nullptr));
    return path;
}

// Reads a member: its bytes, or "<failed>" (after checking that a failure
// leaves no block and no size behind).
std::string read_member(const util::ZipReader& zip, const char* name)
{
    void* data = nullptr;
    unsigned int nBytes = 0;
    // After a failed read, both outputs must still read as untouched: a null block and a zero
    // size.
    if (!zip.readFile(name, &data, &nBytes)) {
        EXPECT_EQ(nullptr, data) << name;
        EXPECT_EQ(0u, nBytes) << name;
        return "<failed>";
    }
    EXPECT_NE(nullptr, data) << name;
    std::string result(static_cast<const char*>(data), nBytes);
    free(data);
    return result;
}

std::vector<std::string> list(const util::ZipReader& zip)
{
    // getFileList hands out heap names, which are copied and then freed.
    std::vector<char*> names;
    zip.getFileList(names);
    std::vector<std::string> result(names.begin(), names.end());
    for (char* n : names) {
        free(n);
    }
    return result;
}

// Reads four bytes as a little-endian number, the byte order that ZIP headers use.
uint32_t le32(const std::string& s, size_t at)
{
    return static_cast<uint32_t>(static_cast<unsigned char>(s[at]))
           | static_cast<uint32_t>(static_cast<unsigned char>(s[at + 1])) << 8
           | static_cast<uint32_t>(static_cast<unsigned char>(s[at + 2])) << 16
           | static_cast<uint32_t>(static_cast<unsigned char>(s[at + 3])) << 24;
}

void put_le32(std::string& s, size_t at, uint32_t v)
{
    for (int i = 0; i < 4; ++i) {
        s[at + i] = static_cast<char>(v >> (8 * i));
    }
}

// Offsets of the member's local header and central directory entry.
void find_headers(const std::string& zip, const std::string& name, size_t& local, size_t& central)
{
    // Scans every offset. A local header's name starts 30 bytes in, and a central entry's name 46
    // bytes in, after their fixed fields; a later match overwrites an earlier one.
    local = central = std::string::npos;
    for (size_t at = 0; at + 46 <= zip.size(); ++at) {
        if (0 == zip.compare(at, 4, "PK\x03\x04") && 0 == zip.compare(at + 30, name.size(), name)) {
            local = at;
        }
        if (0 == zip.compare(at, 4, "PK\x01\x02") && 0 == zip.compare(at + 46, name.size(), name)) {
            central = at;
        }
    }
    ASSERT_NE(std::string::npos, local) << name;
    ASSERT_NE(std::string::npos, central) << name;
}

// Rewrites the sizes that both headers of the member declare.
std::string with_sizes(const std::string& zip, const std::string& name, int64_t compressedDelta,
                       uint32_t uncompressed)
{
    size_t local = 0;
    size_t central = 0;
    find_headers(zip, name, local, central);
    // The compressed size sits at offset 18 of the local header and offset 20 of the central
    // entry, with the uncompressed size 4 bytes later in each. Both headers are rewritten so they
    // agree. The delta is added to the old compressed size and wraps at 32 bits.
    std::string patched = zip;
    put_le32(patched, local + 18, static_cast<uint32_t>(le32(zip, local + 18) + compressedDelta));
    put_le32(patched, local + 22, uncompressed);
    put_le32(patched, central + 20, static_cast<uint32_t>(le32(zip, central + 20) + compressedDelta));
    put_le32(patched, central + 24, uncompressed);
    return patched;
}

TEST(ZipReaderTest, ListsAndReadsMembers)
{
    ScratchDir dir;
    util::ZipReader zip(write_zip(dir, members()).c_str());
    std::vector<std::string> expectedNames;
    for (const Member& m : members()) {
        expectedNames.push_back(m.name);
        EXPECT_TRUE(zip.exists(m.name.c_str())) << m.name;
        EXPECT_EQ(m.data, read_member(zip, m.name.c_str())) << m.name;
    }
    // The listing keeps the order in which the members were written.
    EXPECT_EQ(expectedNames, list(zip));
    // Reading again, in another order, gives the same.
    EXPECT_EQ("Hello", read_member(zip, "dir/Mixed Case.txt"));
    EXPECT_EQ(members()[0].data, read_member(zip, "readme.txt"));
}

TEST(ZipReaderTest, EmptyMemberReadsAsZeroBytes)
{
    ScratchDir dir;
    util::ZipReader zip(write_zip(dir, members()).c_str());
    void* data = nullptr;
    // nBytes starts at 99 to show that a successful read writes zero into it.
    unsigned int nBytes = 99;
    EXPECT_TRUE(zip.readFile("empty", &data, &nBytes));
    EXPECT_EQ(0u, nBytes);
    free(data);
}

TEST(ZipReaderTest, NamesAreExactAndCaseSensitive)
{
    ScratchDir dir;
    util::ZipReader zip(write_zip(dir, members()).c_str());
    // Lookups are exact: a different case, a missing folder part, a bare folder prefix, a name
    // prefix and the empty name all fail.
    const char* absent[] = {"README.TXT", "image.bin", "dir/mixed case.txt", "Mixed Case.txt",
                            "dir/", "readme", "missing", ""};
    for (const char* name : absent) {
        EXPECT_FALSE(zip.exists(name)) << name;
        EXPECT_EQ("<failed>", read_member(zip, name)) << name;
    }
}

TEST(ZipReaderTest, ArchiveWithoutMembers)
{
    ScratchDir dir;
    util::ZipReader zip(write_zip(dir, {}).c_str());
    EXPECT_TRUE(list(zip).empty());
    EXPECT_FALSE(zip.exists("a"));
}

TEST(ZipReaderTest, FilesThatAreNotArchivesFailCleanly)
{
    ScratchDir dir;
    const std::string zipBytes = ScratchDir::read(write_zip(dir, members()));
    struct Case {
        const char* what;
        std::string path;
    } cases[] = {
        {"missing file", dir.path("missing.zip")},
        {"empty file", dir.write("empty.zip", "")},
        {"text file", dir.write("text.zip", "this is not a zip archive\n")},
        {"zip signature only", dir.write("sig.zip", "PK\x05\x06")},
        {"folder", dir.path("")},
        {"cut in half", dir.write("half.zip", zipBytes.substr(0, zipBytes.size() / 2))},
    };
    // A missing path, an empty file, plain text, a bare signature, the scratch folder itself and
    // half an archive all behave like an archive with no members.
    for (const Case& c : cases) {
        util::ZipReader zip(c.path.c_str());
        EXPECT_FALSE(zip.exists("readme.txt")) << c.what;
        EXPECT_EQ("<failed>", read_member(zip, "readme.txt")) << c.what;
        EXPECT_TRUE(list(zip).empty()) << c.what;
    }
}

TEST(ZipReaderTest, TruncatedArchiveNeverGivesWrongData)
{
    ScratchDir dir;
    const std::string zipBytes = ScratchDir::read(write_zip(dir, members()));
    // Lengths step by 1 + length / 50: every length up to 50, then gaps of about 2% of the length
    // (50, 52, 54, ...). A read may fail at any cut, but a read that succeeds must give the
    // member's exact bytes.
    for (size_t length = 0; length < zipBytes.size(); length += 1 + length / 50) {
        util::ZipReader zip(dir.write("cut.zip", zipBytes.substr(0, length)).c_str());
        for (const Member& m : members()) {
            const std::string read = read_member(zip, m.name.c_str());
            if (read != "<failed>") {
                EXPECT_EQ(m.data, read) << m.name << " cut at " << length;
            }
        }
    }
}

TEST(ZipReaderTest, MemberThatEndsShortFails)
{
    ScratchDir dir;
    const std::string zipBytes = ScratchDir::read(write_zip(dir, members()));
    const std::string& text = members()[0].data;
    struct Case {
        const char* what;
        std::string name;
        int64_t compressedDelta;
        uint32_t uncompressed;
    } cases[] = {
        {"deflated member claims more", "readme.txt", 0, static_cast<uint32_t>(text.size() + 1000)},
        {"deflated member claims one more byte", "readme.txt", 0,
         static_cast<uint32_t>(text.size() + 1)},
        {"deflated member claims less", "readme.txt", 0, static_cast<uint32_t>(text.size() - 10)},
        {"stored member claims more", "Image.bin", 0, 400},
        {"stored member runs into the next", "Image.bin", 20, 320},
        {"deflated member claims 4 GiB", "readme.txt", 0, 0xFFFFFFF0u},
        {"stored member claims 4 GiB", "Image.bin", 0xFFFFFF00ll - 300, 0xFFFFFF00u},
    };
    // Each case patches one member's declared sizes. The 300-byte stored member claiming 320
    // bytes, with 20 more compressed bytes, would read 20 bytes of the next header. Adding
    // 0xFFFFFF00 - 300 to 300 makes its compressed size equal the claimed 0xFFFFFF00. Each case
    // must fail while another member still reads.
    for (const Case& c : cases) {
        const std::string path = dir.write("patched.zip", with_sizes(zipBytes, c.name, c.compressedDelta,
                                                                     c.uncompressed));
        util::ZipReader zip(path.c_str());
        EXPECT_EQ("<failed>", read_member(zip, c.name.c_str())) << c.what;
        // The other members stay readable.
        EXPECT_EQ("Hello", read_member(zip, "dir/Mixed Case.txt")) << c.what;
    }
}

// A member's declared size is judged against the archive before a block of
// that size is asked for: a 4 GiB claim in a small archive never reaches the
// allocator (the system would often grant it, and the read would only fail
// afterwards).
TEST(ZipReaderTest, ImplausibleSizeIsRefusedBeforeAnyAllocation)
{
    ScratchDir dir;
    const std::string zipBytes = ScratchDir::read(write_zip(dir, members()));
    const struct {
        const char* what;
        std::string name;
        int64_t compressedDelta;
        uint32_t uncompressed;
    } cases[] = {
        {"deflated member claims 4 GiB", "readme.txt", 0, 0xFFFFFFF0u},
        {"stored member claims 4 GiB", "Image.bin", 0, 0xFFFFFF00u},
        {"deflated member claims 2049 times its compressed size", "readme.txt", 0, 0},
    };
    for (const auto& c : cases) {
        std::string patched = zipBytes;
        uint32_t uncompressed = c.uncompressed;
        // Zero marks the third case, whose claim is computed as the member's compressed size from
        // the central entry times 2049.
        if (0 == uncompressed) {
            size_t local = 0;
            size_t central = 0;
            find_headers(zipBytes, c.name, local, central);
            uncompressed = le32(zipBytes, central + 20) * 2049;
        }
        const std::string path = dir.write("patched.zip", with_sizes(zipBytes, c.name, c.compressedDelta, uncompressed));
        util::ZipReader zip(path.c_str());
        // The watch spans only the read, so the largest block it sees must stay below the claimed
        // size.
        qorvtest::RealTimeWatch watch;
        const std::string read = read_member(zip, c.name.c_str());
        watch.stop();
        EXPECT_EQ("<failed>", read) << c.what;
        EXPECT_LT(watch.largestAllocation(), uncompressed) << c.what;
    }
    // The watch sees a plausible member's block.
    util::ZipReader zip(write_zip(dir, members()).c_str());
    qorvtest::RealTimeWatch watch;
    EXPECT_EQ(members()[0].data, read_member(zip, "readme.txt"));
    watch.stop();
    EXPECT_GE(watch.largestAllocation(), members()[0].data.size());
}

TEST(ZipReaderTest, CorruptDataFailsTheChecksum)
{
    ScratchDir dir;
    std::string zipBytes = ScratchDir::read(write_zip(dir, members()));
    size_t local = 0;
    size_t central = 0;
    find_headers(zipBytes, "Image.bin", local, central);
    // Stored data follows the 30-byte local header and the name; byte 100 of Image.bin's 300 bytes
    // has its low bit flipped.
    const size_t dataAt = local + 30 + strlen("Image.bin");
    zipBytes[dataAt + 100] = static_cast<char>(zipBytes[dataAt + 100] ^ 0x01);
    util::ZipReader zip(dir.write("corrupt.zip", zipBytes).c_str());
    // The directory still lists the member; only reading its data fails.
    EXPECT_TRUE(zip.exists("Image.bin"));
    EXPECT_EQ("<failed>", read_member(zip, "Image.bin"));
}

TEST(ZipReaderTest, NullOutputsAreContractViolations)
{
    ScratchDir dir;
    util::ZipReader zip(write_zip(dir, members()).c_str());
    void* data = nullptr;
    unsigned int nBytes = 0;
    // Null output pointers trip assertions that name the parameter, even for an empty member.
    EXPECT_DEATH(zip.readFile("empty", nullptr, &nBytes), "Assertion failed: \\(0 != data\\)");
    EXPECT_DEATH(zip.readFile("empty", &data, nullptr), "Assertion failed: \\(0 != nBytes\\)");
}

}
