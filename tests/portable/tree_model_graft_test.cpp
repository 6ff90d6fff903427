// A tree read into a model of its own and grafted under a row equals the same tree copied there
// name by name: names, sizes, times, flags, read states and hard links, the folders above
// summing it, and the model taking sorts, edits and compaction afterwards.
#include <gtest/gtest.h>
#include <string>

#include "scan/model/Attributes.h"
#include "scan/model/TreeEdit.h"
#include "shared/FakeCodePage.h"
#include "shared/TreeCompare.h"

namespace scan {
namespace {

constexpr WriteTime kTime = 600000000;

// A drive of `folders` folders of 40 files with long names (enough to fill several name
// chunks), one folder unreadable, one excluded, one a link, and two names of one hard-linked
// file in the first two folders, counted once in the root.
void ReadDrive(TreeModel& into, std::u16string_view root, int folders, uint64_t seed) {
    const NodeIndex top = into.AddRoot(root, kAttributeDirectory, kTime + 7);
    std::vector<std::u16string> names;
    std::vector<NewNode> blocks;
    for (int d = 0; d < folders; ++d) names.push_back(u"folder-" + std::u16string(1, u'a' + d));
    for (const auto& name : names)
        blocks.push_back({name, kAttributeDirectory, 0, 0, 0, kTime + 3});
    blocks.push_back({u"excluded", kAttributeDirectory, 0, kNodeExcluded, 0, kTime});
    blocks.push_back(
        {u"link", kAttributeDirectory | kAttributeReparsePoint, 0, kNodeLinkNotFollowed, 0, kTime});
    const NodeIndex first = into.AppendChildren(top, blocks);
    std::vector<std::u16string> fileNames;
    for (int i = 0; i < 40; ++i)
        fileNames.push_back(u"a rather long file name to fill the name chunks " +
                            std::u16string(1, u'A' + i % 26) + std::u16string(i / 26 + 1, u'x'));
    for (int d = 0; d < folders; ++d) {
        std::vector<NewNode> files;
        for (int i = 0; i < 40; ++i) {
            const uint64_t size = seed * 1000 + d * 40 + i;
            files.push_back({fileNames[i], kAttributeArchive, 0, 0, 0,
                             kTime + static_cast<WriteTime>(size % 977)});
        }
        const NodeIndex block = into.AppendChildren(first + d, files);
        for (int i = 0; i < 40; ++i) {
            const uint64_t size = seed * 1000 + d * 40 + i;
            into.AddSize(block + i, size, (size + 4095) / 4096 * 4096);
        }
    }
    into.SetReadState(first + 2, ReadState::Unreadable);
    const NodeIndex a = into.Child(first, 0), b = into.Child(first + 1, 0);
    into.SubtractSize(top, into.SizeOf(b), into.SizeOnDisk(b));
    into.SetLinkedNames({{a, 2, a}, {b, 2, a}});
}

// 此电脑 with two drive rows, each drive grafted or copied under its row.
class Graft : public ::testing::Test {
  protected:
    void Rows(TreeModel& model) {
        const NodeIndex root = model.AddRoot(u"PC", kAttributeDirectory);
        const NewNode rows[] = {{u"C", kAttributeDirectory, 0, 0},
                                {u"D", kAttributeDirectory, 0, 0}};
        model.AppendChildren(root, rows);
    }
    void Fill(TreeModel& model, bool graft) {
        Rows(model);
        for (NodeIndex row : {NodeIndex{1}, NodeIndex{2}}) {
            TreeModel fresh(gbk);
            ReadDrive(fresh, row == 1 ? u"C:" : u"D:", row == 1 ? 60 : 30, row);
            if (graft) {
                model.Graft(row, fresh);
                EXPECT_EQ(fresh.Count(), 0u) << "the fresh model is left empty";
            } else {
                ReplaceChildren(model, row, fresh);
            }
        }
    }
    test::FakeGbk gbk;
    TreeModel grafted{gbk}, copied{gbk};
};

TEST_F(Graft, EqualsACopyNameByName) {
    Fill(grafted, true);
    Fill(copied, false);
    test::ExpectSameTree(grafted, grafted.Root(), copied, copied.Root());
    EXPECT_EQ(grafted.Count(), copied.ReachableCount());
    EXPECT_EQ(grafted.ReachableCount(), grafted.Count());
    for (NodeIndex row : {NodeIndex{1}, NodeIndex{2}}) {
        const NodeIndex a = grafted.Child(grafted.Child(row, 0), 0);
        const NodeIndex b = grafted.Child(grafted.Child(row, 1), 0);
        EXPECT_EQ(grafted.NameCount(a), 2u);
        EXPECT_FALSE(grafted.IsFurtherName(a));
        EXPECT_TRUE(grafted.IsFurtherName(b));
        EXPECT_EQ(grafted.CountedName(b), a);
    }
    EXPECT_EQ(grafted.LinkedNames().size(), 4u);
    EXPECT_EQ(grafted.OwnLastWrite(1), kTime + 7) << "the row takes the drive root's own time";
}

TEST_F(Graft, TheGraftedTreeSortsAndTakesEditsAndCompaction) {
    Fill(grafted, true);
    Fill(copied, false);
    grafted.SetSort({GridColumn::Bytes, false});
    const NodeIndex folder = grafted.Child(1, 5);
    EXPECT_EQ(grafted.DisplayChild(folder, 0), grafted.Child(folder, 39)) << "largest first";
    EXPECT_EQ(grafted.DisplayChild(0, 0), 1u) << "C: holds more than D:";
    for (TreeModel* model : {&grafted, &copied}) {
        RemoveNode(*model, model->Child(model->Child(1, 1), 0));  // a hard link's further name
        RemoveNode(*model, model->Child(2, 3));
        model->Compact();
    }
    test::ExpectSameTree(grafted, grafted.Root(), copied, copied.Root());
    EXPECT_EQ(grafted.NameCount(grafted.Child(grafted.Child(1, 0), 0)), 1u);
}

TEST_F(Graft, ABareRootTakesItsStateAndAFolderThatHasChildrenIsRefused) {
    Rows(grafted);
    TreeModel cancelled(gbk);
    cancelled.AddRoot(u"C:", kAttributeDirectory);
    cancelled.SetReadState(0, ReadState::Cancelled);
    grafted.Graft(1, cancelled);
    EXPECT_EQ(grafted.ChildCount(1), 0u);
    EXPECT_EQ(grafted.ReadStateOf(1), ReadState::Cancelled);
    TreeModel fresh(gbk);
    ReadDrive(fresh, u"D:", 3, 1);
    EXPECT_THROW(grafted.Graft(0, fresh), std::logic_error);
    EXPECT_EQ(fresh.Count(), 6u + 3 * 40) << "a refused graft leaves the fresh tree";
}

}  // namespace
}  // namespace scan
