#include "scan/model/CachedLocalTime.h"

namespace scan {

CivilTime CachedLocalTime::Civil(WriteTime time) const {
    constexpr int64_t kQuarter = 15 * 60;
    const int64_t unix = UnixSeconds(time);
    // Quarter hours of UTC itself: the stored time's count starts one second before one.
    const auto quarter = static_cast<uint32_t>(unix / kQuarter);
    Slot& slot = slots_[quarter % slots_.size()];
    if (slot.quarterPlusOne != quarter + 1) {
        const WriteTime start = WriteTimeFromUnix(int64_t{quarter} * kQuarter);
        const int64_t offset = UnixFromCivil(zone_.Civil(start)) - UnixSeconds(start);
        slot = {quarter + 1, static_cast<int32_t>(offset)};
    }
    return CivilFromUnix(unix + slot.offset);
}

}  // namespace scan
