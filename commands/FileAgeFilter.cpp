#include "commands/FileAgeFilter.h"

namespace commands {

FileAgeFilter::FileAgeFilter(int64_t now, std::optional<uint32_t> olderThanDays,
                             std::optional<uint32_t> newerThanDays)
    : active_(olderThanDays || newerThanDays) {
    constexpr int64_t kDay = 24 * 60 * 60;
    if (olderThanDays) before_ = now - int64_t{*olderThanDays} * kDay;
    if (newerThanDays) after_ = now - int64_t{*newerThanDays} * kDay;
}

}  // namespace commands
