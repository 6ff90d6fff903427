// The exports' cached local time gives what the zone gives, on both sides of daylight-saving
// changes that fall on a half hour of UTC (as Newfoundland's do) and on the last day a time
// holds, and asks the zone seldom.
#include <gtest/gtest.h>

#include "scan/model/CachedLocalTime.h"

namespace scan {
namespace {

// A zone 3:30 behind UTC, 2:30 behind between two changes; it counts the questions asked.
class SteppedZone final : public LocalTime {
  public:
    SteppedZone(int64_t summerFrom, int64_t summerUntil)
        : summerFrom_(summerFrom), summerUntil_(summerUntil) {}
    CivilTime Civil(WriteTime time) const override {
        ++asked;
        const int64_t unix = UnixSeconds(time);
        const bool summer = unix >= summerFrom_ && unix < summerUntil_;
        return CivilFromUnix(unix - (summer ? 9000 : 12600));
    }
    std::wstring WindowText(WriteTime) const override { return L"区域"; }
    mutable int asked = 0;

  private:
    int64_t summerFrom_, summerUntil_;
};

TEST(CachedLocalTime, GivesTheZonesTimeOnBothSidesOfEveryChange) {
    const int64_t from = UnixFromCivil({2024, 3, 10, 5, 30, 0});
    const int64_t until = UnixFromCivil({2024, 11, 3, 4, 30, 0});
    const SteppedZone zone(from, until);
    const CachedLocalTime cached(zone);
    const int64_t seconds[] = {from - 1,
                               from,
                               from + 899,
                               until - 1,
                               until,
                               until + 1,
                               until + 900,
                               UnixFromCivil({1980, 1, 1, 0, 0, 0}),
                               UnixFromCivil({2116, 2, 7, 6, 28, 14})};
    for (int pass = 0; pass < 2; ++pass) {
        for (const int64_t unix : seconds) {
            const WriteTime time = WriteTimeFromUnix(unix);
            ASSERT_NE(time, kUnknownTime) << unix;
            EXPECT_EQ(cached.Civil(time), zone.Civil(time)) << unix;
        }
    }
    EXPECT_EQ(cached.WindowText(WriteTimeFromUnix(from)), L"区域");
}

TEST(CachedLocalTime, AsksTheZoneTwiceADay) {
    const SteppedZone zone(0, 0);
    const CachedLocalTime cached(zone);
    const WriteTime start = WriteTimeFromUnix(UnixFromCivil({2020, 6, 1, 0, 0, 0}));
    for (WriteTime t = start; t < start + 3 * 86400; t += 7) cached.Civil(t);
    EXPECT_EQ(zone.asked, 6);
}

}  // namespace
}  // namespace scan
