// Setting one key in the settings file's text: the key's own line changes or appears where the
// profile functions would put it, and nothing else of the file moves.
#include <gtest/gtest.h>

#include "settings/IniEdit.h"

namespace settings {
namespace {

TEST(WithIniValue, ChangesOrAddsOnlyTheOneKey) {
    const struct {
        const char *file, *section, *key, *expected;
    } cases[] = {
        {"", "Skin", "Sk", "[Skin]\r\nSk=4\r\n"},
        // the key's line, found ignoring case and blanks, keeps its line end
        {"[Col]\r\nC1=1\r\n[Skin]\r\n  sK = 2 \r\n; c\r\n", "skin", "Sk",
         "[Col]\r\nC1=1\r\n[Skin]\r\nSk=4\r\n; c\r\n"},
        {"[Skin]\nSk=2", "Skin", "Sk", "[Skin]\nSk=4"},
        // a missing key ends its section, after its last line that is not blank
        {"[Skin]\r\nOld=1\r\n\r\n[Col]\r\nSk=9\r\n", "Skin", "Sk",
         "[Skin]\r\nOld=1\r\nSk=4\r\n\r\n[Col]\r\nSk=9\r\n"},
        {"[Skin]", "Skin", "Sk", "[Skin]\r\nSk=4\r\n"},
        // a missing section ends the file; the same name in another section is another key
        {"[Col]\r\nSk=9", "Skin", "Sk", "[Col]\r\nSk=9\r\n[Skin]\r\nSk=4\r\n"},
        {";Sk=1\r\n[Skins]\r\nSk=1\r\n", "Skin", "Sk",
         ";Sk=1\r\n[Skins]\r\nSk=1\r\n[Skin]\r\nSk=4\r\n"},
        // only the first section of that name counts, as when the file is read
        {"[Skin]\r\nA=1\r\n[Skin]\r\nSk=1\r\n", "Skin", "Sk",
         "[Skin]\r\nA=1\r\nSk=4\r\n[Skin]\r\nSk=1\r\n"},
        {"\xEF\xBB\xBF[Skin]\r\nSk=1\r\n", "Skin", "Sk", "\xEF\xBB\xBF[Skin]\r\nSk=4\r\n"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(WithIniValue(c.file, c.section, c.key, "4"), c.expected) << c.file;
}

TEST(WithIniValue, KeepsAUtf16FileUtf16) {
    const auto utf16 = [](std::string_view ascii) {
        std::string bytes = "\xFF\xFE";
        for (const char c : ascii) bytes += {c, '\0'};
        return bytes;
    };
    EXPECT_EQ(WithIniValue(utf16("[Skin]\r\nSk=1\r\n[Col]\r\nC1=0\r\n"), "Col", "C2", "1"),
              utf16("[Skin]\r\nSk=1\r\n[Col]\r\nC1=0\r\nC2=1\r\n"));
    // a name outside ASCII stays as it was
    std::string chinese = utf16("[Skin]\r\n;") + "\x2D\x4E" + utf16("\r\nSk=1\r\n").substr(2);
    std::string expected = utf16("[Skin]\r\n;") + "\x2D\x4E" + utf16("\r\nSk=6\r\n").substr(2);
    EXPECT_EQ(WithIniValue(chinese, "Skin", "Sk", "6"), expected);
}

}  // namespace
}  // namespace settings
