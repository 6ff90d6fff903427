// The texts of scan files and comparisons: why a file could not be opened, a row's change,
// and the status bar's notes.
#pragma once

#include <cstdint>
#include <string>

#include "scan/keep/ScanFile.h"
#include "scan/model/NumberText.h"

namespace views {

// A wall-clock time as the user reads it.
struct DateTime {
    int year, month, day, hour, minute;
};
// "2026-12-01 21:30".
std::wstring DateText(const DateTime& time);

// Why a scan file could not be read, as a sentence; "" for no error.
std::wstring ScanFileErrorText(scan::ScanFileError error);

// "+1.2GB", "-30.0MB", "0Byte"; "新增" for an entry the baseline does not have.
std::wstring ChangeText(int64_t change, bool isNew, const scan::NumberSeparators& separators);

// The status bar's note on an opened scan: "保存的结果，分析于 2026-12-01 21:30".
std::wstring OpenedScanNote(const std::wstring& date);
// And on a comparison: "与 2026-11-01 21:30 的结果相比：+1.2GB".
std::wstring ComparisonNote(int64_t totalChange, const std::wstring& baselineDate,
                            const scan::NumberSeparators& separators);

}  // namespace views
