#include "platform/SystemFolders.h"

#include <windows.h>

namespace platform {

std::wstring WindowsFolder() {
    std::wstring folder(MAX_PATH, L'\0');
    UINT length = ::GetSystemWindowsDirectoryW(folder.data(), static_cast<UINT>(folder.size()));
    if (length >= folder.size()) {
        folder.resize(length);
        length = ::GetSystemWindowsDirectoryW(folder.data(), static_cast<UINT>(folder.size()));
    }
    folder.resize(length < folder.size() ? length : 0);
    return folder;
}

}  // namespace platform
