/*
 * Turns scan write times into local civil time and text. UTC file-time ticks go through SYSTEMTIME
 * and the current time-zone rules.
 */
#include "platform/RegionalTime.h"

#include <windows.h>

namespace platform {
namespace {

SYSTEMTIME LocalSystemTime(scan::WriteTime time) {
    const uint64_t ticks = scan::FileTimeOf(time);
    // FILETIME holds the low 32 bits first and the high 32 bits second.
    const FILETIME utc{static_cast<DWORD>(ticks), static_cast<DWORD>(ticks >> 32)};
    SYSTEMTIME universal{}, local{};
    ::FileTimeToSystemTime(&utc, &universal);
    // If the zone conversion fails, the UTC time is used as it is.
    if (!::SystemTimeToTzSpecificLocalTime(nullptr, &universal, &local)) return universal;
    return local;
}

}  // namespace

scan::CivilTime RegionalTime::Civil(scan::WriteTime time) const {
    const SYSTEMTIME t = LocalSystemTime(time);
    return {t.wYear, t.wMonth, t.wDay, t.wHour, t.wMinute, t.wSecond};
}

// Explorer's own form: the short date and the time without seconds.
std::wstring RegionalTime::WindowText(scan::WriteTime time) const {
    // An unknown time gives empty text rather than a converted date.
    if (time == scan::kUnknownTime) return {};
    const SYSTEMTIME t = LocalSystemTime(time);
    wchar_t date[64] = {}, clock[64] = {};
    ::GetDateFormatEx(LOCALE_NAME_USER_DEFAULT, DATE_SHORTDATE, &t, nullptr, date, 64, nullptr);
    ::GetTimeFormatEx(LOCALE_NAME_USER_DEFAULT, TIME_NOSECONDS, &t, nullptr, clock, 64);
    // The short date and the time are joined by one space.
    return std::wstring(date) + L' ' + clock;
}

}  // namespace platform
