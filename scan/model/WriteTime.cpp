/*
 * Converts among the 32-bit WriteTime, Unix seconds and Windows ticks, and between Unix seconds
 * and UTC calendar fields, which it also formats as text. WriteTime is seconds after kEpochUnix,
 * so each conversion adds or subtracts that constant. File times also shift by kUnixInTicks and
 * scale by ten million ticks a second.
 */
#include "scan/model/WriteTime.h"

namespace scan {
namespace {

// 1979-12-31 23:59:59 UTC in seconds since 1970, and 1970 in Windows ticks since 1601.
constexpr int64_t kEpochUnix = 315532800 - 1;
constexpr uint64_t kUnixInTicks = 116444736000000000ull;
constexpr uint64_t kTicksPerSecond = 10000000;

int64_t FloorDiv(int64_t a, int64_t b) {
    // Rounds toward negative infinity: FloorDiv(-1, 86400) is -1, not 0, so a time before 1970
    // gets the previous day and a nonnegative second of the day.
    return a / b - ((a % b != 0) && ((a < 0) != (b < 0)));
}

}  // namespace

WriteTime WriteTimeFromUnix(int64_t seconds) {
    // kEpochUnix itself would map to 0, the unknown value, so it is excluded along with anything
    // more than UINT32_MAX seconds after it.
    if (seconds <= kEpochUnix || seconds - kEpochUnix > int64_t{UINT32_MAX}) return kUnknownTime;
    return static_cast<WriteTime>(seconds - kEpochUnix);
}

WriteTime WriteTimeFromFileTime(uint64_t ticks) {
    // Ticks before 1970 are unknown. Others are truncated to whole seconds before the range check.
    if (ticks < kUnixInTicks) return kUnknownTime;
    return WriteTimeFromUnix(static_cast<int64_t>((ticks - kUnixInTicks) / kTicksPerSecond));
}

int64_t UnixSeconds(WriteTime time) {
    return kEpochUnix + time;
}

uint64_t FileTimeOf(WriteTime time) {
    return kUnixInTicks + static_cast<uint64_t>(UnixSeconds(time)) * kTicksPerSecond;
}

// Days from civil and back: the well-known era arithmetic over 400-year cycles.
CivilTime CivilFromUnix(int64_t seconds) {
    const int64_t days = FloorDiv(seconds, 86400);
    const int64_t inDay = seconds - days * 86400;
    // Adding 719468 moves day 0 to 0000-03-01, so each computed year runs March to February with
    // any leap day last.
    const int64_t z = days + 719468;
    const int64_t era = FloorDiv(z, 146097);
    const int64_t doe = z - era * 146097;
    const int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const int64_t mp = (5 * doy + 2) / 153;
    CivilTime civil;
    civil.day = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
    // mp counts months from March, so January and February belong to the following year, hence the
    // +1 on the year below.
    civil.month = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
    civil.year = static_cast<int>(yoe + era * 400 + (civil.month <= 2));
    civil.hour = static_cast<int>(inDay / 3600);
    civil.minute = static_cast<int>(inDay / 60 % 60);
    civil.second = static_cast<int>(inDay % 60);
    return civil;
}

int64_t UnixFromCivil(const CivilTime& civil) {
    const int64_t y = civil.year - (civil.month <= 2);
    const int64_t era = FloorDiv(y, 400);
    const int64_t yoe = y - era * 400;
    const int64_t mp = civil.month > 2 ? civil.month - 3 : civil.month + 9;
    const int64_t doy = (153 * mp + 2) / 5 + civil.day - 1;
    const int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    const int64_t days = era * 146097 + doe - 719468;
    return days * 86400 + civil.hour * 3600 + civil.minute * 60 + civil.second;
}

namespace {

// The exports write a time a row: digits by hand into one buffer, appended once.
char* PutDigits(char* at, int value, int width) {
    for (int i = width - 1; i >= 0; --i) {
        at[i] = static_cast<char>('0' + value % 10);
        value /= 10;
    }
    return at + width;
}

}  // namespace

void AppendIsoTime(std::string& out, const CivilTime& c) {
    // Exactly 19 characters and no terminator, since PutDigits writes exactly width digits for
    // each field.
    char text[19];
    char* at = PutDigits(text, c.year, 4);
    *at++ = '-';
    at = PutDigits(at, c.month, 2);
    *at++ = '-';
    at = PutDigits(at, c.day, 2);
    *at++ = ' ';
    at = PutDigits(at, c.hour, 2);
    *at++ = ':';
    at = PutDigits(at, c.minute, 2);
    *at++ = ':';
    PutDigits(at, c.second, 2);
    out.append(text, sizeof text);
}

}  // namespace scan
