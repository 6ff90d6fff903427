/*
 * Checks the Text, HTML and RTF exports by rendering fixture rows through RenderExport into a
 * StringSink and inspecting the bytes. Render runs one export and hands back its text.
 * ExpectCrLfThroughout checks line breaks, and HtmlRows pulls the cells back out of the HTML. The
 * Text tests compare whole files, while the HTML and RTF tests check structure, escapes and
 * indents. The last two tests use RepeatedRows to show that rendering stops pulling rows after a
 * refused write and that every write stays near one buffer in size.
 */
#include "commands/Export.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <gtest/gtest.h>
#include <regex>
#include <sstream>

#include "export_fixture.h"
#include "scan/model/Utf16.h"

namespace commands {
namespace {

using test::FixtureRows;
using test::SmallTree;
using test::StringSink;

// Takes the rows by value so a test can pass a temporary; RenderExport needs them non-const
// because Next advances them.
std::string Render(ExportKind kind, FixtureRows rows) {
    StringSink sink;
    EXPECT_TRUE(RenderExport(kind, rows, sink));
    return sink.text;
}

// Every line break is CR LF, and so is the end of the file.
void ExpectCrLfThroughout(const std::string& text) {
    // Checks the end of the file first. The loop then checks every break: a non-LF byte counts as
    // paired, an LF needs a CR before it, and a CR needs an LF after it. In "a\nb\r\n", the LF at
    // index 1 follows 'a' and fails.
    ASSERT_GE(text.size(), 2u);
    EXPECT_EQ(text.substr(text.size() - 2), "\r\n");
    for (size_t i = 0; i < text.size(); ++i) {
        const bool pairedLf = text[i] != '\n' || (i > 0 && text[i - 1] == '\r');
        const bool pairedCr = text[i] != '\r' || (i + 1 < text.size() && text[i + 1] == '\n');
        ASSERT_TRUE(pairedLf && pairedCr) << "lone line break at " << i;
    }
}

// The name indents by one tab per depth even as the second column: "1,000\t\t音乐" is the bytes
// cell, the separator, one indent tab for depth 1, then the name. The empty bar cell leaves a
// trailing tab before CR LF.
TEST(TextExport, IsUtf8WithAMarkTabSeparatedAndIndentsTheNameWhereverItStands) {
    const std::string text = Render(ExportKind::Text, SmallTree());
    EXPECT_EQ(text,
              "\xEF\xBB\xBF"
              "大小(字节)\t名称\t总%\t总比列图\r\n"
              "1,234\tD:\\数据\t\t\r\n"
              "1,000\t\t音乐\t81.03%\t\r\n"
              "1,000\t\t\tПесня.mp3\t81.03%\t\r\n"
              "234\t\t\xF0\x9F\x98\x80 a&b<c>{d}.txt\t18.96%\t\r\n");
}

// Only a tab, a quote or a line break causes quoting; a quote inside is doubled, so say "hi"
// becomes "say ""hi""" wrapped in quotes, and a lone quote becomes four.
TEST(TextExport, QuotesOnlyCellsThatWouldSplitTheRow) {
    const struct {
        std::u16string cell;
        std::string written;
    } cases[] = {
        {u"plain name.txt", "plain name.txt"},
        {u"", ""},
        {u"a\tb", "\"a\tb\""},
        {u"say \"hi\"", "\"say \"\"hi\"\"\""},
        {u"\"", "\"\"\"\""},
        {u"two\r\nlines", "\"two\r\nlines\""},
    };
    for (const auto& c : cases) {
        const std::string text =
            Render(ExportKind::Text,
                   FixtureRows({{scan::GridColumn::Name, u"名称", false}}, {{0, {c.cell}}}));
        // The whole file is the UTF-8 mark, the header, one row, and CR LF after each.
        EXPECT_EQ(text, "\xEF\xBB\xBF名称\r\n" + c.written + "\r\n");
    }
}

// A row is written plainly and checked whole; a row whose cell holds a separator, a quote or
// a line break is written again with only that cell quoted, its indent intact.
TEST(TextExport, QuotesTheCellThatWouldSplitARowOfSeveralCells) {
    // The quoted cell keeps its indent outside the quotes: at depth 2 the row reads "1,234", the
    // separator, two indent tabs, then the quoted name. The depth-0 row quotes only its last cell.
    const std::vector<ExportColumn> columns = {{scan::GridColumn::Bytes, u"大小(字节)", true},
                                               {scan::GridColumn::Name, u"名称", false},
                                               {scan::GridColumn::SizeText, u"大小", true}};
    const std::string text = Render(
        ExportKind::Text, FixtureRows(columns, {{2, {u"1,234", u"长名字 with\ta tab", u"1KB"}},
                                                {1, {u"5", u"plain", u"5Byte"}},
                                                {0, {u"7", u"x", u"say \"hi\""}}}));
    EXPECT_EQ(text,
              "\xEF\xBB\xBF大小(字节)\t名称\t大小\r\n"
              "1,234\t\t\t\"长名字 with\ta tab\"\t1KB\r\n"
              "5\t\tplain\t5Byte\r\n"
              "7\tx\t\"say \"\"hi\"\"\"\r\n");
}

// The cells of every table row, tags stripped, entities undone, indents dropped.
std::vector<std::vector<std::string>> HtmlRows(const std::string& html) {
    // With std::regex's default grammar, '.' stops at a line break, so each row and each cell must
    // sit on one line to be found. The cell pattern allows attributes such as class="r".
    std::vector<std::vector<std::string>> rows;
    const std::regex row("<tr>(.*?)</tr>"), cell("<t[hd][^>]*>(.*?)</t[hd]>");
    for (std::sregex_iterator r(html.begin(), html.end(), row), end; r != end; ++r) {
        const std::string inner = (*r)[1];
        rows.emplace_back();
        for (std::sregex_iterator c(inner.begin(), inner.end(), cell); c != end; ++c) {
            std::string text = (*c)[1];
            // &amp; is undone last, so an escaped "&lt;" in a name is not turned into '<'. The
            // &nbsp; and <pre> replacements drop the indent and the blank-keeping wrapper.
            for (const auto& [entity, plain] : {std::pair{"&nbsp;", ""},
                                                {"<pre>", ""},
                                                {"</pre>", ""},
                                                {"&lt;", "<"},
                                                {"&gt;", ">"},
                                                {"&quot;", "\""},
                                                {"&amp;", "&"}}) {
                // Searches from the start again after each replacement until none is left.
                for (size_t at; (at = text.find(entity)) != std::string::npos;)
                    text.replace(at, std::string(entity).size(), plain);
            }
            rows.back().push_back(text);
        }
    }
    return rows;
}

TEST(HtmlExport, DeclaresUtf8CaptionsTheTableAndHoldsEveryRowInOrder) {
    const std::string html = Render(ExportKind::Html, SmallTree());
    ExpectCrLfThroughout(html);
    EXPECT_NE(html.find("<meta charset=\"utf-8\">"), std::string::npos);
    // The caption is fixed text; it does not depend on the rows.
    EXPECT_NE(html.find("<caption>Profiler Unit HTML Export</caption>"), std::string::npos);
    const std::vector<std::vector<std::string>> expected = {
        {"大小(字节)", "名称", "总%", "总比列图"},
        {"1,234", "D:\\数据", "", ""},
        {"1,000", "音乐", "81.03%", ""},
        {"1,000", "Песня.mp3", "81.03%", ""},
        {"234", "\xF0\x9F\x98\x80 a&b<c>{d}.txt", "18.96%", ""}};
    EXPECT_EQ(HtmlRows(html), expected);
    // Depth shows as four no-break spaces a level before the name.
    for (const auto& [name, depth] : {std::pair{"D:\\数据", 0}, {"音乐", 1}, {"Песня.mp3", 2}}) {
        std::string indented;
        for (int i = 0; i < depth; ++i) indented += "&nbsp;&nbsp;&nbsp;&nbsp;";
        EXPECT_NE(html.find("<td>" + indented + name + "</td>"), std::string::npos) << name;
    }
}

// A single blank between words stays a plain cell, as does an empty name. A run of two blanks, a
// leading or trailing blank, a tab or a lone blank each wrap the cell in <pre>, with the depth-1
// indent inside it.
TEST(HtmlExport, KeepsTheBlanksThatHtmlWouldFoldInsidePre) {
    const struct {
        std::u16string name;
        bool kept;
    } cases[] = {
        {u"a b.txt", false}, {u"", false},    {u"a  b.txt", true}, {u" a.txt", true},
        {u"a.txt ", true},   {u"a\tb", true}, {u" ", true},
    };
    for (const auto& c : cases) {
        const std::string html =
            Render(ExportKind::Html, FixtureRows({{scan::GridColumn::Name, u"名称", false},
                                                  {scan::GridColumn::Bytes, u"大小(字节)", true}},
                                                 {{1, {c.name, u"1"}}}));
        const std::string name = scan::ToUtf8(c.name);
        const std::string cell = c.kept ? "<td><pre>&nbsp;&nbsp;&nbsp;&nbsp;" + name + "</pre></td>"
                                        : "<td>&nbsp;&nbsp;&nbsp;&nbsp;" + name + "</td>";
        // Matching on through the next cell, the right-aligned bytes cell, ensures the name cell
        // closes exactly there.
        EXPECT_NE(html.find(cell + "<td class=\"r\">1</td>"), std::string::npos)
            << testing::PrintToString(name);
    }
}

TEST(RtfExport, IsAsciiWithUnicodeEscapesAChineseFontAndBalancedGroups) {
    const std::string rtf = Render(ExportKind::Rtf, SmallTree());
    ExpectCrLfThroughout(rtf);
    EXPECT_EQ(rtf.rfind("{\\rtf1", 0), 0u);
    int depth = 0;
    for (size_t i = 0; i < rtf.size(); ++i) {
        ASSERT_LT(static_cast<unsigned char>(rtf[i]), 0x80) << i;
        if (rtf[i] == '\\') {
            ++i;  // an escaped brace or backslash
        } else if (rtf[i] == '{') {
            ++depth;
        } else if (rtf[i] == '}') {
            ASSERT_GT(depth--, 0) << i;
        }
    }
    EXPECT_EQ(depth, 0);
    EXPECT_NE(rtf.find("\\fcharset134 \\u23435?\\u20307?"), std::string::npos);  // 宋体
    // 😀 as its two UTF-16 units, signed; 数 below 0x8000 as it is.
    EXPECT_NE(rtf.find("\\u-10179?\\u-8704? a&b<c>\\{d\\}.txt"), std::string::npos);
    // The C++ literal is D: followed by an escaped backslash and then 数 (U+6570 = 25968).
    EXPECT_NE(rtf.find("D:\\\\\\u25968?"), std::string::npos);
    // One table row per row and the header; the name cells indent by depth.
    size_t rows = 0;
    for (size_t at = 0; (at = rtf.find("\\row", at)) != std::string::npos; ++at) ++rows;
    // Five rows: the header plus the four data rows.
    EXPECT_EQ(rows, 5u);
    const std::regex indent("\\\\li(\\d+) ");
    std::vector<int> indents;
    for (std::sregex_iterator p(rtf.begin(), rtf.end(), indent), end; p != end; ++p)
        indents.push_back(std::stoi((*p)[1]));
    // Each data row's name paragraph indents 200 per depth level: depths 0, 1, 2 and 1 give 0,
    // 200, 400 and 200. The header adds no \li.
    EXPECT_EQ(indents, (std::vector<int>{0, 200, 400, 200}));
}

// 40000 rows of roughly 36 bytes or more exceed the sink's 500000-byte limit in every format.
// RenderExport must return false, and a Left() above zero shows it stopped asking for rows after
// the refusal.
TEST(Export, StopsAtTheFirstFailedWriteAndSaysSo) {
    for (const ExportKind kind : {ExportKind::Html, ExportKind::Rtf, ExportKind::Text}) {
        test::RepeatedRows rows({{scan::GridColumn::Name, u"名称", false},
                                 {scan::GridColumn::Bytes, u"大小(字节)", true}},
                                {1, {u"a rather long file name.dat", u"1,234"}}, 40000);
        StringSink sink(500000);
        EXPECT_FALSE(RenderExport(kind, rows, sink));
        EXPECT_GT(rows.Left(), 0u) << "rows rendered after the failure";
    }
}

TEST(Export, WritesInBoundedPiecesHoweverLargeTheTree) {
    for (const ExportKind kind : {ExportKind::Html, ExportKind::Rtf, ExportKind::Text}) {
        // The Name column relies on the default for its third field.
        test::RepeatedRows rows({{scan::GridColumn::Name, u"名称"},
                                 {scan::GridColumn::Bytes, u"大小(字节)", true},
                                 {scan::GridColumn::FolderShare, u"文件夹内%", true}},
                                {3, {u"文件名称.dat", u"1,234", u"12.50%"}}, 40000);
        StringSink sink;
        ASSERT_TRUE(RenderExport(kind, rows, sink));
        // More than four buffers' worth of output, so the buffer must have been flushed many
        // times.
        EXPECT_GT(sink.text.size(), 4 * ExportOutput::kCapacity);
        // No single write may be much larger than one buffer, however many rows there are.
        EXPECT_LT(sink.largestWrite, ExportOutput::kCapacity + 4096);
    }
}

}  // namespace
}  // namespace commands
