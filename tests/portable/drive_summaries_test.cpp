// A drive's block on the summary of every drive: its facts, then once analysed where its used
// space goes, and the bar's parts adding up to its capacity.
#include <gtest/gtest.h>

#include "views/DriveSummaries.h"

namespace views {
namespace {

constexpr scan::Size kGiB = 1073741824;

// "(none)" tells a missing row apart from a row whose value is empty, as with capacity in the last
// test.
std::wstring ValueOf(const DriveSummary& summary, const std::wstring& caption) {
    for (const DriveSummaryRow& row : summary.rows) {
        if (row.caption == caption) return row.value;
    }
    return L"(none)";
}

// The bar's parts are pairs of part and bytes, so their bytes add up to what the bar accounts for.
scan::Size BarTotal(const DriveSummary& summary) {
    scan::Size total = 0;
    for (const auto& part : summary.bar) total += part.second;
    return total;
}

VolumeFacts SystemDrive() {
    // The space is 40 GiB free of 100 GiB, which is why the first test finds 60 GiB used.
    VolumeFacts facts{L"C:\\", 3, platform::ClusterGeometry{8, 512},
                      platform::VolumeSpace{40 * kGiB, 100 * kGiB}};
    facts.label = L"系统";
    facts.fileSystem = L"NTFS";
    return facts;
}

TEST(DriveSummaries, BeforeTheAnalysisTheDriveShowsItsFactsAndUsedAgainstFree) {
    const DriveSummary summary = SummariseDrive(SystemDrive(), nullptr, {});
    EXPECT_EQ(summary.title, L"系统 (C:)");
    EXPECT_EQ(ValueOf(summary, L"类型："), L"本地硬盘");
    EXPECT_EQ(ValueOf(summary, L"文件系统："), L"NTFS");
    EXPECT_EQ(ValueOf(summary, L"容量："), L"100.0GB");
    EXPECT_EQ(ValueOf(summary, L"已用空间："), L"60.0GB");
    EXPECT_EQ(ValueOf(summary, L"可用空间："), L"40.0GB");
    EXPECT_EQ(ValueOf(summary, L"文件和文件夹："), L"(none)");
    ASSERT_EQ(summary.bar.size(), 2u);
    // Before an analysis the bar has two parts only: used, which is capacity minus free, and then
    // free.
    EXPECT_EQ(summary.bar[0], std::make_pair(SpacePart::Used, 60 * kGiB));
    EXPECT_EQ(summary.bar[1], std::make_pair(SpacePart::Free, 40 * kGiB));
}

TEST(DriveSummaries, AnAnalysedDriveAccountsForItsUsedSpace) {
    const AnalysedSpace analysed{L"C:\\", 50 * kGiB, 2 * kGiB, 0};
    const DriveSummary summary = SummariseDrive(SystemDrive(), &analysed, {});
    EXPECT_EQ(ValueOf(summary, L"文件和文件夹："), L"50.0GB");
    EXPECT_EQ(ValueOf(summary, L"NTFS元数据："), L"2.0GB");
    // Unexplained space is used minus found minus metadata: 60 − 50 − 2 = 8 GiB.
    EXPECT_EQ(ValueOf(summary, L"未说明："), L"8.0GB");
    EXPECT_EQ(BarTotal(summary), 100 * kGiB);
    // With an analysis, the bar starts with the found files, and its parts still sum to the 100
    // GiB capacity.
    EXPECT_EQ(summary.bar.front(), std::make_pair(SpacePart::Found, 50 * kGiB));
}

TEST(DriveSummaries, ADriveThatDoesNotTellItsSpaceHasNoBarAndNoAccount) {
    VolumeFacts facts = SystemDrive();
    facts.space.reset();
    facts.label.clear();
    const AnalysedSpace analysed{L"C:\\", 50 * kGiB, 2 * kGiB, 0};
    const DriveSummary summary = SummariseDrive(facts, &analysed, {});
    // Without a label, the title falls back to 本地磁盘 before the drive letter.
    EXPECT_EQ(summary.title, L"本地磁盘 (C:)");
    EXPECT_EQ(ValueOf(summary, L"容量："), L"");
    EXPECT_TRUE(summary.bar.empty());
    // Without space figures, the analysed figures are not shown either, since there is no used
    // total to divide.
    EXPECT_EQ(ValueOf(summary, L"文件和文件夹："), L"(none)");
}

}  // namespace
}  // namespace views
