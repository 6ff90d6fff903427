// Edits of a finished tree against a fresh scan of the changed disk: a folder's contents
// replaced, an entry removed, a file's size changed. Equal means the same names, sizes,
// sizes on disk, links and read states everywhere, and every folder the sum of its children.
#include <algorithm>
#include <chrono>
#include <gtest/gtest.h>
#include <map>

#include "scan/model/Attributes.h"
#include "scan/model/TreeEdit.h"
#include "scan/walk/DirectoryReader.h"
#include "scan/walk/Scanner.h"
#include "shared/FakeCodePage.h"
#include "shared/TreeCompare.h"

namespace scan {
namespace {

using namespace std::chrono_literals;

// A disk as a table: each file with its size (its size on disk the next 4 KiB, its last-write
// time the later the larger it is), each empty folder ending in '\', each folder link ending
// in '>'. Folders are dated between the files. Paths are relative to "R:\".
class TableReader final : public DirectoryReader {
  public:
    static constexpr WriteTime kFileTimes = 500000000;
    std::map<std::u16string, uint64_t> entries;

    char16_t Separator() const override { return u'\\'; }
    ListStatus List(std::u16string_view path, const std::atomic<bool>&,
                    DirectoryListing& out) const override {
        const std::u16string prefix(path.substr(3));
        std::map<std::u16string, DirectoryListing::Entry> listed;
        for (const auto& [name, size] : entries) {
            if (name.compare(0, prefix.size(), prefix) != 0 || name.size() == prefix.size())
                continue;
            std::u16string rest = name.substr(prefix.size());
            const size_t cut = rest.find_first_of(u"\\>");
            uint32_t attributes = kAttributeArchive;
            if (cut != std::u16string::npos) {
                const bool link = rest[cut] == u'>' && cut + 1 == rest.size();
                attributes = kAttributeDirectory | (link ? kAttributeReparsePoint : 0);
            }
            const uint64_t bytes = attributes == kAttributeArchive ? size : 0;
            const WriteTime time =
                kFileTimes + static_cast<WriteTime>(attributes == kAttributeArchive ? size : 2000);
            listed[rest.substr(0, cut)] = {
                0, 0, attributes, 0, bytes, (bytes + 4095) / 4096 * 4096, 0, time};
        }
        for (const auto& [name, e] : listed)
            out.Add(name, e.attributes, e.size, 0, e.onDisk, 0, e.lastWrite);
        return ListStatus::Complete;
    }
};

class TreeEdit : public ::testing::Test {
  protected:
    void SetUp() override {
        disk.entries = {
            {u"a.txt", 10},          {u"docs\\b.txt", 5000},    {u"docs\\old\\c.txt", 7},
            {u"docs\\old\\d\\", 0},  {u"docs\\link>", 0},       {u"media\\e.bin", 9000},
            {u"media\\f\\g.bin", 3}, {u"media\\f\\h.bin", 4},   {u"z\\", 0},
            {u"skip\\y.bin", 60},    {u"docs\\skip\\x.bin", 50}};
        Scan(model);
    }
    void Scan(TreeModel& into, std::u16string_view root = u"R:") {
        Scanner scanner;
        ScanOptions options;
        options.exclusions = NamePattern(u"skip");  // edits keep the folders it leaves out so
        ASSERT_TRUE(scanner.Start(root, into, disk, options));
        ASSERT_TRUE(scanner.Wait(60s));
    }
    NodeIndex At(std::u16string_view path) const {
        NodeIndex node = model.Root();
        for (size_t begin = 0; begin < path.size();) {
            const size_t end = std::min(path.find(u'\\', begin), path.size());
            node = ChildNamed(model, node, path.substr(begin, end - begin));
            if (node == kNoNode) return kNoNode;
            begin = end + 1;
        }
        return node;
    }
    // The model equals a fresh scan of the disk as it is now.
    void ExpectFresh() {
        TreeModel fresh(codePage);
        Scan(fresh);
        test::ExpectSameTree(model, model.Root(), fresh, fresh.Root());
        EXPECT_EQ(model.ReachableCount(), fresh.Count());
    }
    void Expand(std::u16string_view path) { model.SetFlag(At(path), kNodeExpanded, true); }
    bool Expanded(std::u16string_view path) const {
        return At(path) != kNoNode && model.HasFlag(At(path), kNodeExpanded);
    }
    void Refresh(std::u16string_view path) {
        TreeModel fresh(codePage);
        Scan(fresh, u"R:\\" + std::u16string(path));
        ReplaceChildren(model, At(path), fresh);
    }

