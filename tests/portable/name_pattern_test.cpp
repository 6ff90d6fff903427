// Wildcard patterns as a user types them in 查找 and the exclusions: case as Windows ignores
// it, ';' lists, paths when a pattern holds a '\'.
#include <gtest/gtest.h>

#include "scan/model/CaseFold.h"
#include "scan/model/NamePattern.h"

namespace scan {
namespace {

TEST(NamePattern, MatchesAsAWindowsUserExpects) {
    // Each row is one pattern list, the name it is tried on, the full path, and whether it should
    // match; the path is filled in only where a pattern holds a '\', and the rest leave it empty.
    struct Case {
        std::u16string_view patterns, name, path;
        bool matches;
    } cases[] = {
        {u"*.TXT", u"a.txt", u"", true},
        {u"*.txt", u"a.txt.bak", u"", false},
        {u"a?c", u"abc", u"", true},
        {u"a?c", u"ac", u"", false},
        {u"a?c", u"abbc", u"", false},
        {u"*.iso; *.zip", u"Disk.ZIP", u"", true},
        {u"*.iso;*.zip", u"disk.rar", u"", false},
        {u";;", u"x", u"", false},
        {u"*.*", u"README", u"", true},
        {u"*", u"", u"", true},
        {u"my file.*", u"My File.tar.gz", u"", true},
        {u"*.", u"name.", u"", true},
        {u"照片*", u"照片 2024.jpg", u"", true},
        {u"*报告*.DOCX", u"年度报告.docx", u"", true},
        {u"ÄRGER*", u"ärger.txt", u"", true},
        {u"ΣΟΦΙΑ", u"σοφια", u"", true},
        {u"node_modules", u"node_modules", u"", true},
        {u"node_modules", u"node_modules2", u"", false},
        {u"*\\bin\\*.dll", u"a.dll", u"D:\\proj\\bin\\a.dll", true},
        {u"*\\bin\\*.dll", u"a.dll", u"D:\\proj\\obj\\a.dll", false},
        {u"D:\\Backup", u"Backup", u"d:\\backup", true},
        {u"D:\\Backup", u"Backup", u"D:\\Backup\\x", false},
        {u"*a*a*a*a*b", u"aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa", u"",
         false},
    };
    // The last row is a long run of 'a' with no 'b', so the repeated '*'s must still end in no
    // match.
    for (const Case& c : cases) {
        // Each UTF-16 unit is narrowed to a char here, so only ASCII patterns read back exactly in
        // a failure message.
        SCOPED_TRACE(std::string(c.patterns.begin(), c.patterns.end()));
        EXPECT_EQ(NamePattern(c.patterns).Matches(c.name, c.path), c.matches);
    }
    // A list of only spaces and ';' leaves no pattern at all.
    EXPECT_TRUE(NamePattern(u" ; ").Empty());
    // A '\' makes the pattern be matched against the path, so callers must then pass the path.
    EXPECT_TRUE(NamePattern(u"*\\x").NeedsPath());
    EXPECT_FALSE(NamePattern(u"*.x").NeedsPath());
}

TEST(CaseFold, TakesEachCharacterToItsSimpleUppercase) {
    // Characters with no simple uppercase, such as 'ß', '中' and digits, must come back unchanged,
    // and fullwidth letters are folded too.
    const std::pair<char16_t, char16_t> cases[] = {
        {u'a', u'A'}, {u'Z', u'Z'}, {u'é', u'É'}, {u'ÿ', u'Ÿ'},   {u'ā', u'Ā'},   {u'Ā', u'Ā'},
        {u'я', u'Я'}, {u'ω', u'Ω'}, {u'ß', u'ß'}, {u'中', u'中'}, {u'ｚ', u'Ｚ'}, {u'1', u'1'},
    };
    // The code unit is printed as a number on failure.
    for (const auto& [from, to] : cases) EXPECT_EQ(UpperCase(from), to) << int(from);
}

}  // namespace
}  // namespace scan
