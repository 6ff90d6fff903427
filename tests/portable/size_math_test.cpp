/*
 * Checks MakeSize, which joins a high and low 32-bit word into a 64-bit size and undoes
 * StoreRecordSize's split, and ShareScaled, a part's share of a total in hundred-thousandths.
 */
#include <gtest/gtest.h>

#include "scan/model/SizeMath.h"
#include "testkit/EntryRecord.h"

namespace scan {
namespace {

TEST(MakeSize, JoinsTheTwoWords) {
    EXPECT_EQ(MakeSize(0, 4294967295LL), 4294967295LL);
    EXPECT_EQ(MakeSize(1, 0), 4294967296LL);
    EXPECT_EQ(MakeSize(2, 5), 8589934597LL);
}

TEST(MakeSize, InvertsTheSplitOfATotal) {
    for (int64_t total :
         {0LL, 4294967295LL, 4294967296LL, 5497558138880LL, 9223372036854775807LL}) {
        EntryRecord record{};
        StoreRecordSize(record, total);
        EXPECT_EQ(MakeSize(record.nFileSizeHigh, record.nFileSizeLow), total);
    }
    EntryRecord fourGiB{};
    StoreRecordSize(fourGiB, 4294967296LL);
    // 4294967296 is the smallest total that carries into the high word, leaving the low word zero.
    EXPECT_EQ(fourGiB.nFileSizeLow, 0u);
    EXPECT_EQ(fourGiB.nFileSizeHigh, 1u);
}

TEST(ShareScaled, TruncatesTowardZero) {
    EXPECT_EQ(ShareScaled(1, 3), 33333);
    EXPECT_EQ(ShareScaled(2, 3), 66666);
    EXPECT_EQ(ShareScaled(0, 7), 0);
    EXPECT_EQ(ShareScaled(7, 7), 100000);
}

TEST(ShareScaled, StaysExactAbove84TiB) {
    const int64_t tib = 1099511627776LL;
    // Multiplying a part by 100000 passes the int64 limit once the part exceeds about
    // 92233720368547 bytes (near 84 TiB), so these parts take the wide path.
    EXPECT_EQ(ShareScaled(100 * tib, 100 * tib), 100000);
    EXPECT_EQ(ShareScaled(100 * tib, 300 * tib), 33333);
    EXPECT_EQ(ShareScaled(200 * tib, 300 * tib), 66666);
    const int64_t max = 9223372036854775807LL;
    EXPECT_EQ(ShareScaled(max, max), 100000);
    // max / 2 is just under half of max, so 49999.99… truncates to 49999.
    EXPECT_EQ(ShareScaled(max / 2, max), 49999);
    // Truncation, never rounding, also on the wide path.
    EXPECT_EQ(ShareScaled(max - 1, max), 99999);
}

}  // namespace
}  // namespace scan
