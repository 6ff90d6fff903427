#include "views/FindLimits.h"

#include <limits>

namespace views {
namespace {

constexpr int64_t kDay = 86400;
// More digits than any size a disk holds, few enough that the number cannot overflow.
constexpr size_t kMaxDigits = 15;

std::optional<uint64_t> ParseMinimum(std::u16string_view text, SizeUnit unit) {
    if (text.size() > kMaxDigits) return std::nullopt;
    uint64_t number = 0;
    for (const char16_t c : text) {
        if (c < u'0' || c > u'9') return std::nullopt;
        number = number * 10 + static_cast<uint64_t>(c - u'0');
    }
    const unsigned shift = 10 * static_cast<unsigned>(unit);
    // A limit beyond what 64 bits hold is beyond every file: the largest size there is.
    if (number > (std::numeric_limits<uint64_t>::max() >> shift))
        return std::numeric_limits<uint64_t>::max();
    return number << shift;
}

int64_t UnixMidnight(const LocalDay& day) {
    return scan::UnixFromCivil({day.year, day.month, day.day, 0, 0, 0});
}

LocalDay NextDay(const LocalDay& day) {
    const scan::CivilTime next = scan::CivilFromUnix(UnixMidnight(day) + kDay);
    return {next.year, next.month, next.day};
}

}  // namespace

// The zone's offset at a time is what the seam's calendar time differs from UTC by; asked
// again at the first guess, so a day that starts after a daylight-saving change is right too.
scan::WriteTime LocalDayStart(const LocalDay& day, const scan::LocalTime& local) {
    const int64_t wall = UnixMidnight(day);
    int64_t at = wall;
    for (int pass = 0; pass < 2; ++pass) {
        const scan::WriteTime time = scan::WriteTimeFromUnix(at);
        if (time == scan::kUnknownTime) break;
        at = wall - (scan::UnixFromCivil(local.Civil(time)) - at);
    }
    const scan::WriteTime start = scan::WriteTimeFromUnix(at);
    if (start != scan::kUnknownTime) return start;
    return at < scan::UnixSeconds(1) ? scan::WriteTime{1} : scan::kUnknownTime;
}

std::optional<FindQuery> MakeFindQuery(const FindInput& input, const scan::LocalTime& local,
                                       std::wstring& error) {
    const std::optional<uint64_t> minimum = ParseMinimum(input.minimum, input.unit);
    if (!minimum) {
        error = L"最小大小请填写不超过 15 位的整数。";
        return std::nullopt;
    }
    if (input.from && input.to && UnixMidnight(*input.from) > UnixMidnight(*input.to)) {
        error = L"修改日期的起始日期晚于结束日期。";
        return std::nullopt;
    }
    FindQuery query;
    // Only limits typed: every name within them.
    query.text =
        input.pattern.find_first_not_of(u' ') == std::u16string::npos ? u"*" : input.pattern;
    query.minBytes = *minimum;
    query.folders = input.folders;
    if (input.from) query.modifiedFrom = LocalDayStart(*input.from, local);
    if (input.to) query.modifiedBefore = LocalDayStart(NextDay(*input.to), local);
    return query;
}

}  // namespace views
