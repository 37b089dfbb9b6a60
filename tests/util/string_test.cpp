/*
 * Checks the narrow and wide string helpers against tables of cases, running each case through
 * both forms by widening the narrow inputs and expectations. Helpers that return a new string give
 * a heap block, which take copies into a standard string and frees, so every result is compared by
 * value and a null result reads as "<null>". Death tests pin the assertion text of each
 * precondition, which names the function and the failed condition. Tokens from explode are
 * compared with an independently written splitter, and strtok calls are interleaved with explode
 * to show that explode leaves strtok's state alone.
 */
#include "util/string.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

// Copies a returned heap string and frees it, so no call site needs its own cleanup; a null result
// becomes the text "<null>" and can still be compared.
std::string take(char* heap)
{
    std::string result = heap ? heap : "<null>";
    free(heap);
    return result;
}

std::wstring take(wchar_t* heap)
{
    std::wstring result = heap ? heap : L"<null>";
    free(heap);
    return result;
}

// Widens byte by byte, one wide character per char with no decoding, so the same ASCII case tables
// can drive the wide helpers.
std::wstring wide(const std::string& s)
{
    return std::wstring(s.begin(), s.end());
}

// Gives append a heap block for its first argument; append takes that string over, and only the
// pointer it returns is freed afterwards.
char* heap(const char* s)
{
    return strdup(s);
}

wchar_t* heap(const wchar_t* s)
{
    return util::strdup_w(s);
}

TEST(String, WhitespaceIsExactlyTheSixCharacters)
{
    // Walks all 256 byte values; only tab, line feed, vertical tab, form feed, carriage return and
    // space (codes 9 to 13 and 32) count, in both the narrow and the wide check.
    for (int c = 0; c < 256; ++c) {
        const bool expected = 9 == c || 10 == c || 11 == c || 12 == c || 13 == c || 32 == c;
        EXPECT_EQ(expected, util::is_whitespace(static_cast<char>(c))) << c;
        EXPECT_EQ(expected, util::is_whitespace_w(static_cast<wchar_t>(c))) << c;
    }
    // The Unicode no-break space and em space are not whitespace either, so the wide check stays
    // ASCII-only.
    EXPECT_FALSE(util::is_whitespace_w(0x00A0));
    EXPECT_FALSE(util::is_whitespace_w(0x2003));
}

TEST(String, EmptyAndTrim)
{
    struct Case {
        const char* str;
        bool empty;
        const char* trimmed;
    } cases[] = {
        {"", true, ""},
        {"   ", true, "   "},
        {" \t\n\v\f\r", true, " \t\n\v\f\r"},
        {"  ab \t", false, "ab"},
        {"ab", false, "ab"},
        {"\ta b\r\n", false, "a b"},
        {" x", false, "x"},
        {"x ", false, "x"},
        {"\xA0x\xA0", false, "\xA0x\xA0"},
    };
    // A string of only whitespace is empty, yet trim returns it unchanged, as with "   ".
    // Otherwise trim drops whitespace at both ends and keeps it inside, so "\ta b\r\n" becomes "a
    // b". The 0xA0 byte is neither whitespace nor trimmed.
    for (const Case& c : cases) {
        EXPECT_EQ(c.empty, util::is_empty(c.str)) << c.str;
        // trim returns a fresh heap copy even when nothing changes, and take frees it.
        EXPECT_EQ(c.trimmed, take(util::trim(c.str))) << c.str;
        EXPECT_EQ(c.empty, util::is_empty_w(wide(c.str).c_str())) << c.str;
        EXPECT_EQ(wide(c.trimmed), take(util::trim_w(wide(c.str).c_str()))) << c.str;
    }
}

TEST(String, AppendTakesTheFirstString)
{
    // append returns the joined result, "ab" + "cd" = "abcd"; an empty string on either side gives
    // the other one back.
    EXPECT_EQ("abcd", take(util::append(heap("ab"), "cd")));
    EXPECT_EQ("cd", take(util::append(heap(""), "cd")));
    EXPECT_EQ("ab", take(util::append(heap("ab"), "")));
    EXPECT_EQ(L"abcd", take(util::append_w(heap(L"ab"), L"cd")));
}