    test::FakeGbk codePage;
    TableReader disk;
    TreeModel model{codePage};
};

TEST_F(TreeEdit, RefreshAfterAddsRemovesAndGrowthEqualsAFreshScanAndKeepsExpansion) {
    Expand(u"docs");
    Expand(u"docs\\old");
    Expand(u"media\\f");
    disk.entries.erase(u"docs\\old\\c.txt");
    disk.entries[u"docs\\b.txt"] = 123456;
    disk.entries[u"docs\\old\\new.txt"] = 70000;
    disk.entries[u"docs\\added\\x.txt"] = 1;
    Refresh(u"docs");
    ExpectFresh();
    EXPECT_TRUE(Expanded(u"docs"));
    EXPECT_TRUE(Expanded(u"docs\\old"));
    EXPECT_FALSE(Expanded(u"docs\\added"));
    EXPECT_TRUE(Expanded(u"media\\f"));

    disk.entries.erase(u"media\\f\\g.bin");
    disk.entries.erase(u"media\\f\\h.bin");
    disk.entries[u"media\\f\\"] = 0;
    Refresh(u"media\\f");
    ExpectFresh();
}

TEST_F(TreeEdit, RemovingAFileOrAFolderEqualsAFreshScanAndKeepsTheSiblings) {
    Expand(u"media");
    Expand(u"media\\f");
    struct Case {
        std::u16string node;
        std::vector<std::u16string> gone;
    } cases[] = {
        {u"media\\e.bin", {u"media\\e.bin"}},
        {u"docs",
         {u"docs\\b.txt", u"docs\\old\\c.txt", u"docs\\old\\d\\", u"docs\\link>",
          u"docs\\skip\\x.bin"}},
        {u"a.txt", {u"a.txt"}},
        {u"media\\f\\g.bin", {u"media\\f\\g.bin"}},
    };
    for (const Case& c : cases) {
        const NodeIndex node = At(c.node);
        for (const auto& gone : c.gone) disk.entries.erase(gone);
        RemoveNode(model, node);
        SCOPED_TRACE(test::Printable(c.node));
        ExpectFresh();
        EXPECT_TRUE(Expanded(u"media"));
        EXPECT_TRUE(Expanded(u"media\\f"));
    }
}

TEST_F(TreeEdit, ACancelledRefreshKeepsItsMarkAndConsistentTotals) {
    TreeModel partial(codePage);
    partial.AddRoot(u"R:\\docs", kAttributeDirectory);
    const NewNode one[] = {{u"b.txt", kAttributeArchive, 5000, 0, 8192}};
    partial.AppendChildren(partial.Root(), one);
    partial.AddSize(partial.Root(), 5000, 8192);
    partial.SetReadState(partial.Root(), ReadState::Cancelled);
    ReplaceChildren(model, At(u"docs"), partial);
    EXPECT_EQ(model.ReadStateOf(At(u"docs")), ReadState::Cancelled);
    EXPECT_EQ(FiguresOf(model, model.Root()).notFullyRead, 1u);
    EXPECT_EQ(model.SizeOf(model.Root()), 10 + 5000 + 9000 + 3 + 4);
    EXPECT_EQ(model.SizeOnDisk(model.Root()), 4096 + 8192 + 12288 + 4096 + 4096);
}

TEST_F(TreeEdit, AFileTakesItsNewSizeUpToTheRoot) {
    disk.entries[u"media\\f\\g.bin"] = 5000;
    SetFileFigures(model, At(u"media\\f\\g.bin"), 5000, 8192, TableReader::kFileTimes + 5000);
    ExpectFresh();
    disk.entries[u"media\\f\\g.bin"] = 0;
    SetFileFigures(model, At(u"media\\f\\g.bin"), 0, 0, TableReader::kFileTimes);
    ExpectFresh();
}

// Refreshes leave detached blocks behind; once they pass a twelfth of the model it is compacted:
// the same tree, flags and times, every node reachable, and the old indices mapped to the new.
TEST_F(TreeEdit, CompactionGivesBackWhatRefreshesLeftAndKeepsTheTree) {
    Expand(u"docs");
    Expand(u"docs\\old");
    const NodeIndex oldC = At(u"docs\\old\\c.txt");
    for (int i = 0; !model.WorthCompacting(); ++i) {
        ASSERT_LT(i, 100) << "refreshes leave nothing to give back";
        disk.entries[u"docs\\old\\n" + std::u16string(1, u'a' + i % 26)] = i;
        Refresh(u"docs");
    }
    const uint32_t before = model.Count();
    const NodeIndex c = At(u"docs\\old\\c.txt");
    const std::vector<NodeIndex> renumbered = model.Compact();
    ExpectFresh();
    EXPECT_EQ(model.Count(), model.ReachableCount());
    EXPECT_LT(model.Count(), before);
    EXPECT_FALSE(model.WorthCompacting());
    ASSERT_EQ(renumbered.size(), before);
    EXPECT_EQ(renumbered[c], At(u"docs\\old\\c.txt"));
    EXPECT_EQ(renumbered[oldC], kNoNode) << "a node of a replaced block is gone";
    EXPECT_EQ(renumbered[0], 0u);
    EXPECT_TRUE(Expanded(u"docs"));
    EXPECT_TRUE(Expanded(u"docs\\old"));
    EXPECT_FALSE(Expanded(u"media"));
    EXPECT_EQ(model.OwnLastWrite(At(u"docs")), TableReader::kFileTimes + 2000);
    // A folder expanded while the copy is made off the owner's thread stays expanded.
    const auto copy = model.CopyReachable();
    Expand(u"media");
    model.Adopt(*copy);
    EXPECT_TRUE(Expanded(u"media"));
    // The compacted model takes edits as before.
    disk.entries.erase(u"docs\\b.txt");
    Refresh(u"docs");
    ExpectFresh();
}

}  // namespace
}  // namespace scan

