#include "scan/model/Utf16.h"

#include <gtest/gtest.h>

namespace scan {
namespace {

// Names reach the exports as UTF-8 whatever they hold: a lone surrogate, which NTFS allows in
// a name, becomes U+FFFD instead of bytes no reader accepts.
TEST(Utf16, NamesBecomeUtf8) {
    const struct {
        std::u16string name;
        std::string utf8;
    } cases[] = {
        {u"", ""},
        {u"abc.txt", "abc.txt"},
        {u"\x7F\x80", "\x7F\xC2\x80"},
        {u"数据", "\xE6\x95\xB0\xE6\x8D\xAE"},
        {u"a\U0001F600b",
         "a\xF0\x9F\x98\x80"
         "b"},
        {u"abcd\xD800", "abcd\xEF\xBF\xBD"},
        {u"\xDC00xy", "\xEF\xBF\xBDxy"},
        {u"\xD800\xD800\xDC00", "\xEF\xBF\xBD\xF0\x90\x80\x80"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ToUtf8(c.name), c.utf8) << c.utf8;
        std::string appended = "x";
        AppendUtf8(c.name, appended);
        EXPECT_EQ(appended, "x" + c.utf8);
    }
}

TEST(Utf16, Utf8BackWithInvalidBytesAsReplacements) {
    EXPECT_EQ(FromUtf8("a\xE6\x95\xB0\xF0\x9F\x98\x80"), u"a数\U0001F600");
    EXPECT_EQ(FromUtf8("\xFF"), u"\xFFFD");
    EXPECT_EQ(FromUtf8("\xE6\x95"), u"\xFFFD\xFFFD");            // cut short
    EXPECT_EQ(FromUtf8("\xC0\xAF"), u"\xFFFD\xFFFD");            // an overlong '/'
    EXPECT_EQ(FromUtf8("\xED\xA0\x80"), u"\xFFFD\xFFFD\xFFFD");  // an encoded surrogate
}

}  // namespace
}  // namespace scan
