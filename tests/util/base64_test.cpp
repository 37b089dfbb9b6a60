/*
 * Tests util::Base64 through two helpers that wrap its in-out length convention. encode hands back
 * text it allocates with new[] and sets the length to the text's length. decode hands back bytes
 * it allocates with malloc, or null with a negative length on failure. The tests check the RFC
 * vectors, line breaks after 64 characters with a final line break, decoding with or without line
 * breaks, rejection of text that is not Base64, and that decoding stops at the given length.
 */
#include "util/base64.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

// length goes in as the byte count and comes back as the text length, which must equal the
// string's length. lengthOut exposes it.
std::string encode(const std::string& bytes, int* lengthOut = nullptr)
{
    int length = static_cast<int>(bytes.size());
    char* text = util::Base64::encode(reinterpret_cast<const unsigned char*>(bytes.data()), length);
    EXPECT_NE(nullptr, text);
    if (!text) {
        return "";
    }
    std::string result(text);
    EXPECT_EQ(static_cast<int>(result.size()), length);
    if (lengthOut) {
        *lengthOut = length;
    }
    // delete[], because this is how the test frees the text that encode returns.
    delete[] text;
    return result;
}

// The decoded bytes, or "<failed>" when decoding reported a failure.
std::string decode(const std::string& text)
{
    int length = static_cast<int>(text.size());
    unsigned char* bytes =
        util::Base64::decode(reinterpret_cast<const unsigned char*>(text.data()), length);
    if (!bytes) {
        // A failure must come with a negative length.
        EXPECT_LT(length, 0) << text;
        return "<failed>";
    }
    EXPECT_GE(length, 0);
    std::string result(reinterpret_cast<const char*>(bytes), static_cast<size_t>(length));
    // The decoded bytes are freed with free, unlike encode's text.
    free(bytes);
    return result;
}

// RFC 4648, section 10.
const struct {
    const char* bytes;
    const char* text;
} RFC4648[] = {
    {"", ""},
    {"f", "Zg=="},
    {"fo", "Zm8="},
    {"foo", "Zm9v"},
    {"foob", "Zm9vYg=="},
    {"fooba", "Zm9vYmE="},
    {"foobar", "Zm9vYmFy"},
};

TEST(Base64Test, EncodesTheRfcVectorsWithAFinalLineBreak)
{
    for (const auto& v : RFC4648) {
        // Empty input encodes to empty text with no line break. Every other vector gets a final
        // "\n".
        const std::string expected = *v.text ? std::string(v.text) + "\n" : std::string();
        EXPECT_EQ(expected, encode(v.bytes)) << v.bytes;
    }
    int length = 0;
    encode("abc", &length);
    // 3 bytes give 4 characters plus the line break, so 5.
    EXPECT_EQ(5, length);
}

TEST(Base64Test, BreaksLinesAfter64Characters)
{
    struct Case {
        size_t nBytes;
        std::vector<size_t> lineLengths;
    } cases[] = {
        {47, {64}},
        {48, {64}},
        {49, {64, 4}},
        {96, {64, 64}},
        {100, {64, 64, 8}},
    };
    for (const Case& c : cases) {
        std::string bytes;
        for (size_t i = 0; i < c.nBytes; ++i) {
            // The multiplier makes the bytes vary across the whole byte range once they are cut to
            // char.
            bytes += static_cast<char>(i * 37 + 11);
        }
        const std::string text = encode(bytes);
        std::vector<size_t> lines;
        size_t start = 0;
        for (size_t end = text.find('\n'); end != std::string::npos; end = text.find('\n', start)) {
            lines.push_back(end - start);
            start = end + 1;
        }
        // start reaches the end of the text only when the last character is a line break.
        EXPECT_EQ(text.size(), start) << "text ends with a line break";
        EXPECT_EQ(c.lineLengths, lines) << c.nBytes << " bytes";
        EXPECT_EQ(bytes, decode(text));
    }
}

TEST(Base64Test, DecodesTheRfcVectorsWithAndWithoutLineBreaks)
{
    for (const auto& v : RFC4648) {
        const std::string text = v.text;
        EXPECT_EQ(v.bytes, decode(text)) << text;
        EXPECT_EQ(v.bytes, decode(text + "\n")) << text;
        EXPECT_EQ(v.bytes, decode(text + "\r\n")) << text;
    }
    // Line breaks in the middle, LF or CRLF, are skipped as well.
    EXPECT_EQ("foobar", decode("Zm9v\nYmFy\n"));
    EXPECT_EQ("foobar", decode("Zm9v\r\nYmFy"));
}

TEST(Base64Test, DecodesLongTextOnOneLine)
{
    std::string bytes;
    for (int i = 0; i < 1000; ++i) {
        bytes += static_cast<char>((i * 131 + 7) & 0xFF);
    }
    std::string text = encode(bytes);
    EXPECT_EQ(bytes, decode(text));
    std::string oneLine;
    for (char c : text) {
        if (c != '\n') {
            oneLine += c;
        }
    }
    // The same text with every line break removed must still decode.
    EXPECT_EQ(bytes, decode(oneLine));
}

TEST(Base64Test, ReportsTextThatIsNotBase64AsAFailure)
{
    const char* bad[] = {
        "!!!!", "Zm9v!", "Zm9vY", "Zg=", "Zg===", "Z===", "====", "=Zg=", "Zg==Zg==",
        "Zm-v", "Zm_v",
    };
    for (const char* text : bad) {
        EXPECT_EQ("<failed>", decode(text)) << text;
    }
    // A negative input length fails and leaves a negative length.
    int length = -5;
    EXPECT_EQ(nullptr, util::Base64::decode(reinterpret_cast<const unsigned char*>("Zg=="), length));
    EXPECT_GT(0, length);
}

TEST(Base64Test, DecodesOnlyTheGivenLength)
{
    // Only the first 4 characters are read, which gives 3 bytes.
    int length = 4;
    unsigned char* bytes =
        util::Base64::decode(reinterpret_cast<const unsigned char*>("Zm9vYmFy"), length);
    ASSERT_NE(nullptr, bytes);
    EXPECT_EQ(3, length);
    EXPECT_EQ(0, memcmp("foo", bytes, 3));
    free(bytes);
}

}
