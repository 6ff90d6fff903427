/*
 * Checks that VisibleRows, built over ModelRows over a TreeModel, lists exactly the nodes reached
 * by the model's NextVisible walk, with At and IndexOf agreeing row for row. Random trees from
 * fixed seeds take random expands, collapses, sort changes and removals, and each model change is
 * followed by the matching VisibleRows call: OrderChanged after SetSort, Reload after RemoveNode.
 * Further tests check that a collapsed folder keeps the expanded state below it, and that memory
 * grows with the expanded folders rather than the rows.
 */
#include <gtest/gtest.h>
#include <random>
#include <string>
#include <vector>

#include "scan/model/TreeEdit.h"
#include "scan/model/TreeModel.h"
#include "shared/FakeCodePage.h"
#include "views/ModelRows.h"
#include "widgets/VisibleRows.h"

namespace {

using scan::NodeIndex;
using widgets::kNoRow;
using widgets::VisibleRows;

constexpr uint32_t kFolder = scan::kAttributeDirectory;

// A tree of random shape: folders of 0 to 6 entries, down to five levels.
void Grow(scan::TreeModel& model, NodeIndex folder, int depth, std::mt19937& random) {
    // Each folder gets 0 to 6 entries.
    const int n = static_cast<int>(random() % 7);
    std::vector<std::u16string> names;
    std::vector<scan::NewNode> children;
    for (int i = 0; i < n; ++i)
        names.push_back({u'n', static_cast<char16_t>(u'a' + random() % 26)});
    for (int i = 0; i < n; ++i) {
        // Nothing below depth 5 is a folder, which bounds the recursion.
        const bool isFolder = depth < 5 && random() % 2 == 0;
        children.push_back({names[i], isFolder ? kFolder : 0u, 0, 0});
    }
    const NodeIndex first = model.AppendChildren(folder, children);
    for (int i = 0; i < n; ++i) {
        // Folders are told apart by the attributes given above, since files get 0.
        if (children[i].attributes == kFolder)
            Grow(model, first + i, depth + 1, random);
        else
            model.AddSize(first + i, random() % 1000);
    }
}

// What the grid must show: the model's own walk over the expanded folders.
std::vector<NodeIndex> Expected(const scan::TreeModel& model) {
    std::vector<NodeIndex> rows;
    // The walk ends when NextVisible returns kNoNode.
    for (NodeIndex n = model.Root(); n != scan::kNoNode; n = model.NextVisible(n))
        rows.push_back(n);
    return rows;
}

void ExpectSame(const VisibleRows& visible, const scan::TreeModel& model) {
    const std::vector<NodeIndex> rows = Expected(model);
    // The count is asserted first so a mismatch stops before rows are indexed.
    ASSERT_EQ(visible.Count(), rows.size());
    for (uint32_t i = 0; i < rows.size(); ++i) {
        ASSERT_EQ(visible.At(i), rows[i]) << "row " << i;
        ASSERT_EQ(visible.IndexOf(rows[i]), i);
    }
    // Asking for the row just past the end gives kNoRow.
    EXPECT_EQ(visible.At(static_cast<uint32_t>(rows.size())), kNoRow);
    // Next visits hidden nodes too, and each one that is not shown must report kNotVisible.
    for (NodeIndex n = model.Root(); n != scan::kNoNode; n = model.Next(n)) {
        const bool shown = std::find(rows.begin(), rows.end(), n) != rows.end();
        ASSERT_EQ(visible.IndexOf(n) != VisibleRows::kNotVisible, shown) << "node " << n;
    }
}

// Each member is built from the one declared above it, so the declaration order is needed.
class VisibleRowsTest : public ::testing::Test {
  protected:
    scan::test::FakeGbk gbk;
    scan::TreeModel model{gbk};
    views::ModelRows rows{model};
    VisibleRows visible{rows};
};

// Any node of the tree, never one that an edit left unreachable.
NodeIndex AnyNode(const scan::TreeModel& model, std::mt19937& random) {
    std::vector<NodeIndex> nodes;
    // Nodes are gathered by walking from the root, so a removed node is never chosen.
    for (NodeIndex n = model.Root(); n != scan::kNoNode; n = model.Next(n)) nodes.push_back(n);
    return nodes[random() % nodes.size()];
}

// Random expands, collapses, whole-branch expands and collapses, sort changes and removed
// entries, each checked against the model's own walk, row for row.
TEST_F(VisibleRowsTest, MatchesTheModelsWalkThroughRandomChanges) {
    for (unsigned seed = 1; seed <= 20; ++seed) {
        std::mt19937 random(seed);
        // Both are cleared so no row of the previous seed's tree stays in visible.
        model.Clear();
        visible.Reset();
        Grow(model, model.AddRoot(u"R", kFolder), 0, random);
        ExpectSame(visible, model);
        for (int step = 0; step < 60; ++step) {
            const NodeIndex n = AnyNode(model, random);
            // Values 0 to 3 each pick one change; the other six of ten toggle a folder.
            switch (random() % 10) {
                case 0:
                    // A quarter of the time kNoRow is passed instead of the chosen node.
                    visible.ExpandAll(random() % 4 == 0 ? kNoRow : n);
                    break;
                case 1:
                    visible.CollapseAll(random() % 4 == 0 ? kNoRow : n);
                    break;
                case 2:
                    model.SetSort({random() % 2 ? scan::GridColumn::Name : scan::GridColumn::Bytes,
                                   random() % 2 == 0});
                    visible.OrderChanged();
                    break;
                case 3: {
                    // The root is never removed.
                    if (n == model.Root()) break;
                    // The parent is taken before RemoveNode, which is given n.
                    const NodeIndex parent = model.Parent(n);
                    scan::RemoveNode(model, n);
                    visible.Reload(random() % 4 == 0 ? kNoRow : parent);
                    break;
                }
                default:
                    // The expanded flag is read from the model, so the toggle follows the model's
                    // state.
                    visible.SetExpanded(n, !model.HasFlag(n, scan::kNodeExpanded));
            }
            ASSERT_NO_FATAL_FAILURE(ExpectSame(visible, model))
                << "seed " << seed << " step " << step;
        }
    }
}

TEST_F(VisibleRowsTest, CollapsedFoldersKeepTheExpandedStateBelowThem) {
    const NodeIndex root = model.AddRoot(u"R", kFolder);
    const scan::NewNode top[] = {{u"a", kFolder, 0, 0}, {u"b", 0, 0, 0}};
    const NodeIndex a = model.AppendChildren(root, top);
    const scan::NewNode inA[] = {{u"x", 0, 0, 0}, {u"y", 0, 0, 0}};
    model.AppendChildren(a, inA);
    visible.SetExpanded(root, true);
    visible.SetExpanded(a, true);
    // The rows are R, a, x, y and b.
    EXPECT_EQ(visible.Count(), 5u);
    visible.SetExpanded(root, false);
    EXPECT_EQ(visible.Count(), 1u);
    // Collapsing R leaves a's own expanded flag set, so expanding R again brings back all five
    // rows.
    EXPECT_TRUE(model.HasFlag(a, scan::kNodeExpanded));
    visible.SetExpanded(root, true);
    EXPECT_EQ(visible.Count(), 5u);
    // A file never expands.
    visible.SetExpanded(a + 1, true);
    // a + 1 is b, a file.
    EXPECT_FALSE(model.HasFlag(a + 1, scan::kNodeExpanded));
}

// A million siblings with a few expanded among them: the entries stay a few links long.
TEST_F(VisibleRowsTest, MemoryFollowsTheExpandedFoldersNotTheRows) {
    const NodeIndex root = model.AddRoot(u"R", kFolder);
    std::vector<scan::NewNode> many(1000000, {u"f", kFolder, 0, 0});
    const NodeIndex first = model.AppendChildren(root, many);
    const scan::NewNode one[] = {{u"x", 0, 0, 0}};
    // The folders at first, first + 1000 and first + 2000 each get one file.
    for (int i = 0; i < 3; ++i) model.AppendChildren(first + i * 1000, one);
    visible.SetExpanded(root, true);
    for (int i = 0; i < 3; ++i) visible.SetExpanded(first + i * 1000, true);
    // 1 root, 1000000 folders and 3 files.
    EXPECT_EQ(visible.Count(), 1000004u);
    // A million visible rows in under 1000 bytes means nothing is stored per row.
    EXPECT_LT(visible.MemoryBytes(), 1000u);
}

}  // namespace