TEST(String, InsertAndReplaceAtAPosition)
{
    struct Case {
        const char* str;
        int start;
        int n;
        const char* text;
        const char* expected;
    } cases[] = {
        {"hello", 1, 3, "EY", "hEYo"},
        {"hello", 0, 0, "> ", "> hello"},
        {"hello", 5, 0, "!", "hello!"},
        {"hello", 0, 5, "", ""},
        {"hello", 2, 1, "LLL", "heLLLlo"},
        {"", 0, 0, "x", "x"},
    };
    // replace keeps the first start characters, drops the next n and puts text in their place:
    // "hello" at 1 with 3 keeps "h", drops "ell", adds "EY" and keeps "o", giving "hEYo". When n
    // is zero the same case must also hold for insert, which is replace without removal.
    for (const Case& c : cases) {
        EXPECT_EQ(c.expected, take(util::replace(c.str, c.start, c.n, c.text))) << c.str << " " << c.start;
        EXPECT_EQ(wide(c.expected), take(util::replace_w(wide(c.str).c_str(), c.start, c.n, wide(c.text).c_str())));
        if (0 == c.n) {
            EXPECT_EQ(c.expected, take(util::insert(c.str, c.start, c.text)));
            EXPECT_EQ(wide(c.expected), take(util::insert_w(wide(c.str).c_str(), c.start, wide(c.text).c_str())));
        }
    }
    // In the single-character forms the char replaces the range or is inserted like a
    // one-character text.
    EXPECT_EQ("hXo", take(util::replace("hello", 1, 3, 'X')));
    EXPECT_EQ(L"hXo", take(util::replace_w(L"hello", 1, 3, L'X')));
    EXPECT_EQ("heXllo", take(util::insert("hello", 2, 'X')));
    EXPECT_EQ(L"heXllo", take(util::insert_w(L"hello", 2, L'X')));
}

TEST(StringDeathTest, PositionsOutsideTheString)
{
    // EXPECT_DEATH takes a regular expression, so the parentheses of the assertion text are
    // escaped. The range rule is start <= length - n, which for "hello" at 4 with 2 needs 4 <= 3
    // and fails.
    const char* range = "Assertion failed: \\(0 <= start && start <= length - n\\), function replace";
    EXPECT_DEATH(util::replace("hello", 4, 2, "x"), range);
    EXPECT_DEATH(util::replace("hello", -1, 1, "x"), range);
    // length - n is 5 - 2147483647, far below zero, so the range test fails for any start.
    EXPECT_DEATH(util::replace("hello", 0, 2147483647, "x"), range);
    // Range first, then the sign of n.
    EXPECT_DEATH(util::replace("hello", 2, -1, "x"), "\\(n >= 0\\), function replace");
    // With n = -1, length - n is 6, so 9 <= 6 fails on range; at start 2 the range holds (2 <= 6)
    // and only the sign check stops the call.
    EXPECT_DEATH(util::replace("hello", 9, -1, "x"), range);
    EXPECT_DEATH(util::replace_w(L"hello", 4, 2, L"x"), "\\(0 <= start && start <= length - n\\), function replace_w");
    // insert accepts an index up to length, which appends at the end, so 6 is the first index past
    // "hello".
    EXPECT_DEATH(util::insert("hello", 6, "x"), "\\(0 <= index && index <= length\\), function insert");
    EXPECT_DEATH(util::insert("hello", -1, 'x'), "\\(0 <= index && index <= length\\), function insert");
    EXPECT_DEATH(util::insert_w(L"hello", 6, L"x"), "\\(0 <= index && index <= length\\), function insert_w");
}

TEST(StringDeathTest, NullStrings)
{
    // Each null argument trips its own assertion, which names the parameter; append checks both of
    // its strings.
    EXPECT_DEATH(util::is_empty(0), "\\(0 != str\\), function is_empty");
    EXPECT_DEATH(util::trim(0), "\\(0 != str\\), function trim");
    EXPECT_DEATH(util::trim_w(0), "\\(0 != str\\), function trim_w");
    EXPECT_DEATH(util::append(0, "x"), "\\(0 != str1\\), function append");
    EXPECT_DEATH(util::append(heap("x"), 0), "\\(0 != str2\\), function append");
    EXPECT_DEATH(util::replace(0, 0, 0, "x"), "\\(0 != str\\), function replace");
    EXPECT_DEATH(util::insert("x", 0, static_cast<const char*>(0)), "\\(0 != text\\), function insert");
    EXPECT_DEATH(util::strdup_w(0), "\\(0 != str\\), function strdup_w");
}

