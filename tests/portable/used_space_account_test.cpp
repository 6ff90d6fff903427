// The account of a volume's used space after an analysis of its root.
#include <gtest/gtest.h>

#include "views/UsedSpaceAccount.h"

namespace views {
namespace {

constexpr scan::Size kGiB = 1073741824;

TEST(UsedSpaceAccount, TheUsedSpaceSplitsIntoFoundMetadataAndTheRest) {
    struct Case {
        const char* what;
        AnalysedSpace analysed;
        scan::Size used;
        UsedSpaceAccount expected;
    };
    const Case cases[] = {
        {"read through the MFT",
         {L"C:\\", 50 * kGiB, 2 * kGiB, 0},
         60 * kGiB,
         {L"50.0GB", L"2.0GB", L"无", L"8.0GB", 50 * kGiB, 2 * kGiB, 8 * kGiB}},
        {"walked, with folders that could not be read",
         {L"C:\\", 50 * kGiB, std::nullopt, 3},
         60 * kGiB,
         {L"50.0GB", L"未读取MFT，无从得知", L"3个文件夹，大小不详", L"10.0GB", 50 * kGiB, 0,
          10 * kGiB}},
        {"more found than used (names of hard links): nothing unexplained, the slices stop",
         {L"C:\\", 70 * kGiB, 2 * kGiB, 0},
         60 * kGiB,
         {L"70.0GB", L"2.0GB", L"无", L"0Byte", 60 * kGiB, 0, 0}},
        {"a volume that says nothing is used",
         {L"C:\\", 0, 0, 0},
         0,
         {L"0Byte", L"0Byte", L"无", L"0Byte", 0, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const UsedSpaceAccount a = AccountUsedSpace(c.analysed, c.used, {",", "."});
        EXPECT_EQ(a.found, c.expected.found);
        EXPECT_EQ(a.metadata, c.expected.metadata);
        EXPECT_EQ(a.unread, c.expected.unread);
        EXPECT_EQ(a.unexplained, c.expected.unexplained);
        EXPECT_EQ(a.foundBytes, c.expected.foundBytes);
        EXPECT_EQ(a.metadataBytes, c.expected.metadataBytes);
        EXPECT_EQ(a.unexplainedBytes, c.expected.unexplainedBytes);
    }
}

}  // namespace
}  // namespace views
