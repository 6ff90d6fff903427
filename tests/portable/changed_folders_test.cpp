// What a watch's changes ask the window to read again: the folders they name, each once and
// none inside another, by top-level branch when there are too many or changes were lost; and
// those paths found in a tree.
#include <gtest/gtest.h>

#include "scan/model/Attributes.h"
#include "scan/walk/ChangedFolders.h"
#include "scan/walk/FoldersInTree.h"
#include "shared/FakeCodePage.h"

namespace scan {
namespace {

using Paths = std::vector<std::u16string>;

// Feeds every notice into a fresh set with the given limit, then takes what it gathered.
ChangedFolders::Folders Gathered(const std::vector<ChangeNotice>& notices, size_t limit = 300) {
    ChangedFolders changed(limit);
    for (const ChangeNotice& notice : notices) changed.Add(notice);
    return changed.Take();
}

TEST(ChangedFolders, NamesTheFoldersOfTheChangedEntriesOnceNoneInsideAnother) {
    using enum ChangeAction;
    const struct {
        const char* what;
        std::vector<ChangeNotice> notices;
        Paths folders;
    } cases[] = {
        {"a file added at the top", {{Added, u"a.txt"}}, {u""}},
        {"files of one folder", {{Added, u"a\\x"}, {Removed, u"a\\y"}}, {u"a"}},
        {"a rename reads both folders",
         {{RenamedOldName, u"a\\x"}, {RenamedNewName, u"b\\c\\x"}},
         {u"a", u"b\\c"}},
        {"a folder inside another goes with it",
         {{Added, u"a\\b\\c\\x"}, {Added, u"a\\y"}, {Added, u"a b\\z"}},
         {u"a", u"a b"}},
        {"a modified entry names itself: a file is read with its folder once the tree says so",
         {{Modified, u"a\\b"}},
         {u"a\\b"}},
        {"a name that only begins like another stays apart",
         {{Added, u"ab\\x"}, {Added, u"a\\x"}},
         {u"a", u"ab"}},
    };
    // A limit of 300 keeps every case below it, so none turns broad. A name such as a counts as
    // containing ab or "a b" only when a separator follows it.
    for (const auto& c : cases) {
        const auto taken = Gathered(c.notices);
        EXPECT_EQ(taken.paths, c.folders) << c.what;
        EXPECT_FALSE(taken.broad) << c.what;
    }
}

TEST(ChangedFolders, TooManyFoldersAreReadByTheirTopLevelBranches) {
    std::vector<ChangeNotice> notices;
    for (int i = 0; i < 50; ++i) {
        const std::u16string n(1, static_cast<char16_t>(u'A' + i % 26));
        notices.push_back({ChangeAction::Added, u"src\\" + n + u"\\" + n + n + u"\\f"});
        notices.push_back({ChangeAction::Removed, u"out\\" + n + u"\\g"});
    }
    // The letters repeat after 26, giving 26 folders under src and 26 under out. That is 52 in all
    // against a limit of 20, so the set turns broad and keeps only the two top-level names, in
    // sorted order.
    const auto taken = Gathered(notices, 20);
    EXPECT_TRUE(taken.broad);
    EXPECT_EQ(taken.paths, (Paths{u"out", u"src"}));

    // Many modified files of few folders are read by those folders, not broadly.
    std::vector<ChangeNotice> modified;
    for (int i = 0; i < 100; ++i)
        modified.push_back({ChangeAction::Modified, u"logs\\" + std::u16string(i + 1, u'x')});
    // 100 distinct modified names pass the limit of 20, yet the test expects just their folder
    // logs and no broad flag.
    const auto files = Gathered(modified, 20);
    EXPECT_FALSE(files.broad);
    EXPECT_EQ(files.paths, (Paths{u"logs"}));
}

TEST(ChangedFolders, LostChangesReadTheWholeFolderAndTakingEmptiesTheSet) {
    ChangedFolders changed;
    changed.Add({ChangeAction::Added, u"a\\x"});
    // A loss makes the next Take broad and names the whole watched folder, whatever entries come
    // before or after it.
    changed.AddLoss();
    changed.Add({ChangeAction::Added, u"b\\x"});
    EXPECT_FALSE(changed.Empty());
    const auto taken = changed.Take();
    EXPECT_TRUE(taken.broad);
    EXPECT_EQ(taken.paths, (Paths{u""}));
    EXPECT_TRUE(changed.Empty());
    // Taking empties the set, so a second Take returns no paths.
    EXPECT_TRUE(changed.Take().paths.empty());
    changed.Add({ChangeAction::Added, u"c\\x"});
    EXPECT_FALSE(changed.Take().broad) << "a loss is forgotten once taken";
}

// R: a.txt, docs\ (b.txt, old\ (c.txt)), link> , skipped (excluded)
class FoldersInTree : public ::testing::Test {
  protected:
    // AppendChildren returns the index of a block's first child. docs and old are second in their
    // blocks, hence the + 1.
    void SetUp() override {
        const NodeIndex root = model.AddRoot(u"R:", kAttributeDirectory);
        // link carries kNodeLinkNotFollowed and skipped carries kNodeExcluded; the cases below
        // expect neither to be entered when a path is resolved.
        const NewNode top[] = {{u"a.txt", kAttributeArchive, 1},
                               {u"docs", kAttributeDirectory},
                               {u"link", kAttributeDirectory, 0, kNodeLinkNotFollowed},
                               {u"skipped", kAttributeDirectory, 0, kNodeExcluded}};
        docs = model.AppendChildren(root, top) + 1;
        const NewNode inDocs[] = {{u"b.txt", kAttributeArchive, 2}, {u"old", kAttributeDirectory}};
        old = model.AppendChildren(docs, inDocs) + 1;
        const NewNode inOld[] = {{u"c.txt", kAttributeArchive, 3}};
        model.AppendChildren(old, inOld);
    }
    test::FakeGbk codePage;
    TreeModel model{codePage};
    NodeIndex docs = kNoNode, old = kNoNode;
};

TEST_F(FoldersInTree, APathLeadsToTheDeepestFolderTheTreeHolds) {
    const struct {
        std::u16string path;
        NodeIndex folder;
    } cases[] = {
        {u"", 0},
        {u"a.txt", 0},
        {u"docs", docs},
        {u"docs\\b.txt", docs},
        {u"docs\\old", old},
        {u"docs\\old\\c.txt\\x", old},
        {u"docs\\new\\deeper", docs},
        {u"link\\x", kNoNode},
        {u"skipped", kNoNode},
    };
    // FolderToReadAgain walks the path's names down from the root (index 0) and stops at the
    // deepest folder it finds. A file or a missing name ends the walk at the folder holding it,
    // and a path through link or skipped gives kNoNode.
    for (const auto& c : cases) {
        EXPECT_EQ(FolderToReadAgain(model, c.path), c.folder)
            << std::string(c.path.begin(), c.path.end());
    }
    // NodeOnPath returns the node itself, a file included, or the deepest node found when a name
    // is missing. PathBelowRoot turns a node back into its path.
    EXPECT_EQ(NodeOnPath(model, u"docs\\old\\c.txt"), model.Child(old, 0));
    EXPECT_EQ(NodeOnPath(model, u"docs\\gone\\x"), docs);
    EXPECT_EQ(NodeOnPath(model, u""), 0u);
    EXPECT_EQ(PathBelowRoot(model, old), u"docs\\old");
    EXPECT_EQ(PathBelowRoot(model, 0), u"");
}

}  // namespace
}  // namespace scan
