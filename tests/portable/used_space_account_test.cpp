// The account of a volume's used space after an analysis of its root.
#include <gtest/gtest.h>

#include "views/UsedSpaceAccount.h"

namespace views {
namespace {

// 2^30 bytes, so 50 * kGiB prints as 50.0GB.
constexpr scan::Size kGiB = 1073741824;

TEST(UsedSpaceAccount, TheUsedSpaceSplitsIntoFoundMetadataExcludedAndTheRest) {
    struct Case {
        const char* what;
        AnalysedSpace analysed;
        scan::Size used;
        UsedSpaceAccount expected;
    };
    // The unexplained part is what is used beyond found, metadata and a counted exclusion: 60 - 50
    // - 2 = 8 GiB. With no MFT metadata, 60 - 50 = 10. When found exceeds used, foundBytes stops
    // at 60 and later parts are 0. With a 5 GiB exclusion, 60 - 50 - 2 - 5 = 3. When 20 GiB is
    // excluded, excludedBytes stops at the 8 GiB left after found and metadata.
    const Case cases[] = {
        {"read through the MFT",
         {L"C:\\", 50 * kGiB, 2 * kGiB, 0},
         60 * kGiB,
         {L"50.0GB", L"2.0GB", L"无", L"8.0GB", 50 * kGiB, 2 * kGiB, 8 * kGiB, L"无", 0}},
        {"walked, with folders that could not be read",
         {L"C:\\", 50 * kGiB, std::nullopt, 3},
         60 * kGiB,
         {L"50.0GB", L"未读取MFT，无从得知", L"3个文件夹，大小不详", L"10.0GB", 50 * kGiB, 0,
          10 * kGiB, L"无", 0}},
        {"more found than used (names of hard links): nothing unexplained, the slices stop",
         {L"C:\\", 70 * kGiB, 2 * kGiB, 0},
         60 * kGiB,
         {L"70.0GB", L"2.0GB", L"无", L"0Byte", 60 * kGiB, 0, 0, L"无", 0}},
        {"a volume that says nothing is used",
         {L"C:\\", 0, 0, 0},
         0,
         {L"0Byte", L"0Byte", L"无", L"0Byte", 0, 0, 0, L"无", 0}},
        {"read through the MFT with exclusions: what they held has its own part",
         {L"C:\\", 50 * kGiB, 2 * kGiB, 0, true, 5 * kGiB},
         60 * kGiB,
         {L"50.0GB", L"2.0GB", L"无", L"3.0GB", 50 * kGiB, 2 * kGiB, 3 * kGiB, L"5.0GB", 5 * kGiB}},
        {"walked with exclusions: what they held stays in the rest",
         {L"C:\\", 50 * kGiB, std::nullopt, 0, true, std::nullopt},
         60 * kGiB,
         {L"50.0GB", L"未读取MFT，无从得知", L"无", L"10.0GB", 50 * kGiB, 0, 10 * kGiB,
          L"未读取MFT，计入未说明", 0}},
        {"more excluded than the rest of the used space: the slices stop at it",
         {L"C:\\", 50 * kGiB, 2 * kGiB, 0, true, 20 * kGiB},
         60 * kGiB,
         {L"50.0GB", L"2.0GB", L"无", L"0Byte", 50 * kGiB, 2 * kGiB, 0, L"20.0GB", 8 * kGiB}},
    };
    // Each field is compared on its own, so a failure names the part that differs.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // These separators give texts such as 50.0GB.
        const UsedSpaceAccount a = AccountUsedSpace(c.analysed, c.used, {",", "."});
        EXPECT_EQ(a.found, c.expected.found);
        EXPECT_EQ(a.metadata, c.expected.metadata);
        EXPECT_EQ(a.unread, c.expected.unread);
        EXPECT_EQ(a.unexplained, c.expected.unexplained);
        EXPECT_EQ(a.foundBytes, c.expected.foundBytes);
        EXPECT_EQ(a.metadataBytes, c.expected.metadataBytes);
        EXPECT_EQ(a.unexplainedBytes, c.expected.unexplainedBytes);
        EXPECT_EQ(a.excluded, c.expected.excluded);
        EXPECT_EQ(a.excludedBytes, c.expected.excludedBytes);
    }
}

}  // namespace
}  // namespace views
