// Scan files on disk, for the window and the command-line report alike.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "scan/keep/ScanFile.h"

namespace app {

// Whether a path names a scan file (.spandle, any case) or an ncdu export (.json) rather than a
// folder; both open as an analysis. A folder that has such a name is a folder.
bool IsScanFileName(const std::wstring& path);

// Now, as the scan file keeps times: 100 ns since 1601-01-01 UTC.
uint64_t NowFileTime();

// Writes the scan whole or not at all (an older file of that name stays as it was); none
// when done, else why not, for the user.
std::optional<std::wstring> WriteScanFile(const std::wstring& path, const scan::TreeModel& model,
                                          const scan::ScanInfo& info);

// Reads a scan file or an ncdu export (by the extension) into an empty model; ReadFailed also
// when the file cannot be opened.
scan::ScanFileError ReadScanFile(const std::wstring& path, scan::TreeModel& model,
                                 scan::ScanInfo& info);

}  // namespace app
