// What the 查找 bar's boxes mean as a search: the minimum size as a whole number of a unit
// (1 KB = 1024 bytes) and the modified dates as local days, both days included. Portable: the
// bar hands over its boxes' contents, the local zone comes through the LocalTime seam.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "scan/model/LocalTime.h"
#include "views/FindSearch.h"

namespace views {

enum class SizeUnit { Bytes, KB, MB, GB };

// A day of the calendar, in the user's zone.
struct LocalDay {
    int year = 0, month = 0, day = 0;
};

struct FindInput {
    std::u16string pattern;
    std::u16string minimum{};  // the minimum size's box: digits, or empty for no minimum
    SizeUnit unit = SizeUnit::Bytes;
    std::optional<LocalDay> from{}, to{};  // none: no limit that way
    bool folders = false;
};

// The query, or nullopt with the reason in the window's words (error).
std::optional<FindQuery> MakeFindQuery(const FindInput& input, const scan::LocalTime& local,
                                       std::wstring& error);

// The first second of a local day; days before 1980 give the first time there is, days
// after the last one kept give none (no limit).
scan::WriteTime LocalDayStart(const LocalDay& day, const scan::LocalTime& local);

}  // namespace views
