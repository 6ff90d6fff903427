#include "platform/FileNames.h"

#include <windows.h>

namespace platform {

// Opened for its attributes only, sharing everything: the file stays in use by others.
std::optional<uint32_t> NameCountNow(const std::wstring& path) {
    const HANDLE file = ::CreateFileW(
        path.c_str(), FILE_READ_ATTRIBUTES, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
        nullptr, OPEN_EXISTING, FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
    if (file == INVALID_HANDLE_VALUE) return std::nullopt;
    BY_HANDLE_FILE_INFORMATION info{};
    const bool known = ::GetFileInformationByHandle(file, &info) && info.nNumberOfLinks > 0;
    ::CloseHandle(file);
    if (!known) return std::nullopt;
    return info.nNumberOfLinks;
}

}  // namespace platform
