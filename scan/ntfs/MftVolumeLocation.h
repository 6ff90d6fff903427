// Where a folder's NTFS volume can be read directly: the device to open and the folder's path
// inside the volume. Only local fixed or removable volumes formatted NTFS qualify; the device
// is opened only when the MFT is to be read.
#pragma once

#include <optional>
#include <string>

namespace scan {

struct MftVolumeLocation {
    std::wstring device;            // \\?\Volume{...} or \\.\C:, without a trailing separator
    std::u16string folderInVolume;  // names from the volume's root, '\' between; empty: root
};

// The location for an absolute folder path; none when the folder is not on a local NTFS
// volume (a share, another file system, a path Windows cannot place).
std::optional<MftVolumeLocation> LocateNtfsVolume(const std::wstring& folder);

}  // namespace scan
