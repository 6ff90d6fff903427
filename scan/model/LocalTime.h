// How a last-write time reads: in local time, as the exports write it (ISO 8601) and as the
// window shows it (the user's regional short date and time). The program's is made of Windows
// calls (platform/RegionalTime); UtcTime serves tests and the host build.
#pragma once

#include <string>

#include "scan/model/WriteTime.h"

namespace scan {

class LocalTime {
  public:
    virtual ~LocalTime() = default;
    // The local calendar time of a known time.
    virtual CivilTime Civil(WriteTime time) const = 0;
    // The window's text; empty for an unknown time.
    virtual std::wstring WindowText(WriteTime time) const = 0;
};

// UTC, and ISO 8601 text in the window too.
class UtcTime final : public LocalTime {
  public:
    CivilTime Civil(WriteTime time) const override { return CivilFromUnix(UnixSeconds(time)); }
    std::wstring WindowText(WriteTime time) const override {
        if (time == kUnknownTime) return {};
        std::string text;
        AppendIsoTime(text, Civil(time));
        return std::wstring(text.begin(), text.end());
    }
};

// "YYYY-MM-DD HH:MM:SS" in local time, nothing for an unknown time: the exports' field.
inline void AppendLocalIsoTime(std::string& out, const LocalTime& local, WriteTime time) {
    if (time != kUnknownTime) AppendIsoTime(out, local.Civil(time));
}

}  // namespace scan
