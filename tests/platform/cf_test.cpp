/*
 * Tests the platform's CoreFoundation subset: strings and encodings, constant strings, retain
 * counts, four-char codes, number conversion, arrays, dictionaries and POSIX file URLs. Each
 * Create or Copy is paired with a CFRelease. Retain counts are read around container operations to
 * show that containers retain what they hold and release it when it is replaced or destroyed.
 * Invalid input (a wrong encoding, a null pointer, a negative length, an unknown number type or a
 * non-absolute path) is expected to give null rather than a partial object.
 */
#include "cf/CoreFoundation.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>

namespace {

TEST(CoreFoundation, StringsCheckTheirEncoding)
{
    // "Peak Hold" has 9 characters, so the 16-byte buffer fits it with its terminator.
    CFStringRef ascii = CFStringCreateWithCString(kCFAllocatorDefault, "Peak Hold", kCFStringEncodingASCII);
    ASSERT_NE(nullptr, ascii);
    EXPECT_EQ(CFStringGetTypeID(), CFGetTypeID(ascii));
    EXPECT_EQ(9, CFStringGetLength(ascii));
    char buffer[16];
    EXPECT_TRUE(CFStringGetCString(ascii, buffer, sizeof buffer, kCFStringEncodingASCII));
    EXPECT_STREQ("Peak Hold", buffer);
    // A capacity of 9 leaves no byte for the terminator, so the call fails. The buffer is expected
    // to read as empty afterwards, not as a truncated copy.
    EXPECT_FALSE(CFStringGetCString(ascii, buffer, 9, kCFStringEncodingASCII)) << "no room for the terminator";
    EXPECT_STREQ("", buffer);
    // Equality and hashing go by content, so a created string and a constant with the same text
    // match, as dictionary keys require.
    EXPECT_TRUE(CFEqual(ascii, CFSTR("Peak Hold")));
    EXPECT_EQ(CFHash(ascii), CFHash(CFSTR("Peak Hold")));
    CFRelease(ascii);

    // Bytes above 0x7F are not ASCII, so creation fails rather than substituting characters.
    EXPECT_EQ(nullptr, CFStringCreateWithCString(kCFAllocatorDefault, "caf\xc3\xa9", kCFStringEncodingASCII));
    // A multi-byte sequence cut off at the end of the text is refused.
    EXPECT_EQ(nullptr, CFStringCreateWithCString(kCFAllocatorDefault, "bad \xc3", kCFStringEncodingUTF8));
    EXPECT_EQ(nullptr, CFStringCreateWithCString(kCFAllocatorDefault, "\xed\xa0\x80", kCFStringEncodingUTF8))
        << "a surrogate is no UTF-8";
    EXPECT_EQ(nullptr, CFStringCreateWithCString(kCFAllocatorDefault, nullptr, kCFStringEncodingUTF8));
    CFStringRef utf8 = CFStringCreateWithCString(kCFAllocatorDefault, "caf\xc3\xa9", kCFStringEncodingUTF8);
    ASSERT_NE(nullptr, utf8);
    // Asked for ASCII, this string gives no direct pointer; asked for UTF-8, it gives its stored
    // bytes.
    EXPECT_EQ(nullptr, CFStringGetCStringPtr(utf8, kCFStringEncodingASCII));
    EXPECT_STREQ("caf\xc3\xa9", CFStringGetCStringPtr(utf8, kCFStringEncodingUTF8));
    CFRelease(utf8);
}

TEST(CoreFoundation, ConstantStringsAreSharedAndNotCounted)
{
    // The same literal gives the same object each time.
    CFStringRef a = CFSTR("com.quorvane.hwk.data");
    EXPECT_EQ(a, CFSTR("com.quorvane.hwk.data"));
    // Constant strings are not reference counted: two releases leave the object readable.
    CFRelease(a);
    CFRelease(a);
    EXPECT_STREQ("com.quorvane.hwk.data", CFStringGetCStringPtr(a, kCFStringEncodingASCII));
}

TEST(CoreFoundation, RetainAndReleaseCount)
{
    const UInt8 bytes[3] = {1, 2, 3};
    CFDataRef data = CFDataCreate(kCFAllocatorDefault, bytes, 3);
    // A new object starts at a count of 1, and CFRetain returns its argument.
    EXPECT_EQ(1, CFGetRetainCount(data));
    EXPECT_EQ(data, CFRetain(data));
    EXPECT_EQ(2, CFGetRetainCount(data));
    CFRelease(data);
    EXPECT_EQ(1, CFGetRetainCount(data));
    EXPECT_EQ(3, CFDataGetLength(data));
    EXPECT_EQ(0, memcmp(bytes, CFDataGetBytePtr(data), 3));
    CFRelease(data);
    // A null byte pointer with a nonzero length is refused, as is a negative length. A null
    // pointer with length 0 makes an empty object.
    EXPECT_EQ(nullptr, CFDataCreate(kCFAllocatorDefault, nullptr, 1));
    EXPECT_EQ(nullptr, CFDataCreate(kCFAllocatorDefault, bytes, -1));
    CFDataRef empty = CFDataCreate(kCFAllocatorDefault, nullptr, 0);
    EXPECT_EQ(0, CFDataGetLength(empty));
    CFRelease(empty);
}

// The first character is the high byte; a character above 0x7F stays one
// byte and does not spread its sign over the others.
TEST(CoreFoundation, FourCharCodesPutTheFirstCharacterHighest)
{
    // For "aufx" the first character 'a' (0x61) lands in the top byte: 0x61<<24 | 0x75<<16 |
    // 0x66<<8 | 0x78 = 0x61756678. The static_assert shows the code can be computed at compile
    // time.
    static_assert(platform::four_char_code("aufx") == 0x61756678u, "a code is a constant");
    const struct {
        FourCharCode code;
        FourCharCode expected;
    } cases[] = {
        {platform::four_char_code("aufx"), 0x61756678u},
        {platform::four_char_code("QOrv"), 0x514F7276u},
        {platform::four_char_code("a b "), 0x61206220u},
        {platform::four_char_code("\xa9xyz"), 0xA978797Au},
        {platform::four_char_code("zzz\xff"), 0x7A7A7AFFu},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.expected, c.code);
    }
}

