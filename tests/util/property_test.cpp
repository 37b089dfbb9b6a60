/*
 * Tests PropertyReader, which reads "name value value ..." lines from a file into a PropertyList,
 * along with the list's own setters and getters. The parse helper writes the text to a ScratchDir,
 * captures the warnings logged to stderr, and hands the returned list to a unique_ptr. Cases cover
 * line endings, repeated names, invalid names that discard the whole file, unreadable files, how
 * values are written as text and read back as bool, int or real, and assertions on bad arguments.
 */
#include "util/log.h"
#include "util/propertylist.h"
#include "util/propertyreader.h"

#include "support/scratchdir.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <memory>
#include <string>

namespace {

using qorvtest::ScratchDir;

std::unique_ptr<util::PropertyList> parse(const ScratchDir& dir, const std::string& text,
                                          std::string* log = nullptr)
{
    const std::string path = dir.write("props.txt", text);
    testing::internal::CaptureStderr();
    util::PropertyList* list = util::PropertyReader::parse(path.c_str());
    const std::string err = testing::internal::GetCapturedStderr();
    if (log) {
        *log = err;
    }
    // The caller owns the list parse returns, so wrapping it here frees it later, and a null
    // result stays null.
    return std::unique_ptr<util::PropertyList>(list);
}

TEST(PropertyReaderTest, ReadsNamesAndValues)
{
    ScratchDir dir;
    // Tabs and runs of spaces separate values, and blank or space-only lines add nothing.
    auto list = parse(dir, "size 640 480\n\ttitle\tHello  there \n  \n\nempty\nflag TRUE\n");
    ASSERT_NE(nullptr, list);
    EXPECT_EQ(640, list->getInt("size"));
    // The third argument is the value index. "size" has no index 2, so the default -1 comes back.
    EXPECT_EQ(480, list->getInt("size", 0, 1));
    EXPECT_EQ(-1, list->getInt("size", -1, 2));
    EXPECT_STREQ("Hello", list->getString("title"));
    EXPECT_STREQ("there", list->getString("title", "", 1));
    EXPECT_STREQ("none", list->getString("title", "none", 2));
    // A name without values adds nothing.
    EXPECT_STREQ("absent", list->getString("empty", "absent"));
    EXPECT_TRUE(list->getBool("flag"));
}

TEST(PropertyReaderTest, CutsLinesAtTheFileLineEnding)
{
    // Each case ends its lines differently (\n, \r\n, a lone \r, no final ending, or leading blank
    // lines), and all must give the same two properties.
    struct Case {
        const char* text;
    } cases[] = {
        {"a 1 2\nb x\n"},
        {"a 1 2\r\nb x\r\n"},
        {"a 1 2\rb x\r"},
        {"a 1 2\r\nb x"},
        {"\r\na 1 2\r\n\r\nb x\r\n"},
    };
    for (const Case& c : cases) {
        ScratchDir dir;
        auto list = parse(dir, c.text);
        ASSERT_NE(nullptr, list) << c.text;
        EXPECT_STREQ("1", list->getString("a"));
        EXPECT_STREQ("2", list->getString("a", "", 1));
        EXPECT_STREQ("x", list->getString("b"));
    }
}

TEST(PropertyReaderTest, RepeatedNameOverwritesFromTheStart)
{
    ScratchDir dir;
    auto list = parse(dir, "a 1 2 3\nb 7\na 9\n");
    ASSERT_NE(nullptr, list);
    // "a 9" replaces only index 0, so the old 2 and 3 stay behind it.
    EXPECT_STREQ("9", list->getString("a", "", 0));
    EXPECT_STREQ("2", list->getString("a", "", 1));
    EXPECT_STREQ("3", list->getString("a", "", 2));
    EXPECT_STREQ("7", list->getString("b"));
}

TEST(PropertyReaderTest, InvalidNameDiscardsTheWholeFile)
{
    struct Case {
        const char* text;
        const char* message;
    } cases[] = {
        {"width 1\n\n9lives yes\nheight 2\n",
         "PropertyReader::parse: invalid property name \"9lives\" at line 3.\n"},
        {"# comment\n", "PropertyReader::parse: invalid property name \"#\" at line 1.\n"},
        {"a 1\r\n\r\n\r\n_x 2\r\n", "PropertyReader::parse: invalid property name \"_x\" at line 4.\n"},
        {"ok 1\nbad-name 2\n", "PropertyReader::parse: invalid property name \"bad-name\" at line 2.\n"},
    };
    for (const Case& c : cases) {
        ScratchDir dir;
        std::string log;
        EXPECT_EQ(nullptr, parse(dir, c.text, &log)) << c.text;
        EXPECT_NE(std::string::npos, log.find("- WARNING ")) << log;
        const std::string end = c.message;
        ASSERT_GE(log.size(), end.size()) << log;
        // The message must end the captured log, after the warning prefix.
        EXPECT_EQ(end, log.substr(log.size() - end.size())) << log;
    }
}

TEST(PropertyReaderTest, WarningsAreLeftOutBelowTheReportingLevel)
{
    ScratchDir dir;
    // "1 2" has an invalid name, so the result is still null, but at ERROR level the warning is
    // dropped. The level is set back to INFO before the check so that later tests see the default.
    util::Log::setReportingLevel(util::LOG_LEVEL_ERROR);
    std::string log;
    EXPECT_EQ(nullptr, parse(dir, "1 2\n", &log));
    util::Log::setReportingLevel(util::LOG_LEVEL_INFO);
    EXPECT_EQ("", log);
}

TEST(PropertyReaderTest, EmptyFileGivesAnEmptyList)
{
    ScratchDir dir;
    auto list = parse(dir, "");
    ASSERT_NE(nullptr, list);
    // An empty file is valid with no properties, so a list comes back and only defaults are
    // returned.
    EXPECT_STREQ("d", list->getString("a", "d"));
}

TEST(PropertyReaderTest, FileThatCannotBeReadGivesNull)
{
    ScratchDir dir;
    const std::string missing = dir.path("missing.txt");
    testing::internal::CaptureStderr();
    EXPECT_EQ(nullptr, util::PropertyReader::parse(missing.c_str()));
    std::string log = testing::internal::GetCapturedStderr();
    EXPECT_NE(std::string::npos,
              log.find("PropertyReader::parse: failed to open file \"" + missing + "\".\n"))
        << log;

    // A folder opens like a file but cannot be read as one.
    const std::string folder = dir.path("");
    testing::internal::CaptureStderr();
    // dir.path("") names the scratch folder itself. Opening it succeeds but reading fails, so a
    // different message is expected.
    EXPECT_EQ(nullptr, util::PropertyReader::parse(folder.c_str()));
    log = testing::internal::GetCapturedStderr();
    EXPECT_NE(std::string::npos,
              log.find("PropertyReader::parse: failed to read file \"" + folder + "\".\n"))
        << log;
}

TEST(PropertyReaderTest, ValidNames)
{
    struct Case {
        const char* name;
        bool valid;
    } cases[] = {
        {"a", true},        {"Z", true},    {"abc_12_X", true}, {"a_", true}, {"", false},
        {"1a", false},      {"_a", false},  {"a-b", false},     {"a b", false},
        {"\xc3\xa9t\xc3\xa9", false},       {"a\xc3\xa9", false}, {"#", false},
        {nullptr, false},
    };
    // Names start with an ASCII letter and continue with letters, digits or underscores. Bytes
    // outside ASCII, as in UTF-8 letters, are rejected, and so is a null name.
    for (const Case& c : cases) {
        EXPECT_EQ(c.valid, util::PropertyReader::isValidName(c.name)) << (c.name ? c.name : "null");
    }
}

TEST(PropertyListTest, SetAppendsOrReplaces)
{
    util::PropertyList list;
    list.setProperty("a", "x");
    // Index 1 equals the value count, so "y" is appended, and the later index 0 replaces "x".
    list.setProperty("a", "y", 1);
    list.setProperty("a", "z", 0);
    EXPECT_STREQ("z", list.getString("a"));
    EXPECT_STREQ("y", list.getString("a", "", 1));

    // The copy keeps its own values, so changing the original afterwards leaves the copy at "z".
    util::PropertyList copy(list);
    list.setProperty("a", "changed");
    EXPECT_STREQ("z", copy.getString("a"));
}

TEST(PropertyListTest, FormatsValues)
{
    util::PropertyList list;
    list.setProperty("i", -42);
    list.setProperty("i", 2147483647, 1);
    list.setProperty("r", 1.5f);
    list.setProperty("r", FLT_MAX, 1);
    list.setProperty("r", -FLT_MAX, 2);
    list.setProperty("b", true);
    list.setProperty("b", false, 1);
    EXPECT_STREQ("-42", list.getString("i"));
    EXPECT_STREQ("2147483647", list.getString("i", "", 1));
    // Reals are written with six decimals, so FLT_MAX is spelled out in full and still reads back
    // as FLT_MAX.
    EXPECT_STREQ("1.500000", list.getString("r"));
    EXPECT_STREQ("340282346638528859811704183484516925440.000000", list.getString("r", "", 1));
    EXPECT_STREQ("-340282346638528859811704183484516925440.000000", list.getString("r", "", 2));
    EXPECT_FLOAT_EQ(FLT_MAX, list.getReal("r", 0.0f, 1));
    EXPECT_STREQ("true", list.getString("b"));
    EXPECT_STREQ("false", list.getString("b", "", 1));
}

TEST(PropertyListTest, SetsArrays)
{
    util::PropertyList list;
    const char* texts[] = {"a", "b", "c"};
    const int ints[] = {1, 2};
    const util::real reals[] = {0.25f, -2.0f};
    const bool bools[] = {false, true};
    // An array sets indices 0 to count - 1 of the name.
    list.setProperty("t", texts, 3);
    list.setProperty("i", ints, 2);
    list.setProperty("r", reals, 2);
    list.setProperty("b", bools, 2);
    EXPECT_STREQ("c", list.getString("t", "", 2));
    EXPECT_EQ(2, list.getInt("i", 0, 1));
    EXPECT_FLOAT_EQ(-2.0f, list.getReal("r", 0.0f, 1));
    EXPECT_STREQ("0.250000", list.getString("r"));
    EXPECT_FALSE(list.getBool("b", true, 0));
    EXPECT_TRUE(list.getBool("b", false, 1));
}

TEST(PropertyListTest, GettersReadText)
{
    // getBool reads true or false in any letter case, and otherwise takes the leading integer as
    // nonzero or not, so "yes" and "0.5" are false while "12abc" and "1e3" are true. getInt stops
    // at the first non-digit, giving 0 for "0.5" and 1 for "1e3", while getReal reads "1e3" as
    // 1000.
    struct Case {
        const char* text;
        bool asBool;
        int asInt;
        float asReal;
    } cases[] = {
        {"TRUE", true, 0, 0.0f},  {"true", true, 0, 0.0f},  {"FaLsE", false, 0, 0.0f},
        {"0", false, 0, 0.0f},    {"2", true, 2, 2.0f},     {"-1", true, -1, -1.0f},
        {"yes", false, 0, 0.0f},  {"12abc", true, 12, 12.0f}, {"0.5", false, 0, 0.5f},
        {"1e3", true, 1, 1000.0f},
    };
    for (const Case& c : cases) {
        util::PropertyList list;
        list.setProperty("v", c.text);
        // The default passed is the opposite of the expected value, so a pass shows the text was
        // read rather than the default returned.
        EXPECT_EQ(c.asBool, list.getBool("v", !c.asBool)) << c.text;
        EXPECT_EQ(c.asInt, list.getInt("v", 99)) << c.text;
        EXPECT_FLOAT_EQ(c.asReal, list.getReal("v", 99.0f)) << c.text;
    }
    // Defaults come back only for absent names, and getString's own default is the empty string.
    util::PropertyList list;
    EXPECT_TRUE(list.getBool("missing", true));
    EXPECT_EQ(7, list.getInt("missing", 7));
    EXPECT_FLOAT_EQ(0.5f, list.getReal("missing", 0.5f));
    EXPECT_STREQ("", list.getString("missing"));
}

TEST(PropertyListTest, ContractViolations)
{
    util::PropertyList list;
    list.setProperty("a", 1);
    // "a" holds one value, so index 2 is out of range. The index may be at most the value count,
    // and an index equal to the count appends.
    EXPECT_DEATH(list.setProperty("a", 2, 2), "Assertion failed: \\(index <= values.size\\(\\)\\)");
    EXPECT_DEATH(list.getString(nullptr), "Assertion failed: \\(0 != name\\)");
    EXPECT_DEATH(list.getInt(nullptr), "Assertion failed: \\(0 != name\\)");
    EXPECT_DEATH(list.getReal(nullptr), "Assertion failed: \\(0 != name\\)");
    EXPECT_DEATH(list.getBool(nullptr), "Assertion failed: \\(0 != name\\)");
}

}
