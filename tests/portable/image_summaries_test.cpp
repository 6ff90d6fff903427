// The summary of an opened image: a block per volume, each NTFS one measured against what its
// boot sector says and what the tree found on it, the rows matched to the volumes in order.
#include <gtest/gtest.h>

#include "scan/model/Attributes.h"
#include "shared/FakeCodePage.h"
#include "views/ImageSummaries.h"

namespace views {
namespace {

constexpr uint64_t kMiB = 1048576;

std::wstring ValueOf(const DriveSummary& summary, const std::wstring& caption) {
    for (const DriveSummaryRow& row : summary.rows)
        if (row.caption == caption) return row.value;
    return L"(none)";
}

scan::MftGeometry Ntfs(uint64_t clusters) {
    return {512, 4096, clusters, 4, 1024};
}

TEST(ImageSummaries, EachPartitionsRowGivesWhatWasFoundOnIt) {
    scan::test::FakeGbk gbk;
    scan::TreeModel model{gbk};
    const scan::NodeIndex root = model.AddRoot(u"D:\\disk.vhdx", scan::kAttributeDirectory);
    const scan::NewNode rows[] = {{u"分区 1 (NTFS, 16.0MB)", scan::kAttributeDirectory},
                                  {u"分区 2 (不支持的文件系统, 2.0MB)", scan::kAttributeDirectory},
                                  {u"分区 3 (NTFS, 8.0MB)", scan::kAttributeDirectory}};
    const scan::NodeIndex first = model.AppendChildren(root, rows);
    model.AddSize(first, 100, 3 * kMiB);
    model.AddSize(first + 2, 100, 10 * kMiB);  // more than the boot sector's capacity
    const std::vector<ImageVolume> volumes = {
        {L"分区 1 (NTFS, 16.0MB)", true, 16 * kMiB, Ntfs(4095), false, 1024},  // 4 MiB in use
        {L"分区 2 (不支持的文件系统, 2.0MB)", false, 2 * kMiB, std::nullopt, false, std::nullopt},
        {L"分区 3 (NTFS, 8.0MB)", true, 8 * kMiB, Ntfs(2048), false, std::nullopt},  // no bitmap
        {L"分区 4 (NTFS, 1.0MB)", true, kMiB, std::nullopt, false,
         std::nullopt}};  // no boot sector
    const std::vector<DriveSummary> blocks = SummariseImage(volumes, model, {});
    ASSERT_EQ(blocks.size(), 4u);
    EXPECT_EQ(blocks[0].title, L"分区 1 (NTFS, 16.0MB)");
    EXPECT_EQ(ValueOf(blocks[0], L"容量："), L"16.0MB");
    EXPECT_EQ(ValueOf(blocks[0], L"已用空间："), L"4.0MB");
    EXPECT_EQ(ValueOf(blocks[0], L"可用空间："), L"12.0MB");
    EXPECT_EQ(ValueOf(blocks[0], L"文件和文件夹："), L"3.0MB");
    EXPECT_EQ(ValueOf(blocks[0], L"元数据及其他："), L"1.0MB");
    const std::vector<std::pair<SpacePart, scan::Size>> bar = {
        {SpacePart::Found, 3 * kMiB},
        {SpacePart::Unexplained, kMiB},
        {SpacePart::Free, 4095 * 4096 - 4 * kMiB}};
    EXPECT_EQ(blocks[0].bar, bar);
    EXPECT_EQ(ValueOf(blocks[1], L"文件系统："), L"不支持的文件系统");
    EXPECT_EQ(ValueOf(blocks[1], L"大小："), L"2.0MB");
    EXPECT_EQ(ValueOf(blocks[1], L"容量："), L"(none)");
    EXPECT_TRUE(blocks[1].bar.empty());
    // Without the bitmap the rest is one figure, never below nothing, whatever the tree claims.
    EXPECT_EQ(ValueOf(blocks[2], L"元数据和可用空间："), L"0Byte");
    EXPECT_EQ(ValueOf(blocks[2], L"已用/可用空间："), L"卷的位图无法读取，无从得知");
    EXPECT_EQ(ValueOf(blocks[2], L"可用空间："), L"(none)");
    EXPECT_EQ(blocks[2].bar.size(), 1u);
    EXPECT_EQ(ValueOf(blocks[3], L"文件系统："), L"NTFS");
    EXPECT_EQ(ValueOf(blocks[3], L"容量："), L"(none)");  // not in the model either
}

TEST(ImageSummaries, ABareVolumeIsTheRootsTree) {
    scan::test::FakeGbk gbk;
    scan::TreeModel model{gbk};
    const scan::NodeIndex root = model.AddRoot(u"D:\\volume.img", scan::kAttributeDirectory);
    model.AddSize(root, 5, 2 * kMiB);
    const std::vector<DriveSummary> blocks =
        SummariseImage({{L"volume.img", true, 8 * kMiB, Ntfs(2047), true, 512}}, model, {});
    ASSERT_EQ(blocks.size(), 1u);
    EXPECT_EQ(ValueOf(blocks[0], L"文件和文件夹："), L"2.0MB");
    EXPECT_EQ(ValueOf(blocks[0], L"已用空间："), L"2.0MB");
}

}  // namespace
}  // namespace views
