/*
 * Tests the grid's text side: CellText formats one node's cell for a column with regional
 * separators, BarOf gives a share bar's width and level colour, NodePath and StatusText build
 * paths, and CompareNodes, the model's display order and AfterHeaderClick must agree on sorting.
 * One test checks that the text and CSV exports write exactly the grid's cell texts, so both rest
 * on the same formatting.
 */
#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "commands/Export.h"
#include "commands/ExportCsv.h"
#include "export_fixture.h"
#include "scan/model/NameOrder.h"
#include "scan/model/NumberText.h"
#include "scan/model/TreeModel.h"
#include "scan/model/Utf16.h"
#include "shared/CsvReader.h"
#include "shared/FakeCodePage.h"
#include "views/GridText.h"

namespace views {
namespace {

using scan::NodeIndex;
constexpr uint32_t kFolder = scan::kAttributeDirectory;

// D:\Data          200000
//   Sub\           199200
//     a.txt        24690  (12.394 % of Sub, 12.345 % of the total)
//     empty\           0
//       zero.bin       0
//     rest.bin    174510
//   tiny.bin         800  (0.4 %)
//   zero.txt           0
class GridTextTest : public ::testing::Test {
  protected:
    // Only a.txt, rest.bin and tiny.bin get sizes, the first figure the size and the second what
    // it takes on disk; folders gain from what lies under them: Sub 24690 + 174510 = 199200, root
    // 200000, and on disk Sub 24576 + 8192 = 32KB, root 36KB with tiny.bin's 4096.
    void SetUp() override {
        root = model.AddRoot(u"D:\\Data", kFolder);
        const scan::NewNode top[] = {
            {u"Sub", kFolder, 0, 0}, {u"tiny.bin", 0, 0, 0}, {u"zero.txt", 0, 0, 0}};
        sub = model.AppendChildren(root, top);
        tiny = sub + 1;
        zero = sub + 2;
        const scan::NewNode inSub[] = {
            {u"a.txt", 0, 0, 0}, {u"empty", kFolder, 0, 0}, {u"rest.bin", 0, 0, 0}};
        a = model.AppendChildren(sub, inSub);
        empty = a + 1;
        const scan::NewNode inEmpty[] = {{u"zero.bin", 0, 0, 0}};
        zeroInEmpty = model.AppendChildren(empty, inEmpty);
        model.AddSize(a, 24690, 24576);
        model.AddSize(a + 2, 174510, 8192);  // sparse
        model.AddSize(tiny, 800, 4096);
    }
    // One text per column from Name up to SizeOnDisk, in the enum's order.
    std::vector<std::wstring> Row(NodeIndex node) const {
        std::vector<std::wstring> texts;
        for (int c = 0; c <= static_cast<int>(GridColumn::SizeOnDisk); ++c)
            texts.push_back(CellText(model, node, static_cast<GridColumn>(c), separators));
        return texts;
    }

