/*
 * Turns an export request into a file: SaveRequestFor picks the dialog's file type, and
 * SaveRendered asks for a name, makes it a full path and hands the render to WriteWholeOrNothing,
 * turning a failure into an AppError. The three public entry points differ only in the render they
 * pass.
 */
#include "commands/SaveExport.h"

#include <string>

#include "platform/AppError.h"
#include "platform/ReplaceFile.h"

namespace commands {
namespace {

std::wstring FullName(const std::wstring& name) {
    // 32768 wide characters is the Windows path limit; a name that fails, or whose full form would
    // not fit (length at or above the buffer), is used as given.
    std::wstring full(32768, L'\0');
    const DWORD length =
        ::GetFullPathNameW(name.c_str(), static_cast<DWORD>(full.size()), full.data(), nullptr);
    if (length == 0 || length >= full.size()) return name;
    full.resize(length);
    return full;
}

}  // namespace

platform::SaveDialogRequest SaveRequestFor(ExportKind kind) {
    switch (kind) {
        case ExportKind::Html:
            return {L"*.html|*.html", L"html", 0};
        case ExportKind::Rtf:
            return {L"*.rtf|*.rtf", L"rtf", 0};
        case ExportKind::Text:
            return {L"*.txt|*.txt", L"txt", 0};
        case ExportKind::Csv:
            return {L"*.csv|*.csv", L"csv", 0};
        case ExportKind::NcduJson:
            return {L"ncdu JSON (*.json)|*.json", L"json", 0};
    }
    return {};
}

namespace {

void SaveRendered(HWND owner, ExportKind kind, const std::function<bool(ByteSink&)>& render) {
    const auto name = platform::Current().ChooseSaveFile(owner, SaveRequestFor(kind));
    if (!name) return;
    if (const auto failure = platform::WriteWholeOrNothing(FullName(*name), L"导出文件", render))
        throw platform::AppError(*failure);
}

}  // namespace

void SaveExport(HWND owner, ExportKind kind, ExportRows& rows) {
    // The lambda holds rows by reference, which is sound because SaveRendered calls it only before
    // returning.
    SaveRendered(owner, kind, [&](ByteSink& file) { return RenderExport(kind, rows, file); });
}

void SaveCsvExport(HWND owner, const CsvSource& source) {
    SaveRendered(owner, ExportKind::Csv, [&](ByteSink& file) { return RenderCsv(source, file); });
}

void SaveNcduExport(HWND owner, const std::function<bool(ByteSink&)>& render) {
    SaveRendered(owner, ExportKind::NcduJson, render);
}

}  // namespace commands
