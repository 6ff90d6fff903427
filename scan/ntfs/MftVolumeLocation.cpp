#include "scan/ntfs/MftVolumeLocation.h"

#include <windows.h>

#include <string_view>
#include <vector>

#include "scan/model/Utf16.h"

namespace scan {
namespace {

bool IsLocalNtfs(const std::wstring& mountPath) {
    const UINT type = ::GetDriveTypeW(mountPath.c_str());
    if (type != DRIVE_FIXED && type != DRIVE_REMOVABLE) return false;
    wchar_t fileSystem[MAX_PATH + 1] = {};
    if (!::GetVolumeInformationW(mountPath.c_str(), nullptr, 0, nullptr, nullptr, nullptr,
                                 fileSystem, MAX_PATH + 1)) {
        return false;
    }
    return std::wstring(fileSystem) == L"NTFS";
}

// A drive letter that names a device, not a folder of another drive (subst): opening a
// substituted letter would give the other volume, whose root is not this drive's root.
bool IsDeviceLetter(const std::wstring& drive) {
    wchar_t target[MAX_PATH + 1] = {};
    if (!::QueryDosDeviceW(drive.c_str(), target, MAX_PATH + 1)) return false;
    return std::wstring_view(target).starts_with(L"\\Device\\");
}

// The volume's GUID name serves volumes mounted in folders too; a drive letter's device
// where there is none.
std::wstring DeviceOf(const std::wstring& mountPath) {
    wchar_t name[MAX_PATH + 1] = {};
    if (::GetVolumeNameForVolumeMountPointW(mountPath.c_str(), name, MAX_PATH + 1)) {
        std::wstring device = name;
        if (!device.empty() && device.back() == L'\\') device.pop_back();
        return device;
    }
    const std::wstring drive = mountPath.substr(0, 2);
    if (mountPath.size() == 3 && drive[1] == L':' && IsDeviceLetter(drive)) {
        return L"\\\\.\\" + drive;
    }
    return {};
}

}  // namespace

std::optional<MftVolumeLocation> LocateNtfsVolume(const std::wstring& folder) {
    std::vector<wchar_t> mount(folder.size() + MAX_PATH + 1);
    if (!::GetVolumePathNameW(folder.c_str(), mount.data(), static_cast<DWORD>(mount.size()))) {
        return std::nullopt;
    }
    const std::wstring mountPath = mount.data();
    // The mount path ends in '\'; the folder then lies below it, whatever its letters' case.
    if (mountPath.empty() || folder.size() + 1 < mountPath.size()) return std::nullopt;
    if (!IsLocalNtfs(mountPath)) return std::nullopt;
    std::wstring device = DeviceOf(mountPath);
    if (device.empty()) return std::nullopt;
    std::wstring inside = folder.size() >= mountPath.size() ? folder.substr(mountPath.size()) : L"";
    while (!inside.empty() && inside.back() == L'\\') inside.pop_back();
    return MftVolumeLocation{std::move(device), ToUtf16(inside)};
}

}  // namespace scan
