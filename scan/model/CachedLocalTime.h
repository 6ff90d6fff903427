// A LocalTime that asks another one for the zone's offset from UTC about twice a day rather
// than once a time: the exports convert millions of times, and the zone's rules (a Windows
// call) cost far more than the arithmetic. Every zone's offset and every daylight-saving change
// fall on a quarter hour, and no zone changes twice in a day: a UTC day whose first and last
// quarter hours have the same offset has it throughout; on a day of a change each time asks
// the zone itself. One thread only.
#pragma once

#include <array>
#include <cstdint>

#include "scan/model/LocalTime.h"

namespace scan {

class CachedLocalTime final : public LocalTime {
  public:
    explicit CachedLocalTime(const LocalTime& zone) : zone_(zone) {}
    CivilTime Civil(WriteTime time) const override;
    std::wstring WindowText(WriteTime time) const override { return zone_.WindowText(time); }

  private:
    struct Day {
        uint32_t dayPlusOne = 0;  // days since 1970, plus one; 0: empty
        bool uniform = false;     // one offset all day
        int32_t offset = 0;       // seconds ahead of UTC, when uniform
    };
    int32_t OffsetAt(int64_t unix) const;

    const LocalTime& zone_;
    // The times of one tree fall on a few thousand days: nearly all of them stay here.
    mutable std::array<Day, 4096> days_{};
};

}  // namespace scan
