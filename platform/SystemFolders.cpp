/*
 * Asks the system where Windows and the running executable live, sizing each buffer so that every
 * answer is whole or empty.
 */
#include "platform/SystemFolders.h"

#include <windows.h>

namespace platform {

std::wstring WindowsFolder() {
    std::wstring folder(MAX_PATH, L'\0');
    UINT length = ::GetSystemWindowsDirectoryW(folder.data(), static_cast<UINT>(folder.size()));
    // A return at least as large as the buffer is the size needed, counting the NUL. For example,
    // 300 against a 260-character buffer grows the buffer to 300 and asks again.
    if (length >= folder.size()) {
        folder.resize(length);
        length = ::GetSystemWindowsDirectoryW(folder.data(), static_cast<UINT>(folder.size()));
    }
    // A success gives the length without the NUL. Zero on failure, or a second answer that still
    // does not fit, leaves the string empty.
    folder.resize(length < folder.size() ? length : 0);
    return folder;
}

std::wstring ExecutablePath() {
    std::wstring path(32768, L'\0');
    // GetModuleFileNameW returns the number of characters written, and zero on failure, so the
    // resize trims the string to the path or to nothing.
    path.resize(::GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size())));
    return path;
}

std::wstring ExecutableFolder() {
    const std::wstring path = ExecutablePath();
    // With no backslash, npos + 1 wraps to 0 and the result is empty; otherwise the backslash is
    // kept.
    return path.substr(0, path.find_last_of(L'\\') + 1);
}

}  // namespace platform