    scan::test::FakeGbk gbk;
    scan::TreeModel model{gbk};
    // Groups of thousands split by a space and a decimal comma, as the expected "200 000" and
    // "99,60%" show.
    scan::NumberSeparators separators{" ", ","};  // a regional setting unlike the default
    NodeIndex root, sub, tiny, zero, a, empty, zeroInEmpty;
};

// The root shows no shares. Sub is 199200 / 200000 = 99.60 % of both its folder and the total;
// a.txt is 24690 / 199200 = 12.39 % of Sub but 24690 / 200000 = 12.35 % of the total. A zero size
// leaves the byte column empty yet shows 0Byte and 0,00%.
TEST_F(GridTextTest, CellTextsOfEveryKindOfRow) {
    using Texts = std::vector<std::wstring>;
    EXPECT_EQ(Row(root), (Texts{L"D:\\Data", L"200 000", L"195KB", L"", L"", L"", L"", L"36KB"}));
    EXPECT_EQ(Row(sub),
              (Texts{L"Sub", L"199 200", L"195KB", L"99,60%", L"", L"99,60%", L"", L"32KB"}));
    EXPECT_EQ(Row(a),
              (Texts{L"a.txt", L"24 690", L"24KB", L"12,39%", L"", L"12,35%", L"", L"24KB"}));
    EXPECT_EQ(Row(tiny),
              (Texts{L"tiny.bin", L"800", L"800Byte", L"0,40%", L"", L"0,40%", L"", L"4KB"}));
    EXPECT_EQ(Row(zero),
              (Texts{L"zero.txt", L"", L"0Byte", L"0,00%", L"", L"0,00%", L"", L"0Byte"}));
    // Below a folder of 0 bytes the folder share has no reference.
    EXPECT_EQ(Row(zeroInEmpty)[static_cast<size_t>(GridColumn::FolderShare)], L"- %");
    EXPECT_EQ(Row(zeroInEmpty)[static_cast<size_t>(GridColumn::TotalShare)], L"0,00%");
    // kNoNode has no name.
    EXPECT_EQ(CellText(model, scan::kNoNode, GridColumn::Name, separators), L"");
}

// The exported lines of a tree, without the byte-order mark and the header.
std::vector<std::string> ExportedLines(const std::string& text) {
    std::vector<std::string> lines;
    // Starts past the first CRLF, the one ending the header; a last piece not ended by CRLF is
    // left out.
    size_t start = text.find("\r\n") + 2;
    for (size_t end; (end = text.find("\r\n", start)) != std::string::npos; start = end + 2)
        lines.push_back(text.substr(start, end - start));
    return lines;
}

std::vector<std::string> Cells(const std::string& line) {
    // Splits on every tab and keeps empty cells, so n tabs give n + 1 cells.
    std::vector<std::string> cells(1);
    for (const char c : line) {
        if (c == '\t') {
            cells.emplace_back();
        } else {
            cells.back().push_back(c);
        }
    }
    return cells;
}

// The guard of the one text path: every cell the text and CSV exports write is what the grid
// shows, for each column, sizes of every unit and rounding edge, and every kind of separator.
TEST_F(GridTextTest, ExportedCellsAreTheGridsTexts) {
    // Six files named with Cyrillic letters and an emoji outside the BMP, sized at rounding edges:
    // 1023 just under 1KB, 1048575 just under 1MB, 52429 bytes short of 1.5MB, 1073741823 just
    // under 1GB, 5000 times 5GB, and 1 byte; size on disk is a third of each.
    scan::TreeModel large{gbk};
    const NodeIndex files =
        large.AppendChildren(large.AddRoot(u"E:\\", kFolder),
                             std::vector<scan::NewNode>(6, scan::NewNode{u"Песня 😀", 0, 0, 0}));
    const uint64_t added[] = {1023, 1048575, 1572864 - 52429, 1073741823, 5368709120ull * 1000, 1};
    for (int i = 0; i < 6; ++i) large.AddSize(files + i, added[i], added[i] / 3);
    std::vector<commands::ExportColumn> columns;  // all but the name, which the export indents
    for (int c = 1; c < scan::kGridColumnCount; ++c)
        columns.push_back({static_cast<GridColumn>(c), u"列", false});
    // The fixture's separators, the defaults, and a no-break space with the Arabic decimal
    // separator, so multi-byte UTF-8 passes through both exports.
    for (const scan::NumberSeparators& regional :
         {separators, scan::NumberSeparators{}, scan::NumberSeparators{"\u00A0", "\u066B"}}) {
        for (const scan::TreeModel* tree : {&model, &large}) {
            const scan::UtcTime utc;
            const GridCellTexts texts(*tree, regional, utc);
            commands::TreeExportRows rows(*tree, columns, texts);
            commands::test::StringSink text, csv;
            ASSERT_TRUE(commands::RenderExport(commands::ExportKind::Text, rows, text));
            ASSERT_TRUE(commands::RenderCsv({*tree, regional, nullptr, nullptr}, csv));
            const std::vector<std::string> lines = ExportedLines(text.text);
            const std::vector<testing_support::CsvRecord> records =
                testing_support::ReadCsv(csv.text);
            size_t row = 0;
            // Next walks the tree in row order from the root. Text line row and CSV record row +
            // 1, past its header, hold the same node; each is compared with CellText after the
            // wide text goes through UTF-16 to UTF-8, the form the files hold.
            for (NodeIndex node = tree->Root(); node != scan::kNoNode; node = tree->Next(node)) {
                ASSERT_LT(row, lines.size());
                const std::vector<std::string> cells = Cells(lines[row]);
                ASSERT_EQ(cells.size(), columns.size());
                for (size_t i = 0; i < columns.size(); ++i)
                    EXPECT_EQ(cells[i], scan::ToUtf8(scan::ToUtf16(
                                            CellText(*tree, node, columns[i].column, regional))))
                        << "node " << node << " column " << static_cast<int>(columns[i].column);
                // Field 4 of a CSV record is its size text.
                EXPECT_EQ(records[++row][4], scan::ToUtf8(scan::ToUtf16(CellText(
                                                 *tree, node, GridColumn::SizeText, regional))));
            }
            // Every exported line was matched to a node, none left over.
            EXPECT_EQ(row, lines.size());
        }
    }
}

// Neither the folder nor the whole analysis has any bytes, so both shares read "- %" and the total
// bar is present but zero wide.
TEST_F(GridTextTest, AnEmptyAnalysisShowsNoTotalShare) {
    scan::TreeModel empty{gbk};
    const NodeIndex r = empty.AddRoot(u"C:", kFolder);
    const scan::NewNode one[] = {{u"x", 0, 0, 0}};
    const NodeIndex x = empty.AppendChildren(r, one);
    EXPECT_EQ(CellText(empty, x, GridColumn::FolderShare, separators), L"- %");
    EXPECT_EQ(CellText(empty, x, GridColumn::TotalShare, separators), L"- %");
    EXPECT_EQ(BarOf(empty, x, GridColumn::TotalBar)->width, 0);
}

// The root has no bars and share columns are not bars. A bar is half a percent a pixel, truncated:
// Sub's 99.600 % gives 199, a.txt's 12.394 % and 12.345 % give 24, tiny's 0.4 % gives 0, and 100 %
// gives 200. Sub, a.txt and zero.bin lie 1, 2 and 3 deep and their folder bars are red, green and
// blue, while a.txt's total bar stays red.
TEST_F(GridTextTest, BarsHalfAPercentAPixelColouredByLevel) {
    EXPECT_FALSE(BarOf(model, root, GridColumn::FolderBar));
    EXPECT_FALSE(BarOf(model, root, GridColumn::TotalBar));
    EXPECT_FALSE(BarOf(model, a, GridColumn::FolderShare));
    struct Case {
        NodeIndex node;
        GridColumn column;
        int width;
        widgets::Colour colour;
    };
    const Case cases[] = {
        {sub, GridColumn::FolderBar, 199, widgets::Rgb(255, 0, 0)},
        {a, GridColumn::FolderBar, 24, widgets::Rgb(0, 128, 0)},   // 12.394 %, level 2
        {a, GridColumn::TotalBar, 24, widgets::Rgb(255, 0, 0)},    // 12.345 %
        {tiny, GridColumn::TotalBar, 0, widgets::Rgb(255, 0, 0)},  // 0.4 %: 400 / 500 truncates
        {zeroInEmpty, GridColumn::FolderBar, 0, widgets::Rgb(0, 0, 255)},
    };
    for (const Case& c : cases) {
        const auto bar = BarOf(model, c.node, c.column);
        ASSERT_TRUE(bar) << c.node;
        EXPECT_EQ(bar->width, c.width) << c.node << " column " << static_cast<int>(c.column);
        EXPECT_EQ(bar->colour, c.colour) << c.node;
    }
    scan::TreeModel whole{gbk};
    const NodeIndex r = whole.AddRoot(u"R", kFolder);
    const scan::NewNode only[] = {{u"all", 0, 0, 0}};
    const NodeIndex all = whole.AppendChildren(r, only);
    whole.AddSize(all, 5);
    EXPECT_EQ(BarOf(whole, all, GridColumn::FolderBar)->width, 200);
    EXPECT_EQ(BarOf(whole, all, GridColumn::TotalBar)->width, 200);
}

TEST(LevelColours, CycleThroughTwentyEntries) {
    // The table wraps after twenty: levels 21 and 41 take level 1's red.
    EXPECT_EQ(LevelColour(1), widgets::Rgb(255, 0, 0));
    EXPECT_EQ(LevelColour(2), widgets::Rgb(0, 128, 0));
    EXPECT_EQ(LevelColour(19), widgets::Rgb(192, 192, 192));
    EXPECT_EQ(LevelColour(20), widgets::Rgb(0, 0, 0));
    EXPECT_EQ(LevelColour(21), widgets::Rgb(255, 0, 0));
    EXPECT_EQ(LevelColour(41), widgets::Rgb(255, 0, 0));
}

TEST_F(GridTextTest, NodePathsAndStatusTexts) {
    // NodePath ends every path with a backslash, a file's too, and gives a lone backslash for
    // kNoNode; StatusText has no trailing backslash and is empty for kNoNode.
    EXPECT_EQ(NodePath(model, root), L"D:\\Data\\");
    EXPECT_EQ(NodePath(model, zeroInEmpty), L"D:\\Data\\Sub\\empty\\zero.bin\\");
    EXPECT_EQ(StatusText(model, zeroInEmpty), L"D:\\Data\\Sub\\empty\\zero.bin");
    EXPECT_EQ(StatusText(model, root), L"D:\\Data");
    EXPECT_EQ(NodePath(model, scan::kNoNode), L"\\");
    EXPECT_EQ(StatusText(model, scan::kNoNode), L"");
    scan::TreeModel drive{gbk};
    EXPECT_EQ(StatusText(drive, drive.AddRoot(u"C:", kFolder)), L"C:");
}

TEST(NameOrder, FoldOnlyAsciiLettersAndCompareCodePageBytes) {
    using scan::CompareNames;
    scan::test::FakeGbk gbk;
    // ASCII letters fold to uppercase: A equals a, _ against A differs by the bytes 0x5F - 0x41,
    // and _ is still above a since a folds to 0x41. A shorter name gives minus the other's next
    // byte, folded to 'C'. Chinese names compare by their code-page bytes.
    EXPECT_EQ(CompareNames(gbk, u"A", u"a"), 0);
    EXPECT_EQ(CompareNames(gbk, u"_a", u"A"), 0x5F - 0x41);
    EXPECT_GT(CompareNames(gbk, u"_a", u"a"), 0);
    EXPECT_LT(CompareNames(gbk, u"ab", u"abc"), 0);
    EXPECT_EQ(CompareNames(gbk, u"ab", u"abc"), -'C');
    // GBK bytes: 阿 B0A2 < 李 C0EE < 张 D5C5, pinyin order; above every ASCII byte.
    EXPECT_LT(CompareNames(gbk, u"阿", u"李"), 0);
    EXPECT_LT(CompareNames(gbk, u"李", u"张"), 0);
    EXPECT_GT(CompareNames(gbk, u"阿", u"z"), 0);
}

// The grid's sort is the model's display order: it must agree with the comparison.
TEST_F(GridTextTest, TheModelsOrderAgreesWithTheComparison) {
    // Ten names, three sharing a prefix longer than 16 bytes, sized (i * 37) % 11. For name and
    // for size, in both directions, each pair of neighbours in display order must compare in that
    // direction.
    scan::TreeModel names{gbk};
    const NodeIndex r = names.AddRoot(u"R", kFolder);
    // Long names share more than the 16 bytes the sort keeps beside each place.
    const std::u16string list[] = {u"_a",
                                   u"张",
                                   u"a_long_common_prefix_x",
                                   u"a",
                                   u"阿",
                                   u"A",
                                   u"A_LONG_COMMON_PREFIX_W",
                                   u"李",
                                   u"a_long_common_prefix",
                                   u"b"};
    constexpr uint32_t n = std::size(list);
    std::vector<scan::NewNode> children;
    for (const auto& n : list) children.push_back({n, 0, 0, 0});
    const NodeIndex first = names.AppendChildren(r, children);
    for (uint32_t i = 0; i < n; ++i) names.AddSize(first + i, (i * 37) % 11);
    for (GridColumn column : {GridColumn::Name, GridColumn::Bytes}) {
        for (bool ascending : {true, false}) {
            names.SetSort({column, ascending});
            for (uint32_t i = 0; i + 1 < n; ++i) {
                const int c = CompareNodes(names, gbk, names.DisplayChild(r, i),
                                           names.DisplayChild(r, i + 1), column);
                EXPECT_TRUE(ascending ? c <= 0 : c >= 0) << static_cast<int>(column) << " " << i;
            }
        }
    }
    names.SetSort({scan::GridColumn::Name, true});
    // Uppercase folding puts every letter (0x41 to 0x5A) before _ (0x5F), and the GBK bytes above
    // 0x7F put the Chinese names last.
    std::u16string order;
    for (uint32_t i = 0; i < n; ++i) (order += names.Name(names.DisplayChild(r, i))) += u" ";
    EXPECT_EQ(order,
              u"A a a_long_common_prefix A_LONG_COMMON_PREFIX_W a_long_common_prefix_x b _a 阿 李 "
              u"张 ");  // A and a tie; the UTF-16 text decides
    // SizeText is no order of its own here: _a at 0 bytes and 张 at 4 compare equal by it.
    EXPECT_EQ(CompareNodes(names, gbk, first, first + 1, GridColumn::SizeText), 0);
}

// rest.bin is the largest by size but sparse: by size on disk a.txt leads.
TEST_F(GridTextTest, SizeOnDiskSortsByWhatTheFilesOccupy) {
    // Descending by size on disk, a.txt (24576) leads sparse rest.bin (8192) though rest.bin is
    // larger; CompareNodes returns the ascending sign, 1 on disk and -1 by bytes.
    model.SetSort({GridColumn::SizeOnDisk, false});
    EXPECT_EQ(model.DisplayChild(sub, 0), a);
    EXPECT_EQ(model.DisplayChild(sub, 1), a + 2);
    EXPECT_EQ(CompareNodes(model, gbk, a, a + 2, GridColumn::SizeOnDisk), 1);
    EXPECT_EQ(CompareNodes(model, gbk, a, a + 2, GridColumn::Bytes), -1);
    model.SetSort({GridColumn::Bytes, false});
    EXPECT_EQ(model.DisplayChild(sub, 0), a + 2);
}

TEST(HeaderClicks, SortTheNameAndSizeColumnsOnly) {
    using scan::SortOrder;
    // Name starts ascending then turns; Bytes from another column starts ascending; both SizeText
    // and TotalShare leave the sort by Bytes descending; SizeOnDisk starts ascending. FolderShare
    // and bars return nothing, leaving the sort unchanged.
    SortOrder s;  // size, descending
    const std::pair<GridColumn, SortOrder> clicks[] = {
        {GridColumn::Name, {GridColumn::Name, true}},
        {GridColumn::Name, {GridColumn::Name, false}},
        {GridColumn::Bytes, {GridColumn::Bytes, true}},
        {GridColumn::SizeText, {GridColumn::Bytes, false}},
        {GridColumn::TotalShare, {GridColumn::Bytes, false}},
        {GridColumn::SizeOnDisk, {GridColumn::SizeOnDisk, true}}};
    for (const auto& [header, expected] : clicks) {
        if (auto next = AfterHeaderClick(header, s)) s = *next;
        EXPECT_EQ(s, expected) << "header " << static_cast<int>(header);
    }
    EXPECT_FALSE(AfterHeaderClick(GridColumn::FolderShare, s));
    EXPECT_FALSE(AfterHeaderClick(GridColumn::TotalBar, s));
}

// 修改时间: the newest first on the first click whatever the direction before, then each click
// turns it; an unknown time is the oldest; equal times keep the listing's order both ways; a
// folder sorts by the newest time below it.
TEST(LastWriteSort, NewestFirstUnknownOldestTiesInListingOrder) {
    // The first of June of a year, as a write time.
    const auto at = [](int year) {
        return scan::WriteTimeFromUnix(scan::UnixFromCivil({year, 6, 1}));
    };
    scan::test::FakeGbk gbk;
    scan::TreeModel model{gbk};
    const NodeIndex root = model.AddRoot(u"D:\\", kFolder);
    // unknown1 and unknown2 carry no time; dir's own time is 2010, but it holds a file from 2026
    // that puts it first.
    const scan::NewNode files[] = {
        {u"mid", 0, 0, 0, 0, at(2020)},      {u"unknown1"},
        {u"new", 0, 0, 0, 0, at(2025)},      {u"mid2", 0, 0, 0, 0, at(2020)},
        {u"old", 0, 0, 0, 0, at(1990)},      {u"unknown2"},
        {u"dir", kFolder, 0, 0, 0, at(2010)}};
    const NodeIndex first = model.AppendChildren(root, files);
    const scan::NewNode inDir[] = {{u"newest", 0, 0, 0, 0, at(2026)}};
    model.AppendChildren(first + 6, inDir);
    const auto shown = [&] {
        std::vector<std::u16string> names;
        for (uint32_t i = 0; i < model.ChildCount(root); ++i)
            names.emplace_back(model.Name(model.DisplayChild(root, i)));
        return names;
    };
    using Names = std::vector<std::u16string>;
    const Names newestFirst = {u"dir", u"new", u"mid", u"mid2", u"old", u"unknown1", u"unknown2"};
    const Names oldestFirst = {u"unknown1", u"unknown2", u"old", u"mid", u"mid2", u"new", u"dir"};
    // From Bytes or Name the first click gives newest first; from LastWrite descending it turns to
    // oldest first and from ascending back again. mid and mid2 keep their listing order both ways,
    // as do the two unknowns.
    const struct {
        scan::SortOrder before;
        const Names& expected;
    } clicks[] = {{{GridColumn::Bytes, false}, newestFirst},
                  {{GridColumn::Name, true}, newestFirst},
                  {{GridColumn::LastWrite, false}, oldestFirst},
                  {{GridColumn::LastWrite, true}, newestFirst}};
    for (const auto& c : clicks) {
        const auto next = AfterHeaderClick(GridColumn::LastWrite, c.before);
        ASSERT_TRUE(next);
        model.SetSort(*next);
        EXPECT_EQ(shown(), c.expected) << static_cast<int>(c.before.column) << c.before.ascending;
    }
    // mid (2020) is below new (2025), mid and mid2 tie, and unknown1 is below old (1990).
    EXPECT_EQ(CompareNodes(model, gbk, first, first + 2, GridColumn::LastWrite), -1);
    EXPECT_EQ(CompareNodes(model, gbk, first, first + 3, GridColumn::LastWrite), 0);
    EXPECT_EQ(CompareNodes(model, gbk, first + 1, first + 4, GridColumn::LastWrite), -1);
}

}  // namespace
}  // namespace views
