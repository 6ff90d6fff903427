// Which file rows a report keeps, by the age of their last write (/olderthan=, /newerthan=):
// a file whose time is known and lies strictly between the two bounds. Folders always stay,
// with their full totals, so the tree and its figures read as without the filter. The default
// keeps every row.
#pragma once

#include <cstdint>
#include <limits>
#include <optional>

#include "scan/model/TreeModel.h"

namespace commands {

class FileAgeFilter {
  public:
    FileAgeFilter() = default;
    // Files last written more than olderThanDays and less than newerThanDays before now
    // (seconds since 1970); a bound not given does not limit.
    FileAgeFilter(int64_t now, std::optional<uint32_t> olderThanDays,
                  std::optional<uint32_t> newerThanDays);

    bool Keeps(const scan::TreeModel& model, scan::NodeIndex node) const {
        if (!active_ || model.IsFolder(node)) return true;
        const scan::WriteTime time = model.LastWrite(node);
        if (time == scan::kUnknownTime) return false;
        const int64_t seconds = scan::UnixSeconds(time);
        return seconds > after_ && seconds < before_;
    }

    // The same bounds as last-write times, for a search's limits (views::FindQuery): a time is
    // kept from `from` on and before `before`; kUnknownTime where a bound does not limit.
    struct TimeLimits {
        scan::WriteTime from = scan::kUnknownTime, before = scan::kUnknownTime;
    };
    TimeLimits Limits() const;

  private:
    bool active_ = false;
    // Exclusive bounds in seconds since 1970.
    int64_t after_ = std::numeric_limits<int64_t>::min();
    int64_t before_ = std::numeric_limits<int64_t>::max();
};

}  // namespace commands
