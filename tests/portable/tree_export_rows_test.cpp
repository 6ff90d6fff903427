/*
 * Tests TreeExportRows, which walks a TreeModel one row per node through Next, giving each row's
 * depth, and fills the requested columns by their position through AppendCell. Cell texts come
 * back through a CellTexts implementation, which TestTexts routes to lambdas so each test can
 * record which node and column were asked for. The tests check that rows follow the model's
 * depth-first order with children of collapsed folders included, that only the given columns are
 * asked for, and that the mark column takes its text from AppendMark.
 */
#include <functional>
#include <gtest/gtest.h>

#include "commands/ExportFormat.h"
#include "commands/TreeExportRows.h"
#include "scan/model/Utf16.h"
#include "shared/FakeCodePage.h"

namespace commands {
namespace {

// Cell texts the test gives: each cell and each mark from a function of its own.
struct TestTexts final : CellTexts {
    std::function<void(scan::NodeIndex, scan::GridColumn, std::string&)> cell;
    // Defaults to appending nothing, so a test that sets only cell gets empty mark cells.
    std::function<void(scan::NodeIndex, std::string&)> mark = [](scan::NodeIndex, std::string&) {};
    void AppendCell(scan::NodeIndex node, scan::GridColumn column,
                    std::string& out) const override {
        cell(node, column, out);
    }
    void AppendMark(scan::NodeIndex node, std::string& out) const override { mark(node, out); }
};

TEST(TreeExportRows, EveryNodeInDisplayOrderWithItsDepthAndTheGivenColumnsOnly) {
    scan::test::FakeGbk gbk;
    scan::TreeModel model(gbk);
    const auto root = model.AddRoot(u"D:\\数据", scan::kAttributeDirectory);
    const scan::NewNode top[] = {{u"small", scan::kAttributeArchive},
                                 {u"folder", scan::kAttributeDirectory}};
    const auto small = model.AppendChildren(root, top);
    const scan::NewNode inFolder[] = {{u"inside.bin", scan::kAttributeArchive}};
    // AppendChildren returns the first new child's index, so small + 1 is folder; inside.bin's 500
    // bytes put folder ahead of small's 7 in the largest-first order expected below.
    model.AddSize(model.AppendChildren(small + 1, inFolder), 500);
    model.AddSize(small, 7);  // nothing is expanded; sorted by size, largest first

    std::vector<int> asked;
    TestTexts texts;
    texts.cell = [&](scan::NodeIndex node, scan::GridColumn column, std::string& text) {
        asked.push_back(static_cast<int>(column));
        text += column == scan::GridColumn::Name ? scan::ToUtf8(model.Name(node)) : "x";
    };
    TreeExportRows rows(
        model, {{scan::GridColumn::TotalShare, u"总%"}, {scan::GridColumn::Name, u"名称"}}, texts);
    EXPECT_EQ(rows.Columns().size(), 2u);
    std::vector<std::pair<uint32_t, std::vector<std::string>>> read;
    uint32_t depth;
    std::vector<std::string> cells;
    // Reads one row into depth and cells; AppendCell takes the column's position in the list given
    // to TreeExportRows, not its GridColumn value.
    const auto next = [&] {
        if (!rows.Next(depth)) return false;
        cells.assign(rows.Columns().size(), "");
        for (size_t i = 0; i < cells.size(); ++i) {
            std::string cell;
            rows.AppendCell(i, cell);
            cells[i] = cell;
        }
        return true;
    };
    while (next()) read.emplace_back(depth, cells);
    // All four nodes appear, including inside.bin under the unexpanded folder, with the root at
    // depth 0.
    const decltype(read) expected = {{0, {"x", "D:\\数据"}},
                                     {1, {"x", "folder"}},
                                     {2, {"x", "inside.bin"}},
                                     {1, {"x", "small"}}};
    EXPECT_EQ(read, expected);
    // Each of the four rows asks for TotalShare (5) and then Name (0), in the order the columns
    // were given, and for nothing else.
    EXPECT_EQ(asked, (std::vector<int>{5, 0, 5, 0, 5, 0, 5, 0}));
}

// Leaving several folders at once, empty folders, and a sort changed before the export: the
// rows are the model's own depth-first order, each at its number of parents.
TEST(TreeExportRows, FollowsTheModelsOrderAcrossManyLevels) {
    scan::test::FakeGbk gbk;
    scan::TreeModel model(gbk);
    const auto root = model.AddRoot(u"D:\\", scan::kAttributeDirectory);
    const scan::NewNode three[] = {{u"b", scan::kAttributeDirectory},
                                   {u"a", scan::kAttributeDirectory},
                                   {u"c", scan::kAttributeArchive}};
    const auto top = model.AppendChildren(root, three);
    const auto middle = model.AppendChildren(top, three);
    // The tree is the root, its three children, three under each of the two top-level folders and
    // three under each of the two folders in the first of them: 1 + 3 + 3 + 3 + 3 + 3 = 16 nodes.
    model.AppendChildren(middle, three);
    model.AppendChildren(middle + 1, three);
    model.AppendChildren(top + 1, three);
    model.SetSort({scan::GridColumn::Name, true});

    scan::NodeIndex asked = scan::kNoNode;
    TestTexts texts;
    // The only way to learn which node a row stands for is the node passed to the cell callback.
    texts.cell = [&](scan::NodeIndex node, scan::GridColumn, std::string&) { asked = node; };
    TreeExportRows rows(model, {{scan::GridColumn::Name, u"名称"}}, texts);
    std::vector<std::pair<scan::NodeIndex, uint32_t>> walked, expected;
    for (uint32_t depth; rows.Next(depth);) {
        std::string cell;
        rows.AppendCell(0, cell);
        walked.emplace_back(asked, depth);
    }
    // The expected rows come from the model's own Next walk, with each depth counted as the number
    // of parents up to the root.
    for (auto node = model.Root(); node != scan::kNoNode; node = model.Next(node)) {
        uint32_t depth = 0;
        for (auto p = model.Parent(node); p != scan::kNoNode; p = model.Parent(p)) ++depth;
        expected.emplace_back(node, depth);
    }
    EXPECT_EQ(walked, expected);
    EXPECT_EQ(walked.size(), 16u);
}

// The mark column takes the mark's text, never a grid cell's, and is not the name column the
// renderers indent, even placed first.
TEST(TreeExportRows, TheMarkColumnHoldsEachRowsMark) {
    scan::test::FakeGbk gbk;
    scan::TreeModel model(gbk);
    const auto root = model.AddRoot(u"D:\\数据", scan::kAttributeDirectory);
    const scan::NewNode top[] = {{u"a.bin", scan::kAttributeArchive}};
    const auto file = model.AppendChildren(root, top);
    const std::vector<ExportColumn> columns = {kMarkColumn, {scan::GridColumn::Name, u"名称"}};
    // The name column's position is 1 here because the mark column comes first.
    EXPECT_EQ(NamePosition(columns), 1);
    TestTexts texts;
    texts.cell = [&](scan::NodeIndex node, scan::GridColumn, std::string& text) {
        text += scan::ToUtf8(model.Name(node));
    };
    texts.mark = [&](scan::NodeIndex node, std::string& text) {
        // Only the file has a mark, so the root row's mark cell stays empty.
        if (node == file) text += "硬链接：共 2 个名称";
    };
    TreeExportRows rows(model, columns, texts);
    const auto cells = [&rows] {
        std::vector<std::string> made(2);
        for (size_t i = 0; i < made.size(); ++i) {
            std::string cell;
            rows.AppendCell(i, cell);
            made[i] = cell;
        }
        return made;
    };
    uint32_t depth;
    ASSERT_TRUE(rows.Next(depth));
    EXPECT_EQ(cells(), (std::vector<std::string>{"", "D:\\数据"}));
    ASSERT_TRUE(rows.Next(depth));
    EXPECT_EQ(cells(), (std::vector<std::string>{"硬链接：共 2 个名称", "a.bin"}));
}

}  // namespace
}  // namespace commands
