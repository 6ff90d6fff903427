/*
 * Checks TreeModel on a small hand-built tree and on flat lists of files: parent and child links,
 * levels, sizes that roll up to every ancestor, and the walks Next and NextVisible take in the
 * current display order. AppendChildren gives each batch of siblings consecutive indexes and
 * returns the first, which the fixture uses to name every node. The display order is set by
 * SetSort and, for size, follows later AddSize calls without another sort. The name order compares
 * code page bytes with ASCII letters folded, and equal sizes keep the listing order both ways.
 */
#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "scan/model/TreeModel.h"
#include "shared/FakeCodePage.h"

namespace scan {
namespace {

constexpr uint32_t kFolder = kAttributeDirectory;
constexpr uint32_t kFile = kAttributeArchive;

// C:
//   docs\         (enumerated first)
//     big.bin     300
//     notes\      (empty)
//   a.txt         100
//   zero          0
class SmallTree : public ::testing::Test {
  protected:
    void SetUp() override {
        root = model.AddRoot(u"C:", kFolder);
        const NewNode top[] = {
            {u"docs", kFolder, 0, 0}, {u"a.txt", kFile, 100, 0}, {u"zero", kFile, 0, 0}};
        // AppendChildren returns the index of the first child and the rest follow in order, so
        // a.txt is docs + 1 and zero is docs + 2.
        docs = model.AppendChildren(root, top);
        aTxt = docs + 1;
        zero = docs + 2;
        const NewNode inDocs[] = {{u"big.bin", kFile, 300, 0}, {u"notes", kFolder, 0, 0}};
        big = model.AppendChildren(docs, inDocs);
        notes = big + 1;
        // AddSize adds to a node and every ancestor: the root gets 100 directly and 300 through
        // docs, ending at 400, while docs holds 300. The NewNode sizes are not summed into
        // folders, which is why these calls are needed.
        model.AddSize(root, 100);
        model.AddSize(docs, 300);
    }

    // Both walks start at the root and end on kNoNode; NextVisible skips the children of any
    // folder without kNodeExpanded.
    std::vector<std::u16string> Walk(bool onlyVisible) const {
        std::vector<std::u16string> names;
        for (NodeIndex n = model.Root(); n != kNoNode;
             n = onlyVisible ? model.NextVisible(n) : model.Next(n)) {
            names.emplace_back(model.Name(n));
        }
        return names;
    }