TEST(CoreFoundation, NumbersConvertAndReportLoss)
{
    SInt32 i = 0x51534C56;
    CFNumberRef n = CFNumberCreate(kCFAllocatorDefault, kCFNumberSInt32Type, &i);
    SInt64 wide = 0;
    // Widening a 32-bit integer to 64 bits or to a double is exact, so both conversions report
    // success; 0x51534C56 is 1364413526 in decimal.
    EXPECT_TRUE(CFNumberGetValue(n, kCFNumberSInt64Type, &wide));
    EXPECT_EQ(0x51534C56, wide);
    Float64 real = 0;
    EXPECT_TRUE(CFNumberGetValue(n, kCFNumberFloat64Type, &real));
    EXPECT_EQ(1364413526.0, real);
    CFRelease(n);

    Float64 half = 2.5;
    CFNumberRef h = CFNumberCreate(kCFAllocatorDefault, kCFNumberFloat64Type, &half);
    SInt32 truncated = 0;
    // Putting 2.5 into an SInt32 would drop the fraction, so the call reports loss. 2.5 is exact
    // in a Float32, so narrowing it succeeds.
    EXPECT_FALSE(CFNumberGetValue(h, kCFNumberSInt32Type, &truncated));
    Float32 narrow = 0;
    EXPECT_TRUE(CFNumberGetValue(h, kCFNumberFloat32Type, &narrow));
    EXPECT_EQ(2.5f, narrow);
    CFRelease(h);

    SInt64 big = 1ll << 40;
    CFNumberRef b = CFNumberCreate(kCFAllocatorDefault, kCFNumberSInt64Type, &big);
    // 2^40 is 1099511627776, above the SInt32 maximum of 2147483647, so the conversion reports
    // loss.
    EXPECT_FALSE(CFNumberGetValue(b, kCFNumberSInt32Type, &truncated));
    CFRelease(b);
    // A type value the implementation doesn't accept gives no number.
    EXPECT_EQ(nullptr, CFNumberCreate(kCFAllocatorDefault, 99, &big));
}

