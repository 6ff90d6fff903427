/*
 * Pins down the text forms of numbers: sizes with a unit, grouped integers, percentage shares for
 * display, and the plain digits of the CSV export. Every formatter takes its separators as
 * arguments, so each case states the separators it expects instead of depending on a locale. The
 * tables fix the unit thresholds and rounding: halves go away from zero, values just below a half
 * go down, and a share that rounds to zero shows no sign.
 */
#include <cstdint>
#include <gtest/gtest.h>

#include "scan/model/NumberText.h"

namespace scan {
namespace {

// Each size has its expected text under two separator pairs. In commaDot the comma groups
// thousands and the dot marks decimals; dotComma is the reverse.
struct SizeTextCase {
    int64_t size;
    const wchar_t* commaDot;
    const wchar_t* dotComma;
};

// Below 1024 the unit is Byte, then whole KB, then MB with one decimal from 1048576, and GB from
// 2^30. For example, 1048575 is 1023.999 KB; it rounds to 1,024KB yet stays in KB because it is
// below 1048576.
TEST(FormatSize, MatchesTheTableWithEitherSeparatorPair) {
    const SizeTextCase cases[] = {
        {0, L"0Byte", L"0Byte"},
        {1023, L"1023Byte", L"1023Byte"},
        {1024, L"1KB", L"1KB"},
        {1500, L"1KB", L"1KB"},
        {1536, L"2KB", L"2KB"},
        {1048575, L"1,024KB", L"1.024KB"},
        {1048576, L"1.0MB", L"1,0MB"},
        {1572864, L"1.5MB", L"1,5MB"},
        {1073741823, L"1,024.0MB", L"1.024,0MB"},
        {1073741824, L"1.0GB", L"1,0GB"},
        {5497558138880LL, L"5,120.0GB", L"5.120,0GB"},
        // Exact halves round away from zero: 1.25 MB and 2.5 KB.
        {1310720, L"1.3MB", L"1,3MB"},
        {2560, L"3KB", L"3KB"},
        {-5, L"-5Byte", L"-5Byte"},
        {9223372036854775807LL, L"8,589,934,592.0GB", L"8.589.934.592,0GB"},
    };
    // The first string groups thousands and the second marks the decimal, as the expected texts
    // show.
    const NumberSeparators commaDot{",", "."};
    const NumberSeparators dotComma{".", ","};
    for (const auto& c : cases) {
        EXPECT_EQ(FormatSize(c.size, commaDot), c.commaDot) << c.size;
        EXPECT_EQ(FormatSize(c.size, dotComma), c.dotComma) << c.size;
    }
}

TEST(FormatSize, JustBelowAHalfRoundsDown) {
    const NumberSeparators s{",", "."};
    // 1310719 / 1048576 = 1.2499990 MB rounds down to 1.2. Likewise 2559 / 1024 = 2.499 KB gives
    // 2KB.
    EXPECT_EQ(FormatSize(1310719, s), L"1.2MB");  // 1.2499... MB
    EXPECT_EQ(FormatSize(2559, s), L"2KB");
}

TEST(FormatGrouped, GroupsByThrees) {
    EXPECT_EQ(FormatGrouped(0, ","), L"0");
    EXPECT_EQ(FormatGrouped(999, ","), L"999");
    EXPECT_EQ(FormatGrouped(1000, ","), L"1,000");
    EXPECT_EQ(FormatGrouped(4096, "\u00a0"), L"4\u00a0096");
    EXPECT_EQ(FormatGrouped(1234567890123ULL, "."), L"1.234.567.890.123");
}

// 12345 / 100000 is 12.345 %, which shows as 12.35. A whole of 0 gives "- %". INT64_MAX over
// itself must still come out as exactly 100.
TEST(FormatShareText, RoundsHalvesAwayFromZeroAndSaysWhenThereIsNoWhole) {
    const struct {
        Size part, whole;
        const char* decimal;
        const wchar_t* text;
    } cases[] = {
        {7, 7, ".", L"100.00%"},
        {4, 1000, ".", L"0.40%"},
        {12345, 100000, ".", L"12.35%"},  // a half rounds away from zero
        {12344, 100000, ",", L"12,34%"},
        {0, 5, ".", L"0.00%"},
        {4, 100000, ".", L"0.00%"},
        {-12345, 100000, ".", L"-12.35%"},
        {-4, 100000, ".", L"0.00%"},  // no sign on what rounds to zero
        {1, 0, ".", L"- %"},
        {INT64_MAX, INT64_MAX, "\u066B", L"100\u066B00%"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(FormatShareText(c.part, c.whole, c.decimal), c.text) << c.part << "/" << c.whole;
}

// The plain numbers of the CSV export.
TEST(AppendDecimal, AllDigitsAfterWhatIsThere) {
    const struct {
        uint64_t value;
        const char* text;
    } cases[] = {
        {0, "x0"}, {7, "x7"}, {10, "x10"}, {1000, "x1000"}, {UINT64_MAX, "x18446744073709551615"}};
    for (const auto& c : cases) {
        std::string out = "x";
        AppendDecimal(c.value, out);
        EXPECT_EQ(out, c.text);
    }
}

// A Share holds a percentage times 1000. For example, 81034 is 81.034 and -1500 is -1.500.
TEST(AppendSharePercent, ThreeExactDecimals) {
    const struct {
        Share share;
        const char* text;
    } cases[] = {
        {0, "0.000"}, {81034, "81.034"}, {100000, "100.000"}, {5, "0.005"}, {-1500, "-1.500"}};
    for (const auto& c : cases) {
        std::string out;
        AppendSharePercent(c.share, out);
        EXPECT_EQ(out, c.text);
    }
}

}  // namespace
}  // namespace scan
