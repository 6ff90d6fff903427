// A LocalTime that asks another one for the zone's offset once per quarter hour of UTC: the
// exports convert millions of times, and the zone's rules (a Windows call per time) cost far
// more than the arithmetic. Every zone's offset and every daylight-saving change fall on a
// quarter hour, so the offset of one second holds for its whole quarter hour. One thread only.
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
    struct Slot {
        uint32_t quarterPlusOne = 0;  // 0: empty
        int32_t offset = 0;           // seconds ahead of UTC
    };
    const LocalTime& zone_;
    // Times of one tree cluster in a few periods: a small table keeps nearly all of them.
    mutable std::array<Slot, 1024> slots_{};
};

}  // namespace scan
