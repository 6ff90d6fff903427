// The questions the volume summary asks the system, behind a seam so tests can stand in a
// volume of their own.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace platform {

struct ClusterGeometry {
    uint32_t sectorsPerCluster = 0, bytesPerSector = 0;
};

struct VolumeSpace {
    uint64_t freeToCaller = 0, totalToCaller = 0;
};

// What GetVolumeInformationW tells of a volume.
struct VolumeName {
    std::wstring label, fileSystem;
};

// Each question may take as long as the drive or the network does: ask off the window's thread.
class VolumeQueries {
  public:
    virtual ~VolumeQueries() = default;
    // The root of the volume that holds the path (GetVolumePathNameW); empty on failure.
    virtual std::wstring VolumeRoot(const std::wstring& path) = 0;
    // GetDriveTypeW's code for the root.
    virtual unsigned DriveType(const std::wstring& root) = 0;
    // From GetDiskFreeSpaceW; none when it fails.
    virtual std::optional<ClusterGeometry> Clusters(const std::wstring& root) = 0;
    // From GetDiskFreeSpaceExW; none when it fails.
    virtual std::optional<VolumeSpace> Space(const std::wstring& root) = 0;
    // The drive letters in use, bit 0 for A (GetLogicalDrives). A stand-in that does not
    // list drives has none.
    virtual uint32_t LogicalDrives() { return 0; }
    // The volume's label and file system; none when it does not answer.
    virtual std::optional<VolumeName> Name(const std::wstring&) { return std::nullopt; }
    // The numbers of the physical disks the volume lies on; empty when unknown.
    virtual std::vector<uint32_t> DiskNumbers(const std::wstring&) { return {}; }
};

// The queries in force: the system's unless a test has put its own in place. Shared, so a
// question still under way keeps what it asks alive after a test has moved on.
std::shared_ptr<VolumeQueries> Volumes();
void ReplaceVolumes(std::shared_ptr<VolumeQueries> queries);  // nullptr restores the system's

// For the whole process: a drive without a medium fails its query instead of raising the
// system's "no disk" box, and a file that cannot be opened raises no box either.
void RaiseNoDriveErrorBoxes();

}  // namespace platform
