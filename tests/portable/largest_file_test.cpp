/*
 * Tests FindLargestFile on a small tree that the fixture builds anew for every test. SetUp appends
 * each folder's children in one batch and adds sizes to files only. Find turns a slash-separated
 * path into a node, and NameOfLargest reduces the search result to a name or "(none)". The tests
 * change the sort between calls to show two things: ties between equal sizes go to whichever file
 * comes first in the current sibling order, and a search never leaves the folder it starts from.
 */
#include <gtest/gtest.h>

#include "commands/LargestFile.h"
#include "shared/FakeCodePage.h"

namespace commands {
namespace {

using scan::kNoNode;
using scan::NodeIndex;

constexpr uint32_t kFolder = scan::kAttributeDirectory, kFile = scan::kAttributeArchive;

// D:
//   a\        a1.bin 50, deep\ big1.bin 900
//   b\        big2.bin 900
//   c.txt     900
//   empty\    z0 (0 bytes), sub\ (empty)
//   f.txt     10
// No folder is expanded: the search does not care.
class LargestFile : public ::testing::Test {
  protected:
    void SetUp() override {
        const NodeIndex root = model.AddRoot(u"D:", kFolder);
        const scan::NewNode top[] = {{u"a", kFolder},
                                     {u"b", kFolder},
                                     {u"c.txt", kFile},
                                     {u"empty", kFolder},
                                     {u"f.txt", kFile}};
        // The code relies on AppendChildren returning the first new node, with siblings numbered
        // consecutively: a+1 is b, a+2 c.txt, a+3 empty and a+4 f.txt.
        const NodeIndex a = model.AppendChildren(root, top);
        const scan::NewNode inA[] = {{u"a1.bin", kFile}, {u"deep", kFolder}};
        // a1 is a1.bin and a1+1 is deep, the folder that receives big1.bin below.
        const NodeIndex a1 = model.AppendChildren(a, inA);
        const scan::NewNode inDeep[] = {{u"big1.bin", kFile}};
        const scan::NewNode inB[] = {{u"big2.bin", kFile}};
        const scan::NewNode inEmpty[] = {{u"z0", kFile}, {u"sub", kFolder}};
        model.AppendChildren(a + 3, inEmpty);
        // The braced list is evaluated left to right, so deep's and b's children are appended
        // while the pairs are built; z0 and sub get no size and stay at zero.
        for (auto [node, size] : {std::pair{a1, 50},
                                  {model.AppendChildren(a1 + 1, inDeep), 900},
                                  {model.AppendChildren(a + 1, inB), 900},
                                  {a + 2, 900},
                                  {a + 4, 10}})
            model.AddSize(node, size);
    }
    // Each segment is matched against the current node's children, with a later same-named child
    // winning. A segment with no match yields kNoNode and ends the walk, and an empty path returns
    // the root.
    NodeIndex Find(std::u16string_view path) const {
        NodeIndex n = model.Root();
        while (n != kNoNode && !path.empty()) {
            const size_t slash = path.find(u'/');
            const std::u16string_view name = path.substr(0, slash);
            // Without another slash this is the last segment, so clearing the path stops the loop.
            path = slash == path.npos ? u"" : path.substr(slash + 1);
            NodeIndex match = kNoNode;
            for (uint32_t i = 0; i < model.ChildCount(n); ++i)
                if (model.Name(model.Child(n, i)) == name) match = model.Child(n, i);
            n = match;
        }
        return n;
    }
    std::u16string NameOfLargest(std::u16string_view folder) const {
        const NodeIndex found = FindLargestFile(model, Find(folder));
        return found == kNoNode ? u"(none)" : std::u16string(model.Name(found));
    }

    scan::test::FakeGbk gbk;
    scan::TreeModel model{gbk};
};

TEST_F(LargestFile, FirstOfTheLargestInTreeOrderInsideCollapsedFolders) {
    // In ascending name order a comes first, so a/deep/big1.bin is the first of the three 900-byte
    // files met.
    model.SetSort({scan::GridColumn::Name, true});
    EXPECT_EQ(NameOfLargest(u""), u"big1.bin");
    model.SetSort({scan::GridColumn::Name, false});  // the order of siblings decides ties
    // Descending, the root's children run f.txt, empty, c.txt, b, a, so c.txt is met before either
    // big file.
    EXPECT_EQ(NameOfLargest(u""), u"c.txt");
    EXPECT_EQ(NameOfLargest(u"b"), u"big2.bin");  // stays inside the folder
    EXPECT_EQ(NameOfLargest(u"a"), u"big1.bin");
}

TEST_F(LargestFile, NothingForAFileRowEmptyFilesOrNoRow) {
    // A file row has nothing below it. empty holds only the zero-byte z0 and an empty sub, so
    // neither folder yields a file.
    EXPECT_EQ(NameOfLargest(u"c.txt"), u"(none)");
    EXPECT_EQ(NameOfLargest(u"empty"), u"(none)");
    EXPECT_EQ(NameOfLargest(u"empty/sub"), u"(none)");
    EXPECT_EQ(FindLargestFile(model, kNoNode), kNoNode);
}

}  // namespace
}  // namespace commands
