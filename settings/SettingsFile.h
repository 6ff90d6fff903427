// "Spandle.ini": read through the system's profile functions; written one key at a time, the
// whole file anew each time.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace settings {

class SettingsFile {
  public:
    explicit SettingsFile(std::wstring path) : path_(std::move(path)) {}
    const std::wstring& Path() const { return path_; }

    int32_t ReadInteger(const wchar_t* section, const wchar_t* key, int32_t fallback) const;
    bool ReadBool(const wchar_t* section, const wchar_t* key, bool fallback) const;
    // Throws platform::AppError saying why when the file cannot be read or written whole; the
    // file then stays as it was.
    void WriteInteger(const wchar_t* section, const wchar_t* key, int32_t value) const;
    void WriteBool(const wchar_t* section, const wchar_t* key, bool value) const;
    // The exclusion list (settings/ExclusionSettings.h); empty when the file cannot be read.
    std::vector<std::u16string> ReadExclusions() const;
    // Replaces the list in the file; throws as WriteInteger does.
    void WriteExclusions(const std::vector<std::u16string>& items) const;

  private:
    // The file's new text made from its old one, written whole or not at all.
    void Edit(const std::function<std::string(std::string_view)>& edited) const;

    std::wstring path_;
};

// The settings file beside the running executable.
std::wstring DefaultSettingsPath();

}  // namespace settings
