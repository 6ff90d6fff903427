// The summary's texts from what the system says of a volume.
#include <gtest/gtest.h>

#include "views/VolumeFigures.h"

namespace views {
namespace {

// 2^30 bytes, so 40 * kGiB prints as 40.0GB.
constexpr uint64_t kGiB = 1073741824;

TEST(VolumeFigures, AVolumeThatAnswersEverything) {
    // 8 units of 512 bytes give the 4096-byte cluster, and used is 100 - 40 = 60 GiB.
    VolumeFacts facts{L"C:\\", 3, platform::ClusterGeometry{8, 512},
                      platform::VolumeSpace{40 * kGiB, 100 * kGiB}};
    const VolumeFigures f = DescribeVolume(facts, {",", "."});
    EXPECT_EQ(f.path, L"C:\\");
    EXPECT_EQ(f.type, L"本地硬盘");
    EXPECT_EQ(f.clusterSize, L"4,096 Bytes");
    EXPECT_EQ(f.capacity, L"100.0GB");
    EXPECT_EQ(f.used, L"60.0GB");
    EXPECT_EQ(f.free, L"40.0GB");
    ASSERT_TRUE(f.hasSlices);
    EXPECT_EQ(f.usedBytes, static_cast<scan::Size>(60 * kGiB));
    EXPECT_EQ(f.freeBytes, static_cast<scan::Size>(40 * kGiB));
    // The user's separators, whatever they are.
    EXPECT_EQ(
        DescribeVolume({L"D:\\", 3, platform::ClusterGeometry{128, 512}, std::nullopt}, {".", ","})
            .clusterSize,
        L"65.536 Bytes");
}

TEST(VolumeFigures, ARootThatDoesNotAnswerShowsOnlyPathAndType) {
    // Without geometry or space, every size text stays empty.
    const VolumeFigures f = DescribeVolume({L"A:\\", 2, std::nullopt, std::nullopt}, {});
    EXPECT_EQ(f.path, L"A:\\");
    EXPECT_EQ(f.type, L"软盘");
    EXPECT_EQ(f.clusterSize + f.capacity + f.used + f.free, L"");
    EXPECT_FALSE(f.hasSlices);
}

TEST(VolumeFigures, AFailedSpaceQueryShowsNoSizesAndNoSlices) {
    const VolumeFigures f =
        DescribeVolume({L"E:\\", 3, platform::ClusterGeometry{1, 4096}, std::nullopt}, {});
    EXPECT_EQ(f.clusterSize, L"4,096 Bytes");
    EXPECT_EQ(f.capacity + f.used + f.free, L"");  // never "-1Byte" or "0Byte"
    EXPECT_FALSE(f.hasSlices);
}

TEST(VolumeFigures, DriveTypeTexts) {
    const wchar_t* texts[] = {L"未知",     L"无效的根路径", L"软盘",     L"本地硬盘",
                              L"网络磁盘", L"CD-ROM",       L"RAM 磁盘", L""};
    // Codes 0 to 7 each map to the text at the same position, with an empty text for 7.
    for (unsigned code = 0; code < 8; ++code) EXPECT_EQ(DriveTypeText(code), texts[code]) << code;
}

}  // namespace
}  // namespace views