    test::FakeGbk gbk;
    TreeModel model{gbk};
    NodeIndex root, docs, aTxt, zero, big, notes;
};

TEST_F(SmallTree, Relations) {
    EXPECT_EQ(model.Root(), root);
    EXPECT_EQ(model.Count(), 6u);
    EXPECT_EQ(model.Parent(root), kNoNode);
    EXPECT_EQ(model.Parent(big), docs);
    EXPECT_EQ(model.Level(root), 0u);
    EXPECT_EQ(model.Level(docs), 1u);
    EXPECT_EQ(model.Level(notes), 2u);
    EXPECT_EQ(model.ChildCount(root), 3u);
    EXPECT_EQ(model.ChildCount(notes), 0u);
    EXPECT_EQ(model.Child(root, 2), zero);
    EXPECT_EQ(model.Name(aTxt), u"a.txt");
    EXPECT_EQ(model.Name(root), u"C:");
    EXPECT_TRUE(model.IsFolder(notes));
    EXPECT_FALSE(model.IsFolder(big));
    EXPECT_EQ(model.Attributes(aTxt), kFile);
    EXPECT_EQ(model.SizeOf(root), 400);
    EXPECT_EQ(model.SizeOf(docs), 300);

    EXPECT_TRUE(model.IsBelow(notes, root));
    EXPECT_TRUE(model.IsBelow(notes, docs));
    // IsBelow is strict: a node is not below itself.
    EXPECT_FALSE(model.IsBelow(docs, docs));
    EXPECT_FALSE(model.IsBelow(aTxt, docs));
    EXPECT_FALSE(model.IsBelow(root, notes));
}

TEST_F(SmallTree, WalksInTheCurrentDisplayOrder) {
    // The initial sort: size, largest first; equal sizes keep the enumeration order.
    EXPECT_EQ(Walk(false), (std::vector<std::u16string>{u"C:", u"docs", u"big.bin", u"notes",
                                                        u"a.txt", u"zero"}));
    // By name ascending, a.txt, docs and zero lead their level, with docs' children straight after
    // docs.
    model.SetSort({GridColumn::Name, true});
    EXPECT_EQ(Walk(false), (std::vector<std::u16string>{u"C:", u"a.txt", u"docs", u"big.bin",
                                                        u"notes", u"zero"}));
    EXPECT_EQ(model.DisplayPosition(docs), 1u);
    EXPECT_EQ(model.DisplayChild(root, 2), zero);
    // By bytes ascending: zero (0), a.txt (100), docs (300), and inside docs, notes (0) before
    // big.bin (300).
    model.SetSort({GridColumn::Bytes, true});
    EXPECT_EQ(Walk(false), (std::vector<std::u16string>{u"C:", u"zero", u"a.txt", u"docs", u"notes",
                                                        u"big.bin"}));
}

TEST_F(SmallTree, VisibleWalkSkipsCollapsedFolders) {
    // A fresh tree has no folder expanded, so only the root is visible; expanding the root shows
    // its three children, and expanding docs as well shows all 6 nodes.
    EXPECT_EQ(Walk(true), std::vector<std::u16string>{u"C:"});
    model.SetFlag(root, kNodeExpanded, true);
    EXPECT_EQ(Walk(true), (std::vector<std::u16string>{u"C:", u"docs", u"a.txt", u"zero"}));
    model.SetFlag(docs, kNodeExpanded, true);
    EXPECT_EQ(Walk(true).size(), 6u);
    EXPECT_TRUE(model.HasFlag(docs, kNodeExpanded));
    model.SetFlag(docs, kNodeExpanded, false);
    EXPECT_FALSE(model.HasFlag(docs, kNodeExpanded));
    EXPECT_EQ(model.ReadStateOf(docs), ReadState::Complete);
    // The read state shares a word with the flags and the child count, and disturbs neither.
    const uint32_t children = model.ChildCount(docs);
    model.SetFlag(docs, kNodeExpanded, true);
    for (ReadState state : {ReadState::Cancelled, ReadState::TooDeep, ReadState::Unreadable}) {
        model.SetReadState(docs, state);
        EXPECT_EQ(model.ReadStateOf(docs), state);
    }
    EXPECT_TRUE(model.HasFlag(docs, kNodeExpanded));
    EXPECT_FALSE(model.HasFlag(docs, kNodeLinkNotFollowed));
    EXPECT_EQ(model.ChildCount(docs), children);
}

TEST_F(SmallTree, DisplayOrderFollowsLaterSizeChanges) {
    EXPECT_EQ(model.DisplayChild(root, 0), docs);
    // a.txt grows to 1100, above docs' 300, and moves to the front with no new SetSort; the root
    // gains the same 1000, so 400 + 1000 = 1400.
    model.AddSize(aTxt, 1000);
    EXPECT_EQ(model.DisplayChild(root, 0), aTxt);
    EXPECT_EQ(model.SizeOf(root), 1400);
}

// Children named in the given order, displayed in the given sort.
std::vector<std::u16string> Displayed(std::vector<std::u16string> names, SortOrder order) {
    test::FakeGbk gbk;
    TreeModel model(gbk);
    const NodeIndex root = model.AddRoot(u"R", kFolder);
    std::vector<NewNode> nodes;
    // Each file's size is its name's length, so the size order is the order of name lengths.
    for (const auto& name : names) nodes.push_back({name, kFile, name.size(), 0});
    model.AppendChildren(root, nodes);
    model.SetSort(order);
    std::vector<std::u16string> shown;
    for (uint32_t i = 0; i < model.ChildCount(root); ++i)
        shown.emplace_back(model.Name(model.DisplayChild(root, i)));
    return shown;
}

TEST(NameOrder, FoldsOnlyAsciiLettersAndBreaksTiesByText) {
    // Since "_" sorts after the letters, the fold goes to upper case: 0x5F lies above "Z" (0x5A)
    // and below "a" (0x61).
    const std::vector<std::u16string> names = {u"_a", u"b", u"a", u"B_", u"A"};
    // "_" (0x5F) sorts after the folded letters; "A" and "a" fold alike, the text decides.
    EXPECT_EQ(Displayed(names, {GridColumn::Name, true}),
              (std::vector<std::u16string>{u"A", u"a", u"b", u"B_", u"_a"}));
    // Descending is the exact reverse, tie break included.
    EXPECT_EQ(Displayed(names, {GridColumn::Name, false}),
              (std::vector<std::u16string>{u"_a", u"B_", u"b", u"a", u"A"}));
}

TEST(NameOrder, UsesTheCodePageBytes) {
    // GBK order is pinyin order; UTF-16 order would differ. Names the code page lacks turn
    // into "?" (0x3F, before the letters) and are ordered among themselves by their text.
    const std::vector<std::u16string> names = {u"中", u"Я", u"阿", u"王", u"ب",
                                               u"文", u"Ж", u"张", u"李", u"x"};
    EXPECT_EQ(Displayed(names, {GridColumn::Name, true}),
              (std::vector<std::u16string>{u"Ж", u"Я", u"ب", u"x", u"阿", u"李", u"王", u"文",
                                           u"张", u"中"}));
}

TEST(SizeOrder, EqualSizesKeepTheEnumerationOrderBothWays) {
    // Sizes are 2, 1, 2, 3, 1. Ascending: a and e (1) in listing order, then bb and cc (2), then
    // ddd. Descending keeps a before e and bb before cc rather than reversing them.
    const std::vector<std::u16string> names = {u"bb", u"a", u"cc", u"ddd", u"e"};
    EXPECT_EQ(Displayed(names, {GridColumn::Bytes, true}),
              (std::vector<std::u16string>{u"a", u"e", u"bb", u"cc", u"ddd"}));
    EXPECT_EQ(Displayed(names, {GridColumn::Bytes, false}),
              (std::vector<std::u16string>{u"ddd", u"bb", u"cc", u"a", u"e"}));
}

}  // namespace
}  // namespace scan
