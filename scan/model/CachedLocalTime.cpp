#include "scan/model/CachedLocalTime.h"

namespace scan {
namespace {

constexpr int64_t kQuarter = 15 * 60, kDay = 24 * 60 * 60;

}  // namespace

// The offset at a second of UTC that a WriteTime holds; the zone's answer as seconds.
int32_t CachedLocalTime::OffsetAt(int64_t unix) const {
    const WriteTime time = WriteTimeFromUnix(unix);
    return static_cast<int32_t>(UnixFromCivil(zone_.Civil(time)) - UnixSeconds(time));
}

CivilTime CachedLocalTime::Civil(WriteTime time) const {
    const int64_t unix = UnixSeconds(time);
    const int64_t day = unix / kDay;  // every known time is after 1970
    Day& slot = days_[static_cast<size_t>(day) % days_.size()];
    if (slot.dayPlusOne != day + 1) {
        // The day's first quarter hour starts at 1980's first second at the earliest; its last
        // may lie past the last second a WriteTime holds: then the day is taken as not uniform.
        const int64_t last = (day + 1) * kDay - kQuarter;
        const int32_t first = OffsetAt(day * kDay);
        const bool lastKnown = WriteTimeFromUnix(last) != kUnknownTime;
        slot = {static_cast<uint32_t>(day + 1), lastKnown && OffsetAt(last) == first, first};
    }
    if (slot.uniform) return CivilFromUnix(unix + slot.offset);
    return CivilFromUnix(unix + OffsetAt(unix - unix % kQuarter));
}

}  // namespace scan
