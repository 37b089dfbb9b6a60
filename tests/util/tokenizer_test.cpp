/*
 * Tests the tokenizer, which works on its own copy of a text and hands out one token per call to
 * next until it returns null, and the CString value class. Two flags choose whether empty tokens
 * are skipped and whether the delimiter string is one whole sequence or a set of single
 * characters. Delimiters are passed on each call and may differ from call to call. The CString
 * tests cover copying, the null state, assignment, and an ordering in which null sorts first.
 */
#include "util/cstring.h"
#include "util/tokenizer.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

std::vector<std::string> all_tokens(util::Tokenizer& tokenizer, const char* delimiters)
{
    std::vector<std::string> tokens;
    // Stops after 101 tokens, so a tokenizer that never returns null fails the comparison instead
    // of looping forever.
    for (const char* token = tokenizer.next(delimiters); token; token = tokenizer.next(delimiters)) {
        tokens.push_back(token);
        if (tokens.size() > 100) {
            break;
        }
    }
    return tokens;
}

TEST(TokenizerTest, CutsAtDelimiters)
{
    struct Case {
        const char* text;
        const char* delimiters;
        bool skipEmpty;
        bool atomic;
        std::vector<std::string> expected;
    } cases[] = {
        {"a,b,,c", ",", false, false, {"a", "b", "", "c"}},
        {"a,b,,c", ",", true, false, {"a", "b", "c"}},
        {",a,", ",", false, false, {"", "a", ""}},
        {",a,", ",", true, false, {"a"}},
        {"l1\r\nl2\r\n", "\r\n", false, true, {"l1", "l2", ""}},
        {"l1\r\n\r\nl3", "\r\n", false, true, {"l1", "", "l3"}},
        {"l1\r\nl2\r\n", "\r\n", true, true, {"l1", "l2"}},
        // A set cuts at every single character of the set.
        {"l1\r\nl2", "\r\n", false, false, {"l1", "", "l2"}},
        {"a--b-c", "--", false, true, {"a", "b-c"}},
        {"a b\tc", " \t", true, false, {"a", "b", "c"}},
        {"abc", "", false, true, {"abc"}},
        {"abc", "", false, false, {"abc"}},
        {"abc", ",", false, false, {"abc"}},
        {"", ",", false, false, {""}},
        {"", ",", true, false, {}},
        {",,,", ",", true, false, {}},
    };
    // With atomic set, the whole delimiter string makes one cut ("--" splits "a--b-c" into "a" and
    // "b-c"). Empty delimiters never cut, and an empty text gives one empty token unless empty
    // tokens are skipped.
    for (const Case& c : cases) {
        util::Tokenizer tokenizer(c.text, c.skipEmpty, c.atomic);
        EXPECT_EQ(c.skipEmpty, tokenizer.isSkipEmpty());
        EXPECT_EQ(c.atomic, tokenizer.isDelimiterAtomic());
        EXPECT_EQ(c.expected, all_tokens(tokenizer, c.delimiters))
            << "text \"" << c.text << "\" delimiters \"" << c.delimiters << "\"";
        // Once the text is used up, next keeps returning null.
        EXPECT_EQ(nullptr, tokenizer.next(c.delimiters));
    }
}

TEST(TokenizerTest, DelimitersMayChangeBetweenCalls)
{
    // Made with the text alone; each call cuts at whatever delimiters it is given.
    util::Tokenizer tokenizer("key=a b;next=c");
    EXPECT_STREQ("key", tokenizer.next("="));
    EXPECT_STREQ("a b", tokenizer.next(";"));
    EXPECT_STREQ("next", tokenizer.next("="));
    // Null delimiters take the rest.
    EXPECT_STREQ("c", tokenizer.next(nullptr));
    // Taking the rest leaves nothing behind, so the next call gives null.
    EXPECT_EQ(nullptr, tokenizer.next("="));
}

TEST(TokenizerTest, NextNoSkipKeepsEmptyTokensOfASkippingTokenizer)
{
    // Made with the text alone, yet nextNoSkip still returns the empty token between the two
    // commas.
    util::Tokenizer tokenizer("a,,b");
    EXPECT_STREQ("a", tokenizer.nextNoSkip(","));
    EXPECT_STREQ("", tokenizer.nextNoSkip(","));
    EXPECT_STREQ("b", tokenizer.nextNoSkip(","));
    EXPECT_EQ(nullptr, tokenizer.nextNoSkip(","));
}

TEST(TokenizerTest, TokensLiveInAPrivateCopy)
{
    char text[] = "a,b";
    util::Tokenizer tokenizer(text);
    const char* first = tokenizer.next(",");
    // Changing the caller's buffer after construction leaves the returned token alone, and the
    // tokenizer writes nothing into that buffer.
    text[0] = 'x';
    EXPECT_STREQ("a", first);
    EXPECT_STREQ("x,b", text);
    EXPECT_STREQ("b", tokenizer.next(","));
}

TEST(TokenizerTest, NullTextIsAContractViolation)
{
    EXPECT_DEATH(util::Tokenizer tokenizer(nullptr), "Assertion failed: \\(0 != str\\)");
}

TEST(CStringTest, CopiesAndLength)
{
    char text[] = "abc";
    util::CString s(text);
    text[0] = 'x';
    EXPECT_STREQ("abc", s.getCString());
    EXPECT_EQ(3u, s.getLength());

    util::CString copy(s);
    EXPECT_NE(s.getCString(), copy.getCString());
    EXPECT_STREQ("abc", copy.getCString());

    util::CString null;
    EXPECT_EQ(nullptr, null.getCString());
    EXPECT_EQ(0u, null.getLength());

    copy = null;
    EXPECT_EQ(nullptr, copy.getCString());
    copy = s;
    EXPECT_STREQ("abc", copy.getCString());
    // Assigning through an alias makes this a self-assignment, which must keep the contents.
    util::CString& self = copy;
    copy = self;
    EXPECT_STREQ("abc", copy.getCString());
}

TEST(CStringTest, ComparisonsTreatNullAsSmallest)
{
    struct Case {
        const char* left;
        const char* right;
        bool equal;
        bool less;
    } cases[] = {
        {nullptr, nullptr, true, false},
        {nullptr, "", false, true},
        {"", nullptr, false, false},
        {"", "", true, false},
        {"a", "b", false, true},
        {"b", "a", false, false},
        {"ab", "abc", false, true},
        {"abc", "abc", true, false},
        {"B", "a", false, true},
    };
    // Null is less than every string, even the empty one, and equals only null. Other strings
    // compare byte by byte, so "B" < "a" and a prefix sorts before the longer string.
    for (const Case& c : cases) {
        const util::CString left(c.left);
        const util::CString right(c.right);
        // Null is shown as "(null)" because streaming a null char pointer is not allowed.
        const char* l = c.left ? c.left : "(null)";
        const char* r = c.right ? c.right : "(null)";
        EXPECT_EQ(c.equal, left == right) << l << " == " << r;
        EXPECT_EQ(!c.equal, left != right) << l << " != " << r;
        EXPECT_EQ(c.less, left < right) << l << " < " << r;
    }
    const util::CString same("x");
    EXPECT_FALSE(same < same);
}

}
