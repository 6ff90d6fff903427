/*
 * Recognises scan files by extension, reads them and writes them. IsScanFileName and ReadScanFile
 * share the same case-insensitive extension test, so a .json path loads as an ncdu export and any
 * other path in the program's own format. WriteScanFile passes SaveScan to WriteWholeOrNothing as
 * the content, so the all-or-nothing write is handled there.
 */
#include "app/ScanFiles.h"

#include <windows.h>

#include "platform/FileStreams.h"
#include "platform/FolderCheck.h"
#include "platform/ReplaceFile.h"
#include "scan/keep/NcduJson.h"
#include "scan/keep/ScanComparison.h"
#include "scan/model/Utf16.h"

namespace app {

namespace {

bool HasExtension(const std::wstring& path, std::u16string_view extension) {
    // A path that is only the extension, such as .json itself, is not a scan file name: at least
    // one character must come before it.
    if (path.size() <= extension.size()) return false;
    return scan::SameNameIgnoringCase(scan::ToUtf16(path.substr(path.size() - extension.size())),
                                      extension);
}

bool IsNcduFileName(const std::wstring& path) {
    return HasExtension(path, u".json");
}

}  // namespace

bool IsScanFileName(const std::wstring& path) {
    return (HasExtension(path, u".spandle") || IsNcduFileName(path)) &&
           !platform::FolderExists(path);
}

uint64_t NowFileTime() {
    FILETIME now{};
    ::GetSystemTimeAsFileTime(&now);
    // Joins the two 32-bit halves into one 64-bit count of 100 ns intervals.
    return (uint64_t{now.dwHighDateTime} << 32) | now.dwLowDateTime;
}

std::optional<std::wstring> WriteScanFile(const std::wstring& path, const scan::TreeModel& model,
                                          const scan::ScanInfo& info) {
    return platform::WriteWholeOrNothing(path, L"分析结果文件", [&](scan::ByteSink& sink) {
        return scan::SaveScan(model, info, sink) == scan::ScanFileError::None;
    });
}

scan::ScanFileError ReadScanFile(const std::wstring& path, scan::TreeModel& model,
                                 scan::ScanInfo& info) {
    platform::FileSource file;
    if (!file.Open(path)) return scan::ScanFileError::ReadFailed;
    if (IsNcduFileName(path)) return scan::LoadNcduJson(file, model, info);
    return scan::LoadScan(file, model, info);
}

}  // namespace app
