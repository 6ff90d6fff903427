/*
 * Answers the volume questions with the matching Win32 calls and turns each failure into an empty
 * string, an empty list or no value. Volumes hands out shared ownership of either a single static
 * system instance or the object ReplaceVolumes installed, so a query that already holds its
 * pointer keeps that object alive after a swap. DiskNumbers opens the volume device by its drive
 * letter and reads the disk extents through DeviceIoControl. RaiseNoDriveErrorBoxes adjusts the
 * error mode of the process.
 */
#include <windows.h>

#include <winioctl.h>

#include <algorithm>
#include <vector>

#include "platform/VolumeQueries.h"
#include "platform/Win32Owners.h"

namespace platform {
namespace {

class SystemVolumeQueries final : public VolumeQueries {
  public:
    std::wstring VolumeRoot(const std::wstring& path) override {
        // Room for the longest full path, which a relative path's root may be part of.
        std::vector<wchar_t> root(32768, L'\0');
        if (!::GetVolumePathNameW(path.c_str(), root.data(), static_cast<DWORD>(root.size())))
            return {};
        // The string is copied from the buffer up to its first NUL.
        return root.data();
    }

    unsigned DriveType(const std::wstring& root) override { return ::GetDriveTypeW(root.c_str()); }

    std::optional<ClusterGeometry> Clusters(const std::wstring& root) override {
        DWORD sectors = 0, bytes = 0, freeClusters = 0, clusters = 0;
        // The free and total cluster counts are fetched and then dropped; only the geometry is
        // kept.
        if (!::GetDiskFreeSpaceW(root.c_str(), &sectors, &bytes, &freeClusters, &clusters))
            return std::nullopt;
        return ClusterGeometry{sectors, bytes};
    }

    std::optional<VolumeSpace> Space(const std::wstring& root) override {
        ULARGE_INTEGER free{}, total{};
        // Both figures are what this caller may use, which quotas can make smaller than the whole
        // volume.
        if (!::GetDiskFreeSpaceExW(root.c_str(), &free, &total, nullptr)) return std::nullopt;
        return VolumeSpace{free.QuadPart, total.QuadPart};
    }

    uint32_t LogicalDrives() override { return ::GetLogicalDrives(); }

    std::optional<VolumeName> Name(const std::wstring& root) override {
        // Each buffer holds MAX_PATH + 1 characters, the largest size the call accepts for these
        // values.
        wchar_t label[MAX_PATH + 1] = {}, fileSystem[MAX_PATH + 1] = {};
        if (!::GetVolumeInformationW(root.c_str(), label, MAX_PATH + 1, nullptr, nullptr, nullptr,
                                     fileSystem, MAX_PATH + 1))
            return std::nullopt;
        return VolumeName{label, fileSystem};
    }

    std::vector<uint32_t> DiskNumbers(const std::wstring& root) override;
};

// A volume opened with no access right answers the extents question without elevation.
std::vector<uint32_t> SystemVolumeQueries::DiskNumbers(const std::wstring& root) {
    // Only a drive-letter root such as "C:\" can be opened this way; a mounted folder or a UNC
    // root gives an empty list.
    if (root.size() < 2 || root[1] != L':') return {};
    // "C:\" becomes \\.\C:, which is the volume device rather than its root folder.
    const std::wstring device = L"\\\\.\\" + root.substr(0, 2);
    const KernelHandle volume(::CreateFileW(device.c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                            nullptr, OPEN_EXISTING, 0, nullptr));
    if (!volume) return {};
    // A volume spans few disks; the answer's room is bounded, never sized by what it says.
    constexpr DWORD kMostExtents = 32;
    // The header already holds one extent, so the header plus 32 more gives room for 33 extents.
    std::vector<BYTE> answer(sizeof(VOLUME_DISK_EXTENTS) + kMostExtents * sizeof(DISK_EXTENT));
    DWORD returned = 0;
    // If the answer does not fit in the buffer, the call fails and the list comes back empty.
    if (!::DeviceIoControl(volume.Get(), IOCTL_VOLUME_GET_VOLUME_DISK_EXTENTS, nullptr, 0,
                           answer.data(), static_cast<DWORD>(answer.size()), &returned, nullptr))
        return {};
    const auto* extents = reinterpret_cast<const VOLUME_DISK_EXTENTS*>(answer.data());
    // The count is clamped to the 33 slots the buffer holds, so a larger reported number never
    // reads past its end.
    const DWORD count = std::min<DWORD>(extents->NumberOfDiskExtents, kMostExtents + 1);
    std::vector<uint32_t> disks;
    // One number is added per extent, so a volume with two extents on the same disk lists that
    // disk twice.
    for (DWORD i = 0; i < count; ++i) disks.push_back(extents->Extents[i].DiskNumber);
    return disks;
}

// Set and read with no lock.
std::shared_ptr<VolumeQueries> replacement;

}  // namespace

std::shared_ptr<VolumeQueries> Volumes() {
    static const auto system = std::make_shared<SystemVolumeQueries>();
    // A copy of the shared pointer is returned, which adds the caller as an owner.
    return replacement ? replacement : system;
}

void ReplaceVolumes(std::shared_ptr<VolumeQueries> queries) {
    replacement = std::move(queries);
}

// The current mode is read first and the two flags are added to it, so flags set elsewhere stay in
// place.
void RaiseNoDriveErrorBoxes() {
    ::SetErrorMode(::GetErrorMode() | SEM_FAILCRITICALERRORS | SEM_NOOPENFILEERRORBOX);
}

}  // namespace platform
