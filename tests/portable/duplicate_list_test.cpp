// What the 重复文件 page makes of a search's groups: its rows (groups and their copies), texts,
// sorts and progress, the groups kept true across edits of the tree, the check of two files'
// bytes before a copy becomes a hard link, and the minimum's text.
#include <gtest/gtest.h>

#include "scan/model/TreeEdit.h"
#include "settings/ByteCount.h"
#include "shared/FakeCodePage.h"
#include "shared/MemoryFiles.h"
#include "views/DuplicateList.h"
#include "views/DuplicatePlaces.h"
#include "views/DuplicateRows.h"
#include "views/SameContents.h"

namespace views {
namespace {

using scan::NewNode;
using scan::NodeIndex;
using widgets::kNoRow;

constexpr uint32_t kFile = scan::kAttributeArchive, kFolder = scan::kAttributeDirectory;

// D:\ a\ x1 (X), y1 (Y)   b\ x2 (X), x3 (X), y2 (Y)
class DuplicateList : public ::testing::Test {
  protected:
    void SetUp() override {
        const NodeIndex root = model.AddRoot(u"D:", kFolder);
        const NewNode top[] = {{u"a", kFolder}, {u"b", kFolder}};
        // AppendChildren returns the index of the first child added, and siblings get consecutive
        // indices, so a + 1 is folder b.
        a = model.AppendChildren(root, top);
        const NewNode inA[] = {File(u"x1", 300, 10), File(u"y1", 500, 40)};
        const NewNode inB[] = {File(u"x2", 300, 20), File(u"x3", 300, 30), File(u"y2", 500, 50)};
        const NodeIndex firstA = model.AppendChildren(a, inA);
        const NodeIndex firstB = model.AppendChildren(a + 1, inB);
        x = {300, {firstA, firstB, firstB + 1}};
        y = {500, {firstA + 1, firstB + 2}};
        // Each group wastes its size times one fewer than its copies: 300 × 2 = 600 and 500 × 1 =
        // 500.
        result.groups = {x, y};  // wastes 600 and 500
    }
    static NewNode File(std::u16string_view name, uint64_t size, uint32_t time) {
        // Each file's write time is offset by its own number of seconds, so y2, at +50, is the
        // newest copy.
        return {name, kFile, size, 0, size, scan::WriteTimeFromUnix(1'600'000'000 + time)};
    }
    std::vector<std::wstring> Names(const DuplicateResult& r) const {
        std::vector<std::wstring> names;
        for (const DuplicateGroup& g : r.groups) {
            std::wstring group;
            for (NodeIndex m : g.members)
                group += DuplicateMemberText(model, m, DuplicateColumn::Name, local) + L" ";
            names.push_back(group);
        }
        return names;
    }

    scan::test::FakeGbk codePage;
    scan::TreeModel model{codePage};
    scan::UtcTime local;
    NodeIndex a = 0;
    DuplicateGroup x, y;
    DuplicateResult result;
};

TEST_F(DuplicateList, RowsAreGroupsWithTheirCopiesBelowInTheOrderSet) {
    DuplicateRows rows;
    rows.SetGroups(result.groups);
    EXPECT_EQ(rows.ChildCount(kNoRow), 2u);
    // Seven rows: two group rows and five copy rows.
    EXPECT_EQ(rows.TotalCount(), 7u);
    rows.SetOrder({1, 0});
    EXPECT_EQ(rows.Child(kNoRow, 0), 1u);
    // SetOrder changes only where rows are shown. Row ids stay fixed, so group 0 now sits at
    // position 1.
    EXPECT_EQ(rows.Position(0), 1u);
    // Copies follow the groups: x's are rows 2 to 4, y's 5 and 6.
    EXPECT_EQ(rows.ChildCount(1), 2u);
    // y's copies are rows 5 and 6, whatever the order of the groups.
    EXPECT_EQ(rows.Child(1, 1), 6u);
    for (const widgets::RowId copy : {2u, 3u, 4u, 5u, 6u}) {
        const uint32_t group = copy < 5 ? 0 : 1, member = copy < 5 ? copy - 2 : copy - 5;
        EXPECT_FALSE(rows.IsGroup(copy));
        EXPECT_EQ(rows.Parent(copy), group);
        EXPECT_EQ(rows.GroupOf(copy), group);
        EXPECT_EQ(rows.MemberOf(copy), member);
        EXPECT_EQ(rows.Position(copy), member);
        EXPECT_EQ(rows.MemberRow(group, member), copy);
    }
    EXPECT_TRUE(rows.Expanded(0));
    rows.SetExpanded(0, false);
    EXPECT_FALSE(rows.Expanded(0));
    // Copy rows have no children, so they never report themselves as expanded.
    EXPECT_FALSE(rows.Expanded(3));
}

TEST_F(DuplicateList, TextsAndSortsOfGroupsAndCopies) {
    const scan::NumberSeparators s{",", "."};
    // A group shows its first copy's bare name, while a copy shows its full path.
    EXPECT_EQ(DuplicateGroupText(model, x, DuplicateColumn::Name, s), L"x1");
    EXPECT_EQ(DuplicateGroupText(model, x, DuplicateColumn::Copies, s), L"3");
    EXPECT_EQ(DuplicateGroupText(model, x, DuplicateColumn::Wasted, s), scan::FormatSize(600, s));
    EXPECT_EQ(DuplicateGroupText(model, x, DuplicateColumn::Modified, s), L"");
    EXPECT_EQ(DuplicateMemberText(model, x.members[1], DuplicateColumn::Name, local), L"D:\\b\\x2");
    EXPECT_EQ(DuplicateMemberText(model, x.members[1], DuplicateColumn::Size, local), L"");
    EXPECT_EQ(DuplicateMemberText(model, x.members[1], DuplicateColumn::Modified, local),
              local.WindowText(model.LastWrite(x.members[1])));

    const struct {
        DuplicateColumn column;
        bool ascending;
        std::vector<uint32_t> order;
    } cases[] = {
        {DuplicateColumn::Wasted, false, {0, 1}},  {DuplicateColumn::Wasted, true, {1, 0}},
        {DuplicateColumn::Size, false, {1, 0}},    {DuplicateColumn::Copies, false, {0, 1}},
        {DuplicateColumn::Name, true, {0, 1}},     {DuplicateColumn::Name, false, {1, 0}},
        {DuplicateColumn::Modified, false, {1, 0}}};  // y2 is the newest copy
    for (const auto& c : cases)
        EXPECT_EQ(DuplicateOrder(model, result.groups, c.column, c.ascending), c.order)
            << static_cast<int>(c.column) << c.ascending;

    result.inCloud = 2;
    result.unreadable = {x.members[0]};
    EXPECT_EQ(DuplicateTotalsText(result, s),
              L"2 组重复文件，共 5 个副本，浪费 " + scan::FormatSize(1100, s) +
                  L"（1,100 字节）；跳过云端或脱机文件 2 个；无法读取 1 个");
}

TEST_F(DuplicateList, ProgressTellsWhatIsReadAndWhatIsLeft) {
    const scan::NumberSeparators s{",", "."};
    EXPECT_EQ(DuplicateProgressText(1024, 4096, 1, 4, s),
              L"正在查找重复文件…… 已读 " + scan::FormatSize(1024, s) + L" / " +
                  scan::FormatSize(4096, s) + L"，文件 1 / 4");
    EXPECT_EQ(RemainingSeconds(0, 100, 5), std::nullopt);
    // 25 of 100 read in 10 seconds leaves 75 bytes at 2.5 a second, which is 30 seconds.
    EXPECT_EQ(RemainingSeconds(25, 100, 10), 30);
    EXPECT_EQ(RemainingSeconds(100, 100, 10), 0);
    // The estimate is clamped to INT32_MAX rather than wrapping.
    EXPECT_EQ(RemainingSeconds(1, uint64_t{1} << 40, 3600), INT32_MAX)
        << "a byte an hour of a terabyte: no overflow";
}

TEST_F(DuplicateList, EditsKeepTheGroupsThatAreStillTrue) {
    // The places are taken before the edits, so FindAgain must find each copy again in the changed
    // tree.
    const DuplicatePlaces places(model, result);
    // x3 goes: x keeps two copies under their new indices. y2 changes: y is no group any more.
    scan::RemoveNode(model, x.members[2]);
    const NodeIndex y2 = scan::ChildNamed(model, a + 1, u"y2");
    // y2's new write time makes it differ from y1, so y is left with fewer than two copies.
    scan::SetFileFigures(model, y2, 500, 500, scan::WriteTimeFromUnix(1'700'000'000));
    const DuplicateResult kept = places.FindAgain(model);
    EXPECT_EQ(Names(kept), (std::vector<std::wstring>{L"D:\\a\\x1 D:\\b\\x2 "}));
    EXPECT_EQ(kept.groups[0].size, 300u);

    // A copy become a name of another leaves its group.
    EXPECT_EQ(Names(WithoutCopies(result, {x.members[0], y.members[1]})),
              (std::vector<std::wstring>{L"D:\\b\\x2 D:\\b\\x3 "}));
}

TEST(SameContents, ComparesEveryByteAndTheSize) {
    platform::test::MemoryFiles files;
    const std::string big(3 * 1024 * 1024 + 7, 'a');
    std::string lastDiffers = big;
    // Only the very last byte differs, so the comparison must read to the end.
    lastDiffers.back() = 'b';
    files.contents = {{L"a", big}, {L"b", big}, {L"c", lastDiffers}, {L"d", big + "x"}};
    EXPECT_TRUE(SameContents(files, L"a", L"b", big.size()));
    EXPECT_FALSE(SameContents(files, L"a", L"c", big.size()));
    // d holds the same bytes as a, plus one more, so the size passed in no longer matches d.
    EXPECT_FALSE(SameContents(files, L"a", L"d", big.size())) << "d grew";
    EXPECT_FALSE(SameContents(files, L"a", L"e", big.size())) << "e is gone";
    files.contents[L"e"] = "";
    files.contents[L"f"] = "";
    // Two empty files with an expected size of 0 count as the same.
    EXPECT_TRUE(SameContents(files, L"e", L"f", 0));
}

TEST(ByteCount, TheWindowsFormsOfAMinimum) {
    const struct {
        const wchar_t* text;
        std::optional<uint64_t> bytes;
    } cases[] = {{L"1M", 1u << 20},      {L"1 MB", 1u << 20}, {L"40 KB", 40u << 10},
                 {L"512kb", 512u << 10}, {L"2G", 2ull << 30}, {L"1000", 1000},
                 {L"12 apples", {}},     {L"MB", {}},         {L"1  MB", {}},
                 {L"1MBB", {}},          {L"", {}},           {L"-1", {}}};
    for (const auto& c : cases)
        EXPECT_EQ(settings::ParseByteCount(c.text), c.bytes) << testing::PrintToString(c.text);
    EXPECT_EQ(settings::ByteCountText(1u << 20), L"1M");
    EXPECT_EQ(settings::ByteCountText(40u << 10), L"40K");
    EXPECT_EQ(settings::ByteCountText(3ull << 30), L"3G");
    // 1000 stays in bytes because it is no whole multiple of 1024, and the largest unit that
    // divides the count exactly is chosen.
    EXPECT_EQ(settings::ByteCountText(1000), L"1000");
    EXPECT_EQ(settings::ByteCountText(0), L"0");
}

}  // namespace
}  // namespace views
