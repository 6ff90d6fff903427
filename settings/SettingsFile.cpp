/*
 * Reads Spandle.ini's keys through GetPrivateProfileStringW and writes them by rebuilding the
 * whole text. Every write goes through Edit: ReadSettingsBytes loads the current bytes, a callback
 * makes the new text (WithIniValue for one key, SettingsWithExclusions for the list), and
 * WriteWholeOrNothing replaces the file, so a failure leaves the old file in place. Both read and
 * write failures throw platform::AppError carrying the text built for kKind and the path.
 */
#include "settings/SettingsFile.h"

#include <windows.h>

#include "platform/AppError.h"
#include "platform/ReplaceFile.h"
#include "platform/SystemFolders.h"
#include "platform/Win32Owners.h"
#include "settings/ExclusionSettings.h"
#include "settings/IniEdit.h"
#include "settings/IniNumber.h"

namespace settings {
namespace {

// The kind name passed to the error texts and to WriteWholeOrNothing.
constexpr wchar_t kKind[] = L"设置文件";
// Far above what the program writes: a larger file is not its settings, and is left alone.
constexpr LONGLONG kMaxSettingsBytes = 1 << 20;

// The file's bytes, empty when it does not exist yet; else the system's error.
DWORD ReadSettingsBytes(const std::wstring& path, std::string& bytes) {
    const platform::KernelHandle file(::CreateFileW(path.c_str(), GENERIC_READ,
                                                    FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                                    OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!file) {
        const DWORD error = ::GetLastError();
        // A missing file is not an error: the caller's empty bytes stand for it, so a write
        // creates the file from nothing.
        return error == ERROR_FILE_NOT_FOUND ? ERROR_SUCCESS : error;
    }
    LARGE_INTEGER size{};
    if (!::GetFileSizeEx(file.Get(), &size)) return ::GetLastError();
    // A file above kMaxSettingsBytes (1,048,576 bytes) gives ERROR_FILE_TOO_LARGE, so Edit throws
    // and never overwrites it.
    if (size.QuadPart > kMaxSettingsBytes) return ERROR_FILE_TOO_LARGE;
    bytes.resize(static_cast<size_t>(size.QuadPart));
    DWORD read = 0;
    if (!::ReadFile(file.Get(), bytes.data(), static_cast<DWORD>(bytes.size()), &read, nullptr))
        return ::GetLastError();
    // A read shorter than the size, as when the file shrank in between, keeps only the bytes
    // actually read.
    bytes.resize(read);
    return ERROR_SUCCESS;
}

std::string Ascii(const wchar_t* name) {
    std::string ascii;
    // Narrows each unit by a plain cast, so only ASCII names come through unchanged.
    for (; *name; ++name) ascii += static_cast<char>(*name);
    return ascii;
}

}  // namespace

int32_t SettingsFile::ReadInteger(const wchar_t* section, const wchar_t* key,
                                  int32_t fallback) const {
    wchar_t text[64] = {};
    ::GetPrivateProfileStringW(section, key, L"", text, 64, path_.c_str());
    // A missing key reads as empty text; whenever ParseIniInteger yields no value, fallback is
    // returned.
    return ParseIniInteger(text).value_or(fallback);
}

bool SettingsFile::ReadBool(const wchar_t* section, const wchar_t* key, bool fallback) const {
    // Any nonzero integer reads as true; fallback goes in as 1 or 0, so a key with no number gives
    // it back unchanged.
    return ReadInteger(section, key, fallback ? 1 : 0) != 0;
}

void SettingsFile::WriteInteger(const wchar_t* section, const wchar_t* key, int32_t value) const {
    Edit([&](std::string_view bytes) {
        return WithIniValue(bytes, Ascii(section), Ascii(key), std::to_string(value));
    });
}

std::vector<std::u16string> SettingsFile::ReadExclusions() const {
    std::string bytes;
    // Any read error, including a file over the size cap, gives the empty list instead of
    // throwing.
    if (ReadSettingsBytes(path_, bytes) != ERROR_SUCCESS) return {};
    return ExclusionsInSettings(bytes);
}

void SettingsFile::WriteExclusions(const std::vector<std::u16string>& items) const {
    Edit([&](std::string_view bytes) { return SettingsWithExclusions(bytes, items); });
}

// The profile functions rewrite the file in place: a disk that fills up part way would cut it
// short. The whole new text replaces the file instead, or nothing does.
void SettingsFile::Edit(const std::function<std::string(std::string_view)>& edited) const {
    std::string bytes;
    // Read errors throw before the callback runs, so nothing is written.
    if (const DWORD error = ReadSettingsBytes(path_, bytes))
        throw platform::AppError(platform::WriteFailureText(kKind, path_, error));
    const std::string text = edited(bytes);
    const auto failure = platform::WriteWholeOrNothing(
        path_, kKind, [&](scan::ByteSink& sink) { return sink.Write(text); });
    if (failure) throw platform::AppError(*failure);
}

void SettingsFile::WriteBool(const wchar_t* section, const wchar_t* key, bool value) const {
    WriteInteger(section, key, value ? 1 : 0);
}

std::wstring DefaultSettingsPath() {
    return platform::ExecutableFolder() + L"Spandle.ini";
}

}  // namespace settings
