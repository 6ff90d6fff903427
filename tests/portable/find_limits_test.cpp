// What the 查找 bar's boxes mean: the minimum size in its unit, the dates as whole local days
// (both included) in a zone east of UTC and across a daylight-saving change, and the messages
// for what cannot be a search.
#include <gtest/gtest.h>
#include <limits>

#include "views/FindLimits.h"

namespace {

using views::FindInput;
using views::LocalDay;
using views::SizeUnit;

// Beijing: eight hours east of UTC all year.
class ShiftedTime final : public scan::LocalTime {
  public:
    explicit ShiftedTime(int64_t shift) : shift_(shift) {}
    scan::CivilTime Civil(scan::WriteTime time) const override {
        return scan::CivilFromUnix(scan::UnixSeconds(time) + shift_);
    }
    std::wstring WindowText(scan::WriteTime) const override { return {}; }

  private:
    int64_t shift_;
};

// One hour east of UTC, two from 2026-03-29 01:00 UTC on (as central Europe's summer time).
class SummerTime final : public scan::LocalTime {
  public:
    scan::CivilTime Civil(scan::WriteTime time) const override {
        const int64_t at = scan::UnixSeconds(time);
        return scan::CivilFromUnix(at + (at >= kChange ? 7200 : 3600));
    }
    std::wstring WindowText(scan::WriteTime) const override { return {}; }
    static inline const int64_t kChange = scan::UnixFromCivil({2026, 3, 29, 1, 0, 0});
};

std::optional<views::FindQuery> Make(const FindInput& input, std::wstring* error = nullptr) {
    std::wstring reason;
    auto query = views::MakeFindQuery(input, ShiftedTime(8 * 3600), reason);
    if (error) *error = reason;
    return query;
}

TEST(FindLimits, TheMinimumSizeIsAWholeNumberOfItsUnit) {
    const struct {
        std::u16string text;
        SizeUnit unit;
        uint64_t bytes;
    } cases[] = {
        {u"", SizeUnit::GB, 0},
        {u"0", SizeUnit::MB, 0},
        {u"1500", SizeUnit::Bytes, 1500},
        {u"1", SizeUnit::KB, 1024},
        {u"3", SizeUnit::MB, 3u << 20},
        {u"2", SizeUnit::GB, 2ull << 30},
        {u"007", SizeUnit::KB, 7 * 1024},
        // Beyond 64 bits: beyond every file, not a size that wrapped round to a small one.
        {u"999999999999999", SizeUnit::GB, std::numeric_limits<uint64_t>::max()},
    };
    for (const auto& c : cases) {
        const auto query = Make({u"*", c.text, c.unit});
        ASSERT_TRUE(query) << std::string(c.text.begin(), c.text.end());
        EXPECT_EQ(query->minBytes, c.bytes) << std::string(c.text.begin(), c.text.end());
    }
    for (const std::u16string text :
         {u"1.5", u"-1", u"1e3", u"１２", u"1 000", u"1234567890123456"}) {
        std::wstring error;
        EXPECT_FALSE(Make({u"*", text, SizeUnit::MB}, &error));
        EXPECT_EQ(error, L"最小大小请填写不超过 15 位的整数。");
    }
}

TEST(FindLimits, TheDatesAreWholeLocalDaysBothIncluded) {
    FindInput input{u"*.iso"};
    input.from = LocalDay{2026, 12, 1};
    input.to = LocalDay{2026, 12, 31};
    const auto query = Make(input);
    ASSERT_TRUE(query);
    EXPECT_EQ(query->text, u"*.iso");
    // Beijing's midnight is 16:00 UTC the day before.
    EXPECT_EQ(scan::UnixSeconds(query->modifiedFrom),
              scan::UnixFromCivil({2026, 11, 30, 16, 0, 0}));
    EXPECT_EQ(scan::UnixSeconds(query->modifiedBefore),
              scan::UnixFromCivil({2026, 12, 31, 16, 0, 0}))
        << "the end of the last day, across the year's end";

    const auto open = Make({u"*"});
    EXPECT_EQ(open->modifiedFrom, scan::kUnknownTime);
    EXPECT_EQ(open->modifiedBefore, scan::kUnknownTime);

    input.to = LocalDay{2026, 11, 30};
    std::wstring error;
    EXPECT_FALSE(Make(input, &error));
    EXPECT_EQ(error, L"修改日期的起始日期晚于结束日期。");
    input.to = input.from;
    EXPECT_TRUE(Make(input)) << "one day";
}

TEST(FindLimits, ADayStartsAtItsOwnOffsetAcrossADaylightSavingChange) {
    const SummerTime zone;
    EXPECT_EQ(scan::UnixSeconds(views::LocalDayStart({2026, 3, 29}, zone)),
              scan::UnixFromCivil({2026, 3, 28, 23, 0, 0}));
    EXPECT_EQ(scan::UnixSeconds(views::LocalDayStart({2026, 3, 30}, zone)),
              scan::UnixFromCivil({2026, 3, 29, 22, 0, 0}));
    // Outside what a last-write time holds: every known time is after the first; no end.
    EXPECT_EQ(views::LocalDayStart({1970, 1, 1}, zone), scan::WriteTime{1});
    EXPECT_EQ(views::LocalDayStart({2200, 1, 1}, zone), scan::kUnknownTime);
}

TEST(FindLimits, OnlyLimitsTypedFindEveryName) {
    for (const std::u16string blank : {u"", u"   "}) {
        const auto query = Make({blank, u"10", SizeUnit::MB, {}, {}, true});
        ASSERT_TRUE(query);
        EXPECT_EQ(query->text, u"*");
        EXPECT_TRUE(query->folders);
    }
}

}  // namespace
