// The one pass over a subtree: bytes and files per type, the largest files, type colours.
#include <gtest/gtest.h>
#include <set>

#include "scan/model/Utf16.h"
#include "shared/FakeCodePage.h"
#include "views/FileTypes.h"

namespace {

using scan::NewNode;
using scan::NodeIndex;

// A folder gets the directory attribute and a file the archive attribute.
constexpr uint32_t kFolder = scan::kAttributeDirectory, kFile = scan::kAttributeArchive;

struct Entry {
    const char16_t* name;
    // Only a positive size is added, so a file of size 0 stays empty.
    int64_t size;  // -1: a folder
};

class Tree {
  public:
    Tree() { root = model.AddRoot(u"R", kFolder); }
    // Appends the entries as children of folder in the given order. They get consecutive indices
    // from the returned first, so callers reach them as first + i.
    NodeIndex Add(NodeIndex folder, std::initializer_list<Entry> entries) {
        std::vector<NewNode> nodes;
        for (const Entry& e : entries) nodes.push_back({e.name, e.size < 0 ? kFolder : kFile, 0});
        const NodeIndex first = model.AppendChildren(folder, nodes);
        NodeIndex n = first;
        for (const Entry& e : entries) {
            if (e.size > 0) model.AddSize(n, static_cast<uint64_t>(e.size));
            ++n;
        }
        return first;
    }
    scan::test::FakeGbk codePage;
    scan::TreeModel model{codePage};
    NodeIndex root;
};

TEST(FileTypes, TypeOfANameFollowsItsLastDot) {
    const struct {
        std::u16string_view name, type;
    } cases[] = {{u"a.TXT", u".txt"}, {u"报告.Docx", u".docx"}, {u"archive.tar.GZ", u".gz"},
                 {u"README", u""},    {u"name.", u""},          {u".gitignore", u".gitignore"},
                 {u"a.b c", u".b c"}, {u"照片.JPG", u".jpg"},   {u"x.ÄB", u".Äb"}};
    for (const auto& c : cases)
        EXPECT_EQ(views::TypeOfName(c.name), c.type) << scan::ToUtf8(c.name);
}

TEST(FileTypes, OnePassCountsBytesAndFilesPerTypeAndAddsUpToTheFolder) {
    Tree t;
    const NodeIndex first = t.Add(t.root, {{u"a.txt", 100},
                                           {u"B.TXT", 50},
                                           {u"photos.d", -1},
                                           {u"README", 7},
                                           {u".bashrc", 3},
                                           {u"end.", 4}});
    t.Add(first + 2, {{u"x.Txt", 1}, {u"y.jpg", 400}, {u"empty.jpg", 0}, {u"sub.dir", -1}});
    const views::FileTypeSummary s = views::SummariseFileTypes(t.model, t.root, {});
    struct Expected {
        std::u16string extension;
        int64_t bytes;
        uint64_t files;
    };
    // Types are listed largest first. .jpg counts empty.jpg as a file with no bytes, .txt sums
    // 100, 50 and 1 across folders, and the empty type holds README (7) and end. (4).
    const std::vector<Expected> expected{
        {u".jpg", 400, 2}, {u".txt", 151, 3}, {u"", 11, 2}, {u".bashrc", 3, 1}};
    ASSERT_EQ(s.Types().size(), expected.size());
    int64_t total = 0;
    for (size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(s.Types()[i].extension, expected[i].extension) << i;
        EXPECT_EQ(s.Types()[i].bytes, expected[i].bytes) << i;
        EXPECT_EQ(s.Types()[i].files, expected[i].files) << i;
        EXPECT_EQ(s.Find(expected[i].extension), static_cast<int>(i));
        total += s.Types()[i].bytes;
    }
    // Every file falls into exactly one type, so the type bytes sum to the root's size.
    EXPECT_EQ(total, t.model.SizeOf(t.root));
    EXPECT_EQ(s.Find(u".d"), -1) << "a folder's dot makes no type";
    // Colour lookup goes by the name's type, so the letter case of the name does not matter.
    EXPECT_EQ(s.ColourOfName(u"Z.JPG"), s.Types()[0].rgb);
    EXPECT_NE(s.Types()[0].rgb, s.Types()[1].rgb);
    EXPECT_EQ(s.ColourOfName(u"unknown.zzz"), views::kOtherTypesRgb);
}

TEST(FileTypes, TheLargestFilesLargestFirstWithTiesAndFewerFilesThanAsked) {
    Tree t;
    const NodeIndex first = t.Add(t.root, {{u"a", 5}, {u"d", -1}, {u"b", 9}, {u"c", 5}});
    const NodeIndex inner = t.Add(first + 1, {{u"e", 5}, {u"f", 12}});
    const auto all = views::SummariseFileTypes(t.model, t.root, {}, 1000).Largest();
    // f (12) leads, then b (9). The three files of 5 follow in index order: a, c, then e, which
    // was appended later.
    EXPECT_EQ(all, (std::vector<NodeIndex>{inner + 1, first + 2, first, first + 3, inner}));
    const auto three = views::SummariseFileTypes(t.model, t.root, {}, 3).Largest();
    EXPECT_EQ(three, (std::vector<NodeIndex>{inner + 1, first + 2, first}));
    // Asking for zero files gives none, even in a subtree that holds files.
    EXPECT_TRUE(views::SummariseFileTypes(t.model, first + 1, {}, 0).Largest().empty());
}

TEST(FileTypes, ManyTypesBeyondThePaletteShareTheNeutralColour) {
    Tree t;
    std::vector<std::u16string> names;
    for (int i = 0; i < 30; ++i)
        names.push_back(u"f.e" + std::u16string(1, static_cast<char16_t>(u'a' + i % 26)) +
                        std::u16string(1, static_cast<char16_t>(u'a' + i / 26)));
    std::vector<NewNode> nodes;
    for (const auto& n : names) nodes.push_back({n, kFile, 0});
    const NodeIndex first = t.model.AppendChildren(t.root, nodes);
    // Sizes fall with i, so the types sort in name order.
    for (int i = 0; i < 30; ++i) t.model.AddSize(first + i, 1000 - i);
    const views::FileTypeSummary s = views::SummariseFileTypes(t.model, t.root, {});
    ASSERT_EQ(s.Types().size(), 30u);
    std::set<uint32_t> distinct;
    // The first twelve types get twelve distinct colours, none of them the neutral one; every
    // later type gets the neutral colour.
    for (size_t i = 0; i < 12; ++i) distinct.insert(s.Types()[i].rgb);
    EXPECT_EQ(distinct.size(), 12u);
    EXPECT_EQ(distinct.count(views::kOtherTypesRgb), 0u);
    for (size_t i = 12; i < 30; ++i) EXPECT_EQ(s.Types()[i].rgb, views::kOtherTypesRgb);
}

}  // namespace
