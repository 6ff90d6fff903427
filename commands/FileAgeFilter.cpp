#include "commands/FileAgeFilter.h"

namespace commands {

FileAgeFilter::FileAgeFilter(int64_t now, std::optional<uint32_t> olderThanDays,
                             std::optional<uint32_t> newerThanDays)
    : active_(olderThanDays || newerThanDays) {
    constexpr int64_t kDay = 24 * 60 * 60;
    if (olderThanDays) before_ = now - int64_t{*olderThanDays} * kDay;
    if (newerThanDays) after_ = now - int64_t{*newerThanDays} * kDay;
}

FileAgeFilter::TimeLimits FileAgeFilter::Limits() const {
    const int64_t first = scan::UnixSeconds(1);  // the first second a time can hold
    TimeLimits limits;
    if (!active_) return limits;
    // A time kept is a known one: from the first second on at least.
    limits.from = after_ >= first ? scan::WriteTimeFromUnix(after_ + 1) : 1;
    // Before the first second: no time is kept. Past the last one: every time is.
    if (before_ <= first)
        limits.before = 1;
    else if (before_ != std::numeric_limits<int64_t>::max())
        limits.before = scan::WriteTimeFromUnix(before_);
    return limits;
}

}  // namespace commands