std::vector<std::string> exploded(const char* str, const char* delimiters)
{
    // explode fills the vector with heap tokens that the caller owns; each one goes through take
    // so it is freed after copying.
    std::vector<char*> tokens;
    util::explode(str, delimiters, tokens);
    std::vector<std::string> result;
    for (char* token : tokens) {
        result.push_back(take(token));
    }
    return result;
}

std::vector<std::wstring> exploded_w(const wchar_t* str, const wchar_t* delimiters)
{
    std::vector<wchar_t*> tokens;
    util::explode_w(str, delimiters, tokens);
    std::vector<std::wstring> result;
    for (wchar_t* token : tokens) {
        result.push_back(take(token));
    }
    return result;
}

// Splitting at runs of delimiter characters, written independently.
std::vector<std::string> reference_split(const std::string& str, const std::string& delimiters)
{
    std::vector<std::string> result;
    std::string current;
    for (char c : str) {
        // A delimiter closes the current token, and an empty token is never kept, so a run of
        // delimiters makes one cut and leading or trailing delimiters add nothing.
        if (std::string::npos != delimiters.find(c)) {
            if (!current.empty()) {
                result.push_back(current);
            }
            current.clear();
        } else {
            current += c;
        }
    }
    if (!current.empty()) {
        result.push_back(current);
    }
    return result;
}

TEST(String, ExplodeAndReplaceWithDelimiters)
{
    struct Case {
        const char* str;
        const char* delimiters;
        const char* text;
        const char* replaced;
    } cases[] = {
        {",,a,,b,", ",", "; ", "a; b"},
        {"   a   b ", " ", "_", "a_b"},
        {"a b\tc", " \t", "", "abc"},
        {"abc", ",", "-", "abc"},
        {"", ",", "-", ""},
        {",,,", ",", "-", ""},
        {"x.y;z", ".;", "/", "x/y/z"},
        {"a,b", "", "-", "a,b"},
    };
    // explode and its wide form must both match the reference split. replace with delimiters joins
    // the same tokens with text between them: ",,a,,b," with "; " gives "a; b", and empty
    // delimiters leave the whole string as one token.
    for (const Case& c : cases) {
        const std::vector<std::string> expected = reference_split(c.str, c.delimiters);
        EXPECT_EQ(expected, exploded(c.str, c.delimiters)) << c.str;
        std::vector<std::wstring> wideExpected;
        for (const std::string& token : expected) {
            wideExpected.push_back(wide(token));
        }
        EXPECT_EQ(wideExpected, exploded_w(wide(c.str).c_str(), wide(c.delimiters).c_str())) << c.str;
        EXPECT_EQ(c.replaced, take(util::replace(c.str, c.delimiters, c.text))) << c.str;
        EXPECT_EQ(wide(c.replaced), take(util::replace_w(wide(c.str).c_str(), wide(c.delimiters).c_str(), wide(c.text).c_str())));
    }
    // For this form a null string is not an error: it gives an empty string, and explode of null
    // gives no tokens.
    EXPECT_EQ("", take(util::replace(static_cast<const char*>(0), ",", "-")));
    EXPECT_EQ(L"", take(util::replace_w(static_cast<const wchar_t*>(0), L",", L"-")));
    EXPECT_EQ("a+b", take(util::replace(",a,b", ",", '+')));
    EXPECT_EQ(L"a+b", take(util::replace_w(L",a,b", L",", L'+')));

    std::vector<char*> tokens;
    util::explode(0, ' ', tokens);
    EXPECT_TRUE(tokens.empty());
    // With a single delimiter character, runs of spaces again collapse, giving just "a" and "b".
    util::explode("  a   b ", ' ', tokens);
    ASSERT_EQ(2u, tokens.size());
    EXPECT_EQ("a", take(tokens[0]));
    EXPECT_EQ("b", take(tokens[1]));
    std::vector<wchar_t*> wideTokens;
    util::explode_w(L"  a   b ", L' ', wideTokens);
    ASSERT_EQ(2u, wideTokens.size());
    EXPECT_EQ(L"a", take(wideTokens[0]));
    EXPECT_EQ(L"b", take(wideTokens[1]));
}

