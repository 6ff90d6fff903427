// Comparing an analysis with a saved one: exact changes for grown, shrunk, new and removed
// entries at several depths, names matched without case.
#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "scan/keep/ScanComparison.h"
#include "scan/model/Attributes.h"
#include "shared/FakeCodePage.h"

namespace scan {
namespace {

// A folder has children (maybe none, then folder must be set); a file has a size.
struct Entry {
    std::u16string name;
    uint64_t size = 0;
    std::vector<Entry> children = {};
    bool folder = !children.empty();
};

void AddBelow(TreeModel& model, NodeIndex folder, const std::vector<Entry>& entries) {
    std::vector<NewNode> nodes;
    for (const Entry& e : entries)
        nodes.push_back({e.name, e.folder ? kAttributeDirectory : 0x20u, e.folder ? 0 : e.size, 0});
    const NodeIndex first = model.AppendChildren(folder, nodes);
    for (uint32_t i = 0; i < entries.size(); ++i) {
        if (entries[i].folder)
            AddBelow(model, first + i, entries[i].children);
        else
            model.AddSize(folder, entries[i].size);
    }
}

void Build(TreeModel& model, std::u16string_view root, const std::vector<Entry>& entries) {
    AddBelow(model, model.AddRoot(root, kAttributeDirectory), entries);
}

NodeIndex Find(const TreeModel& model, std::u16string_view path) {
    NodeIndex node = model.Root();
    for (size_t at = 0; at < path.size();) {
        const size_t slash = std::min(path.find(u'/', at), path.size());
        const std::u16string_view name = path.substr(at, slash - at);
        NodeIndex next = kNoNode;
        for (uint32_t i = 0; i < model.ChildCount(node); ++i)
            if (model.Name(model.Child(node, i)) == name) next = model.Child(node, i);
        EXPECT_NE(next, kNoNode) << std::string(name.begin(), name.end());
        node = next;
        at = slash + 1;
    }
    return node;
}

TEST(ScanComparison, ChangesAtEveryDepth) {
    test::FakeGbk gbk;
    TreeModel baseline{gbk}, current{gbk};
    Build(baseline, u"C:\\data",
          {{u"Docs", 0, {{u"a.txt", 100}, {u"old", 0, {{u"x.bin", 50}}}}},
           {u"Music", 0, {{u"song.mp3", 1000}}},
           {u"gone.txt", 30},
           {u"\u00e4rger.txt", 1},
           {u"Deep", 0, {{u"L2", 0, {{u"L3", 0, {{u"f", 10}, {u"removed", 0, {{u"r", 5}}}}}}}}}});
    Build(current, u"C:\\DATA",
          {{u"docs", 0, {{u"A.TXT", 150}, {u"new.txt", 20}}},
           {u"Music", 0, {{u"song.mp3", 400}}},
           {u"\u00c4RGER.TXT", 3},
           {u"Deep", 0, {{u"L2", 0, {{u"L3", 0, {{u"f", 10}, {u"added", 0, {{u"n", 7}}}}}}}}},
           {u"empty", 0, {}, true}});
    const ScanComparison diff(current, baseline);

    struct Expected {
        std::u16string_view path;
        int64_t change;
        bool isNew;
    };
    const Expected table[] = {
        {u"docs/A.TXT", 50, false},        // grown, case differs
        {u"docs/new.txt", 20, true},       // new file
        {u"docs", 20, false},              // +50 +20, and old\ (50) removed
        {u"Music/song.mp3", -600, false},  // shrunk
        {u"Music", -600, false},
        {u"\u00c4RGER.TXT", 2, false},  // non-ASCII letters matched without case
        {u"Deep/L2/L3/f", 0, false},
        {u"Deep/L2/L3/added/n", 7, true},  // new below a new folder
        {u"Deep/L2/L3/added", 7, true},
        {u"Deep/L2/L3", 2, false},  // +7 added, -5 removed three levels down
        {u"Deep/L2", 2, false},
        {u"Deep", 2, false},
        {u"empty", 0, true},
    };
    for (const Expected& e : table) {
        const NodeIndex node = Find(current, e.path);
        EXPECT_EQ(diff.Change(node), e.change) << std::string(e.path.begin(), e.path.end());
        EXPECT_EQ(diff.IsNew(node), e.isNew) << std::string(e.path.begin(), e.path.end());
    }
    // 20 - 600 + 2 + 2 - 30 (gone.txt)
    EXPECT_EQ(diff.TotalChange(), -606);
    EXPECT_EQ(diff.Change(current.Root()), -606);

    // Sorted by change, what grew most comes first; ties keep the listing's order.
    current.SetChangeKeys(&diff.Changes());
    current.SetSort({GridColumn::Change, false});
    std::vector<std::u16string_view> order;
    for (uint32_t i = 0; i < current.ChildCount(current.Root()); ++i)
        order.push_back(current.Name(current.DisplayChild(current.Root(), i)));
    EXPECT_EQ(order, (std::vector<std::u16string_view>{u"docs", u"\u00c4RGER.TXT", u"Deep",
                                                       u"empty", u"Music"}));
}

TEST(ScanComparison, NamesMatchAsWindowsMatchesThem) {
    const struct {
        std::u16string_view a, b;
        bool same;
    } table[] = {{u"Readme.TXT", u"readme.txt", true},
                 {u"\u00c9t\u00e9", u"\u00e9T\u00c9", true},              // Latin-1
                 {u"\u0141\u00f3d\u017a", u"\u0142\u00d3D\u0179", true},  // Latin Extended-A
                 {u"\u0414\u043e\u043a", u"\u0434\u041e\u041a", true},    // Cyrillic
                 {u"\uff21", u"\uff41", true},                            // full-width
                 {u"文档", u"文档", true},
                 {u"a", u"b", false},
                 {u"ab", u"a", false},
                 {u"\u00df", u"SS", false}};  // no expansions: one unit is one unit
    for (const auto& row : table)
        EXPECT_EQ(SameNameIgnoringCase(row.a, row.b), row.same)
            << std::string(row.a.begin(), row.a.end());
}

// A key for the root's children matches them however their names changed (a drive's label);
// a child the key gives nothing for is matched by its name, and every level below by names.
TEST(ScanComparison, RootChildrenMatchByTheirKeyAndTheRestByName) {
    test::FakeGbk gbk;
    TreeModel baseline{gbk}, current{gbk};
    Build(baseline, u"此电脑",
          {{u"数据 (U:)", 0, {{u"a.bin", 100}, {u"old", 0, {{u"x", 5}}}}},
           {u"系统 (C:)", 0, {{u"c.bin", 10}}},
           {u"plain", 0, {{u"p", 1}}},
           {u"gone (W:)", 0, {{u"w", 9}}}});
    Build(current, u"此电脑",
          {{u"备份 (U:)", 0, {{u"A.BIN", 130}, {u"old", 0, {{u"x", 5}}}}},
           {u"系统 (C:)", 0, {{u"c.bin", 10}}},
           {u"Plain", 0, {{u"p", 4}}},
           {u"数据 (V:)", 0, {{u"v", 2}}}});
    const ScanComparison::RootChildKey byLetter = [](const TreeModel& model, NodeIndex child) {
        const std::u16string_view name = model.Name(child);
        return name.ends_with(u":)") ? std::u16string(name.substr(name.size() - 3, 2))
                                     : std::u16string();
    };
    const ScanComparison diff(current, baseline, byLetter);
    const struct {
        std::u16string_view path;
        int64_t change;
        bool isNew;
    } table[] = {
        {u"备份 (U:)", 30, false},  // label changed: matched by U:
        {u"备份 (U:)/A.BIN", 30, false}, {u"备份 (U:)/old/x", 0, false},
        {u"系统 (C:)", 0, false},        {u"Plain", 3, false},  // no key: by its name
        {u"数据 (V:)", 2, true},  // the name of U:'s old label, yet another drive
    };
    for (const auto& e : table) {
        const NodeIndex node = Find(current, e.path);
        EXPECT_EQ(diff.Change(node), e.change) << std::string(e.path.begin(), e.path.end());
        EXPECT_EQ(diff.IsNew(node), e.isNew) << std::string(e.path.begin(), e.path.end());
    }
    EXPECT_EQ(diff.TotalChange(), 30 + 3 + 2 - 9);
}

}  // namespace
}  // namespace scan