TEST(CoreFoundation, ArraysRetainTheirValues)
{
    CFStringRef s = CFStringCreateWithCString(kCFAllocatorDefault, "1", kCFStringEncodingASCII);
    const void* values[2] = {s, CFSTR("2")};
    // With kCFTypeArrayCallBacks the array retains each value: s goes from 1 to 2, and back to 1
    // when the array is released.
    CFArrayRef array = CFArrayCreate(kCFAllocatorDefault, values, 2, &kCFTypeArrayCallBacks);
    ASSERT_NE(nullptr, array);
    EXPECT_EQ(2, CFGetRetainCount(s));
    EXPECT_EQ(2, CFArrayGetCount(array));
    EXPECT_EQ(s, CFArrayGetValueAtIndex(array, 0));
    // Indices past the end or below zero give null instead of reading outside the array.
    EXPECT_EQ(nullptr, CFArrayGetValueAtIndex(array, 2));
    EXPECT_EQ(nullptr, CFArrayGetValueAtIndex(array, -1));
    CFRelease(array);
    EXPECT_EQ(1, CFGetRetainCount(s));
    const void* withNull[1] = {nullptr};
    // A null value cannot be retained, so an array containing one is refused.
    EXPECT_EQ(nullptr, CFArrayCreate(kCFAllocatorDefault, withNull, 1, &kCFTypeArrayCallBacks));
    CFRelease(s);
}

TEST(CoreFoundation, DictionariesCompareKeysByValue)
{
    CFMutableDictionaryRef d = CFDictionaryCreateMutable(kCFAllocatorDefault, 0, &kCFTypeDictionaryKeyCallBacks,
                                                         &kCFTypeDictionaryValueCallBacks);
    ASSERT_NE(nullptr, d);
    EXPECT_EQ(CFDictionaryGetTypeID(), CFGetTypeID(d));
    CFStringRef key = CFStringCreateWithCString(kCFAllocatorDefault, "name", kCFStringEncodingASCII);
    CFStringRef v1 = CFStringCreateWithCString(kCFAllocatorDefault, "one", kCFStringEncodingASCII);
    CFDictionarySetValue(d, key, v1);
    EXPECT_EQ(2, CFGetRetainCount(v1));
    // A different string object with the same text finds the entry, because keys compare by value.
    EXPECT_EQ(v1, CFDictionaryGetValue(d, CFSTR("name")));
    EXPECT_TRUE(CFDictionaryContainsKey(d, CFSTR("name")));
    EXPECT_FALSE(CFDictionaryContainsKey(d, CFSTR("other")));

    // The copy retains v1 as well, which makes its count 3. Replacing the value in the copy
    // releases it back to 2.
    CFMutableDictionaryRef copy = CFDictionaryCreateMutableCopy(kCFAllocatorDefault, 0, d);
    EXPECT_TRUE(CFEqual(d, copy));
    CFDictionarySetValue(copy, CFSTR("name"), CFSTR("two"));
    EXPECT_FALSE(CFEqual(d, copy));
    EXPECT_EQ(2, CFGetRetainCount(v1)) << "the replaced value was released by the copy";
    EXPECT_EQ(1, CFDictionaryGetCount(copy));
    CFDictionaryRemoveValue(copy, CFSTR("name"));
    EXPECT_EQ(0, CFDictionaryGetCount(copy));
    CFRelease(copy);
    CFRelease(d);
    // With both dictionaries released, key and v1 are back to 1: only the test's own references
    // remain.
    EXPECT_EQ(1, CFGetRetainCount(v1));
    EXPECT_EQ(1, CFGetRetainCount(key));
    CFRelease(v1);
    CFRelease(key);
    EXPECT_EQ(nullptr, CFDictionaryCreateMutableCopy(kCFAllocatorDefault, 0, nullptr));
    // An object of another type passed as a dictionary is refused, so the copy checks the type of
    // its source.
    EXPECT_EQ(nullptr, CFDictionaryCreateMutableCopy(kCFAllocatorDefault, 0,
                                                     reinterpret_cast<CFDictionaryRef>(CFSTR("x"))));
}

TEST(CoreFoundation, FileUrlsKeepPosixPaths)
{
    // Passing true marks the URL as a directory. The path copied back loses the doubled trailing
    // slash.
    CFURLRef folder = CFURLCreateWithFileSystemPath(kCFAllocatorDefault, CFSTR("/opt/plugins//"),
                                                    kCFURLPOSIXPathStyle, true);
    ASSERT_NE(nullptr, folder);
    EXPECT_TRUE(CFURLHasDirectoryPath(folder));
    CFStringRef path = CFURLCopyFileSystemPath(folder, kCFURLPOSIXPathStyle);
    EXPECT_STREQ("/opt/plugins", CFStringGetCStringPtr(path, kCFStringEncodingUTF8));
    CFRelease(path);
    CFRelease(folder);
    // A relative path is refused.
    EXPECT_EQ(nullptr, CFURLCreateWithFileSystemPath(kCFAllocatorDefault, CFSTR("relative"), kCFURLPOSIXPathStyle,
                                                     false));
}

}