namespace scan {
namespace {

// D:\ holding F\ with a, sub\b and c.txt, where a and b are two names of one 100-byte file:
// the analysis counted it once in F and the root. A delete of one name leaves the other
// counting it; a delete of the last takes it away.
class HardLinkDelete : public ::testing::Test {
  protected:
    void SetUp() override {
        const NodeIndex root = model.AddRoot(u"D:", kAttributeDirectory);
        const NewNode top[] = {{u"F", kAttributeDirectory, 0, 0}};
        f = model.AppendChildren(root, top);
        const NewNode inF[] = {{u"a", kAttributeArchive, 0, 0},
                               {u"sub", kAttributeDirectory, 0, 0},
                               {u"c.txt", kAttributeArchive, 0, 0}};
        const NodeIndex a = model.AppendChildren(f, inF);
        const NewNode inSub[] = {{u"b", 0x20, 0, 0}};
        const NodeIndex b = model.AppendChildren(a + 1, inSub);
        model.AddSize(a, 100, 4096);
        model.AddSize(b, 100, 4096);
        model.AddSize(a + 2, 10, 4096);
        model.SubtractSize(f, 100, 4096);  // what the hard-link pass does
        model.SetLinkedNames({{a, 2, a}, {b, 2, a}});
    }
    NodeIndex Named(NodeIndex folder, std::u16string_view name) const {
        return ChildNamed(model, folder, name);
    }
    test::FakeGbk gbk;
    TreeModel model{gbk};
    NodeIndex f = kNoNode;
};

TEST_F(HardLinkDelete, TheOtherNameKeepsCountingTheFileUntilTheLastGoes) {
    RemoveNode(model, Named(f, u"a"));
    EXPECT_EQ(model.SizeOf(f), 110);
    EXPECT_EQ(model.SizeOnDisk(f), 8192);
    EXPECT_EQ(model.SizeOf(model.Root()), 110);
    EXPECT_EQ(model.SizeOf(Named(f, u"sub")), 100);
    EXPECT_EQ(model.NameCount(Named(Named(f, u"sub"), u"b")), 1u) << "no other name is left";
    RemoveNode(model, Named(f, u"sub"));
    EXPECT_EQ(model.SizeOf(f), 10);
    EXPECT_EQ(model.SizeOf(model.Root()), 10);
}

// A refresh brings the marks the fresh scan found inside; the file b was a name of is gone from
// sub (b is now another file), so a is its only name left.
TEST_F(HardLinkDelete, ARefreshBringsTheMarksFoundInside) {
    TreeModel fresh{gbk};
    const NodeIndex top = fresh.AddRoot(u"D:\\F\\sub", kAttributeDirectory);
    const NewNode names[] = {{u"b", 0x20, 0, 0}, {u"b2", 0x20, 0, 0}};
    const NodeIndex b = fresh.AppendChildren(top, names);
    fresh.AddSize(b, 300, 4096);
    fresh.AddSize(b + 1, 300, 4096);
    fresh.SubtractSize(top, 300, 4096);
    fresh.SetLinkedNames({{b, 2, b}, {b + 1, 2, b}});
    const NodeIndex sub = Named(f, u"sub");
    ReplaceChildren(model, sub, fresh);
    EXPECT_EQ(model.SizeOf(sub), 300);
    EXPECT_EQ(model.NameCount(Named(sub, u"b")), 2u);
    EXPECT_EQ(model.NameCount(Named(sub, u"b2")), 2u);
    EXPECT_FALSE(model.IsFurtherName(Named(sub, u"b")));
    EXPECT_TRUE(model.IsFurtherName(Named(sub, u"b2")));
    EXPECT_EQ(model.NameCount(Named(f, u"a")), 1u);
    EXPECT_FALSE(model.IsFurtherName(Named(f, u"a")));
}

// A refresh of the folder of one name: the fresh scan sees b alone, yet b is still the file a
// is a name of, so both keep the mark and the file is counted (listed) by a alone; once b is
// gone, a's mark goes too.
TEST_F(HardLinkDelete, ARefreshKeepsTheMarksOfNamesInsideAndOutside) {
    const auto refreshSub = [&](bool withB) {
        TreeModel fresh{gbk};
        const NodeIndex top = fresh.AddRoot(u"D:\\F\\sub", kAttributeDirectory);
        const NewNode names[] = {{u"b", 0x20, 0, 0}, {u"other", 0x20, 0, 0}};
        const NodeIndex first = fresh.AppendChildren(top, std::span(names).subspan(withB ? 0 : 1));
        fresh.AddSize(first, withB ? 100 : 7, 4096);
        if (withB) fresh.AddSize(first + 1, 7, 4096);
        ReplaceChildren(model, Named(f, u"sub"), fresh);
    };
    refreshSub(true);
    const NodeIndex a = Named(f, u"a"), b = Named(Named(f, u"sub"), u"b");
    EXPECT_EQ(model.NameCount(a), 2u);
    EXPECT_EQ(model.NameCount(b), 2u);
    EXPECT_FALSE(model.IsFurtherName(a));
    EXPECT_TRUE(model.IsFurtherName(b)) << "listed once, by a";
    EXPECT_EQ(model.NameCount(Named(Named(f, u"sub"), u"other")), 1u);
    refreshSub(false);
    EXPECT_EQ(model.NameCount(Named(f, u"a")), 1u);
    EXPECT_TRUE(model.LinkedNames().empty());
}

// b gone from sub after a refresh: the disk says how many names the file has now. One (a
// alone): F and the root count the file again by a, as a new analysis would. Two (b renamed in
// sub): the fresh scan counted it under its new name. When the disk cannot tell, the folders
// above count what the fresh scan found.
TEST_F(HardLinkDelete, ARefreshThatLosesTheInsideNameAsksTheDisk) {
    const struct {
        const char* what;
        bool renamed;
        std::optional<uint32_t> namesNow;
        uint64_t total;
    } cases[] = {
        {"b deleted", false, 1, 117},
        {"b renamed", true, 2, 117},
        {"the disk cannot tell", false, std::nullopt, 17},
    };
    for (const auto& c : cases) {
        model.Clear();
        SetUp();
        TreeModel fresh{gbk};
        const NodeIndex top = fresh.AddRoot(u"D:\\F\\sub", kAttributeDirectory);
        const NewNode names[] = {{u"b-renamed", 0x20, 0, 0}, {u"other", 0x20, 0, 0}};
        const NodeIndex first =
            fresh.AppendChildren(top, std::span(names).subspan(c.renamed ? 0 : 1));
        if (c.renamed) fresh.AddSize(first, 100, 4096);
        fresh.AddSize(c.renamed ? first + 1 : first, 7, 4096);
        std::vector<NodeIndex> asked;
        ReplaceChildren(model, Named(f, u"sub"), fresh, [&](NodeIndex name) {
            asked.push_back(name);
            return c.namesNow;
        });
        EXPECT_EQ(asked, std::vector<NodeIndex>{Named(f, u"a")}) << c.what;
        EXPECT_EQ(model.SizeOf(f), c.total) << c.what;
        EXPECT_EQ(model.SizeOf(model.Root()), c.total) << c.what;
        EXPECT_TRUE(model.LinkedNames().empty()) << c.what;
    }
}

TEST_F(HardLinkDelete, CompactionKeepsTheMarks) {
    RemoveNode(model, Named(f, u"c.txt"));  // F's block is made anew: three nodes detached
    model.Compact();
    const NodeIndex a = Named(f, u"a"), b = Named(Named(f, u"sub"), u"b");
    EXPECT_EQ(model.NameCount(a), 2u);
    EXPECT_EQ(model.NameCount(b), 2u);
    EXPECT_FALSE(model.IsFurtherName(a));
    EXPECT_TRUE(model.IsFurtherName(b));
    EXPECT_EQ(model.SizeOf(f), 100);
}

TEST_F(HardLinkDelete, DeletingTheFolderOfOneNameKeepsTheFileInItsParent) {
    RemoveNode(model, Named(f, u"sub"));
    EXPECT_EQ(model.SizeOf(f), 110);
    EXPECT_EQ(model.SizeOf(model.Root()), 110);
    EXPECT_EQ(model.NameCount(Named(f, u"a")), 1u);
}

}  // namespace
}  // namespace scan
