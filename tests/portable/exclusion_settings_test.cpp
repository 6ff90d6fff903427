// The exclusion list in the settings file: written and read back in either of the file's
// encodings, other settings left as they were, and hostile content bounded.
#include <gtest/gtest.h>

#include "settings/ExclusionSettings.h"

namespace settings {
namespace {

using Items = std::vector<std::u16string>;

// Writes the FF FE byte order mark, then each UTF-16 code unit low byte first, so a surrogate pair
// goes out as two units.
std::string Utf16File(std::u16string_view text) {
    std::string bytes = "\xFF\xFE";
    for (const char16_t unit : text)
        bytes += {static_cast<char>(unit & 0xFF), static_cast<char>(unit >> 8)};
    return bytes;
}

TEST(ExclusionSettings, TheListSurvivesTheFileInEachEncoding) {
    const Items items = {u"node_modules", u"*.tmp", u"D:\\Backup", u"C:\\照片\\缓存;旧", u"𠀀.bin"};
    // The starting files are empty, plain text, UTF-8 with a byte order mark and no final line
    // break, and UTF-16.
    for (const std::string& start :
         {std::string(), std::string("[Skin]\r\nSk=3\r\n"),
          std::string("\xEF\xBB\xBF[Auto]\r\nAct=0"), Utf16File(u"[Skin]\r\nSk=3\r\n")}) {
        SCOPED_TRACE(start);
        const std::string written = SettingsWithExclusions(start, items);
        // The items must come back unchanged, including a semicolon inside an item and a character
        // outside the Basic Multilingual Plane.
        EXPECT_EQ(ExclusionsInSettings(written), items);
        // Written again over itself: the one section is replaced, nothing else moves.
        EXPECT_EQ(SettingsWithExclusions(written, items), written);
        // The earlier content stays as the prefix, so the section is added after it in the file's
        // own encoding.
        EXPECT_TRUE(written.starts_with(start));
        // An empty list takes the section out again.
        const std::string emptied = SettingsWithExclusions(written, {});
        EXPECT_TRUE(ExclusionsInSettings(emptied).empty());
        EXPECT_EQ(emptied.find("Exclude"), std::string::npos);
    }
}

TEST(ExclusionSettings, TheSectionComesAfterTheOthersAndLeavesThemAlone) {
    // The new section goes last; a line break is added after the unterminated last line, and the
    // items are numbered from E1.
    EXPECT_EQ(SettingsWithExclusions("[Auto]\r\nAct=0\r\n[Skin]\r\nSk=3", {u"a", u"*.b"}),
              "[Auto]\r\nAct=0\r\n[Skin]\r\nSk=3\r\n[Exclude]\r\nE1=a\r\nE2=*.b\r\n");
    // An existing section is rewritten where it stands, and its leftover older items are dropped.
    EXPECT_EQ(
        SettingsWithExclusions("[Exclude]\r\nE1=old\r\nE2=older\r\n[Skin]\r\nSk=3\r\n", {u"new"}),
        "[Exclude]\r\nE1=new\r\n[Skin]\r\nSk=3\r\n");
}

// Cases: the section name matches in any case, values are trimmed, and blank values, lines
// starting with ';' and lines without a key are skipped; repeats keep the first spelling, and
// bytes that are not UTF-8 drop only that item.
TEST(ExclusionSettings, HostileContentIsBounded) {
    const std::u16string longest(kMaxExclusionLength, u'x');
    const struct {
        const char* what;
        std::string file;
        Items expected;
    } cases[] = {
        {"no section", "[Skin]\r\nSk=1\r\n", {}},
        {"blanks, comments and lines without a key are no items",
         "[exclude]\r\n; E1=no\r\nE1 =  a b  \r\nE2=\r\nE3=   \r\nplain\r\n",
         {u"a b"}},
        {"a repeat in any case counts once",
         "[Exclude]\nE1=Build\nE2=BUILD\nE3=build \n",
         {u"Build"}},
        {"only the first section of the name",
         "[Exclude]\nE1=a\n[Other]\nE1=x\n[Exclude]\nE1=b\n",
         {u"a"}},
        {"bytes that are not UTF-8", "[Exclude]\nE1=\xD5\xD5\xC6\xAC\nE2=ok\n", {u"ok"}},
        {"an item too long",
         "[Exclude]\nE1=" + std::string(kMaxExclusionLength + 1, 'x') + "\n",
         {}},
        {"an item just long enough",
         "[Exclude]\nE1=" + std::string(kMaxExclusionLength, 'x') + "\n",
         {longest}},
        {"a cut-off UTF-16 file", std::string("\xFF\xFE[\0E\0x", 7), {}},
    };
    for (const auto& c : cases) EXPECT_EQ(ExclusionsInSettings(c.file), c.expected) << c.what;

    std::string many = "[Exclude]\r\n";
    // Every line with the key "E" is read, numbered or not, but only the first kMaxExclusions are
    // kept, in file order.
    for (size_t i = 0; i < 10 * kMaxExclusions; ++i) many += "E=" + std::to_string(i) + "\r\n";
    const Items read = ExclusionsInSettings(many);
    ASSERT_EQ(read.size(), kMaxExclusions);
    EXPECT_EQ(read.front(), u"0");
}

TEST(ExclusionSettings, AnItemIsFoundAsTidiedInAnyCase) {
    const Items items = {u"node_modules", u"D:\\Backup", u"*.tmp"};
    // A match ignores case, surrounding spaces and a trailing backslash, and it gives the item's
    // index; blanks and partial matches give npos.
    EXPECT_EQ(FindExclusion(items, u" NODE_modules "), 0u);
    EXPECT_EQ(FindExclusion(items, u"d:\\backup\\"), 1u);
    EXPECT_EQ(FindExclusion(items, u"*.TMP"), 2u);
    EXPECT_EQ(FindExclusion(items, u"*.tm"), std::u16string::npos);
    EXPECT_EQ(FindExclusion(items, u"   "), std::u16string::npos);
}

TEST(ExclusionSettings, WhatCannotBeAnItemIsNeverWritten) {
    // An item with a line break, which would start a new section, a blank item and a repeat in
    // another case are all left out, so the numbering stays unbroken from E1.
    const std::string written =
        SettingsWithExclusions("", {u"a\r\n[Skin]\r\nSk=9", u"  ", u"b", u"B"});
    EXPECT_EQ(written, "[Exclude]\r\nE1=b\r\n");
}

}  // namespace
}  // namespace settings
