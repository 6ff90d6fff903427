// An entry's last-write time in 32 bits: seconds since the last second of 1979 (UTC), so 1 is
// the first second of 1980 and 0 means unknown; the last second it holds falls in 2116. A time
// outside that span (a file dated 1970 by a faulty tool, or centuries ahead) is unknown.
#pragma once

#include <cstdint>
#include <string>

namespace scan {

using WriteTime = uint32_t;
constexpr WriteTime kUnknownTime = 0;

// From a Windows file time: 100-nanosecond ticks since 1601 (UTC), as NTFS keeps them.
WriteTime WriteTimeFromFileTime(uint64_t ticks);
// From seconds since 1970 (UTC), as POSIX keeps them.
WriteTime WriteTimeFromUnix(int64_t seconds);
// The reverse, for a known time.
int64_t UnixSeconds(WriteTime time);
uint64_t FileTimeOf(WriteTime time);

// A calendar time of day, in whatever zone it was converted for.
struct CivilTime {
    int year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0;
    bool operator==(const CivilTime&) const = default;
};
// The UTC calendar time of seconds since 1970 (proleptic Gregorian).
CivilTime CivilFromUnix(int64_t seconds);
int64_t UnixFromCivil(const CivilTime& civil);
// "YYYY-MM-DD HH:MM:SS", as ISO 8601 writes a time without its zone.
void AppendIsoTime(std::string& out, const CivilTime& civil);

}  // namespace scan
