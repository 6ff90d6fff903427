// Regular expressions as 查找 reads them: found anywhere in a name, caseless across scripts as
// names compare, whole characters outside the BMP, and names with a broken surrogate pair.
#include <gtest/gtest.h>

#include "views/RegularExpression.h"

namespace views {
namespace {

TEST(RegularExpression, FindsAsNamesCompare) {
    struct Case {
        const char16_t* expression;
        std::u16string text;
        bool found;
    } cases[] = {
        {u"报告", u"2024年度报告.docx", true},
        {u"^\\d+\\.log$", u"2024.log", true},
        {u"^\\d+\\.log$", u"a2024.log", false},
        {u"^\\d+\\.log$", u"２０２４.log", true},  // fullwidth digits are digits too
        {u"c", u"abc", true},                      // anywhere, not the whole name
        {u"^b", u"abc", false},
        {u"TXT$", u"a.txt", true},
        {u"é", u"CAFÉ", true},
        {u"дом", u"ДОМ.txt", true},
        {u"ａｂ", u"ＡＢ.txt", true},
        {u"^.\\.png$", u"\U0001F600.png", true},  // one character, two UTF-16 units
        {u"def", std::u16string(u"abc") + char16_t(0xD800) + u"def", true},
        {u"abc", std::u16string(u"ab") + char16_t(0xDC00) + u"c", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << std::u16string_view(c.expression).size() << " " << c.text.size());
        size_t offset = 0;
        const auto expression = RegularExpression::Compile(c.expression, offset);
        ASSERT_TRUE(expression);
        EXPECT_EQ(expression->FoundIn(c.text), c.found);
    }
}

TEST(RegularExpression, AFaultyExpressionSaysWhere) {
    size_t offset = 0;
    EXPECT_FALSE(RegularExpression::Compile(u"a)b", offset));
    EXPECT_EQ(offset, 1u);
    EXPECT_FALSE(RegularExpression::Compile(u"([a-", offset));
    EXPECT_EQ(offset, 4u);
}

}  // namespace
}  // namespace views