TEST(String, ExplodeLeavesTheCallersTokenizerAlone)
{
    // strtok keeps one hidden position between calls; if explode used strtok, the calls after it
    // would not resume with "two" and "three".
    char text[] = "one two three";
    char* first = strtok(text, " ");
    ASSERT_STREQ("one", first);
    EXPECT_EQ((std::vector<std::string>{"x", "y"}), exploded("x,y", ","));
    EXPECT_STREQ("two", strtok(0, " "));
    EXPECT_STREQ("three", strtok(0, " "));
}

TEST(String, Join)
{
    struct Case {
        std::vector<const char*> strings;
        const char* separator;
        const char* expected;
    } cases[] = {
        {{"", "a"}, ",", "a"},
        {{"a", "", "b"}, ",", "a,,b"},
        {{}, ",", ""},
        {{"a"}, ",", "a"},
        {{"", "", "a", "b"}, ", ", "a, b"},
        {{"a", "b", "c"}, "", "abc"},
        {{"a", ""}, "--", "a--"},
    };
    // The expected results show when the separator goes in: empty strings before the first
    // non-empty one add nothing ({"", "", "a", "b"} gives "a, b"), later ones do ({"a", ""} with
    // "--" gives "a--"), and an empty list gives an empty string.
    for (const Case& c : cases) {
        EXPECT_EQ(c.expected, take(util::join(c.strings, c.separator)));
        std::vector<std::wstring> wideStrings;
        for (const char* s : c.strings) {
            wideStrings.push_back(wide(s));
        }
        // Pointers are taken only once wideStrings is complete, because growing that vector can
        // move the strings and leave earlier c_str pointers dangling.
        std::vector<const wchar_t*> widePointers;
        for (const std::wstring& s : wideStrings) {
            widePointers.push_back(s.c_str());
        }
        EXPECT_EQ(wide(c.expected), take(util::join_w(widePointers, wide(c.separator).c_str())));
    }
    EXPECT_EQ("a|b", take(util::join(std::vector<const char*>{"a", "b"}, '|')));
    EXPECT_EQ(L"a|b", take(util::join_w(std::vector<const wchar_t*>{L"a", L"b"}, L'|')));
}

TEST(String, LineEnding)
{
    const char* fallback = "<default>";
    struct Case {
        const char* str;
        const char* expected;
    } cases[] = {
        {"a\r\nb\r\n", "\r\n"},
        {"a\nb\r\nc", "\n"},
        {"a\rb\nc", "\r"},
        {"a\rb\r\nc", "\r"},
        {"a\rb", "\r"},
        {"a\nb", "\n"},
        {"\r\n", "\r\n"},
        {"\r", "\r"},
        {"no line break", "<default>"},
        {"", "<default>"},
    };
    // The first line break in the string decides: "a\nb\r\nc" gives "\n" and "a\rb\r\nc" gives
    // "\r", while a carriage return followed by a line feed counts as "\r\n". With no break at
    // all, the fallback is returned.
    for (const Case& c : cases) {
        EXPECT_STREQ(c.expected, util::get_line_ending(c.str, fallback)) << c.str;
        const wchar_t* wideFallback = L"<default>";
        EXPECT_EQ(wide(c.expected), std::wstring(util::get_line_ending_w(wide(c.str).c_str(), wideFallback)));
    }
    // EXPECT_EQ on two char pointers compares addresses, so this checks that the fallback pointer
    // itself comes back; a null string also returns it.
    EXPECT_EQ(fallback, util::get_line_ending("none", fallback)) << "the default itself, not a copy";
    EXPECT_EQ(fallback, util::get_line_ending(0, fallback));
    const wchar_t* wideFallback = L"x";
    EXPECT_EQ(wideFallback, util::get_line_ending_w(0, wideFallback));
}

TEST(String, WideCopy)
{
    // Non-ASCII characters, including one outside the Basic Multilingual Plane, must survive the
    // copy unchanged, in a new block at another address.
    const wchar_t* original = L"Gr\u00FC\u00DFe \U0001F600";
    wchar_t* copy = util::strdup_w(original);
    EXPECT_NE(original, copy);
    EXPECT_EQ(std::wstring(original), take(copy));
    EXPECT_EQ(L"", take(util::strdup_w(L"")));
}

}
