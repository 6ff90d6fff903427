// How old a file's last change is, in the steps the 时间 page lists and the treemap colours
// by: today, this week, this month, this year, then years, and unknown.
#pragma once

#include <array>
#include <cstdint>

#include "scan/model/LocalTime.h"
#include "scan/model/WriteTime.h"

namespace views {

enum class Age { Today, Week, Month, Year, TwoYears, FiveYears, Older, Unknown };
constexpr int kAgeCount = 8;

// "今天", "7 天内" ... "未知".
const wchar_t* AgeText(Age age);

// The moment ages are measured from: now, and the start of today in local time.
struct AgeClock {
    int64_t now = 0;         // seconds since 1970 (UTC)
    int64_t todayStart = 0;  // the local midnight before now, in the same seconds
};
AgeClock MakeAgeClock(int64_t unixNow, const scan::LocalTime& local);

// A time up to a day ahead of now is today's (a share's clock may run a little fast); one
// further ahead is as unknown as no time at all.
Age AgeOf(scan::WriteTime time, const AgeClock& clock);

// The ramp of one hue the treemap colours ages by, recent light, old deep; unknown is grey.
uint32_t AgeRgb(Age age);

}  // namespace views
