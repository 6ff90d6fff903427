// The summary of an opened disk image: a block per volume it holds (the bare volume, or each
// partition) from what the image itself tells, never from the machine it lies on: the room the
// volume takes, its file system, for NTFS the capacity and cluster size of its boot sector, and
// the bytes on disk the tree found on it, and its used and free space from the volume's
// allocation bitmap ($Bitmap).
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "scan/model/NumberText.h"
#include "scan/model/TreeModel.h"
#include "scan/ntfs/MftBootSector.h"
#include "scan/ntfs/MftByteSource.h"
#include "views/DriveSummaries.h"

namespace views {

struct ImageVolume {
    std::wstring title;  // the image file's name for a bare volume, else the partition's row
    bool ntfs = false;
    uint64_t length = 0;                        // the bytes it takes in the image
    std::optional<scan::MftGeometry> geometry;  // its NTFS boot sector's
    bool bare = false;  // the image is this one volume, no partition table: the root's tree
    std::optional<uint64_t> clustersInUse;  // its bitmap's count; empty when it cannot be read
};

// The volumes of the image in file (whose path is rootName), as ReadImageTree finds them:
// only the layers' headers, the partition table, the boot sectors and each NTFS volume's
// allocation bitmap (an eighth of a byte per cluster, read in pieces) are read. A damaged
// image raises its ImageFault.
std::vector<ImageVolume> ImageVolumes(scan::MftByteSource& file, std::wstring_view rootName,
                                      const scan::NumberSeparators& separators);

// A block per volume; the bytes found on it are those on disk of the model's row for it (the
// root for a bare volume, else the root's row of the partition, in the same order).
std::vector<DriveSummary> SummariseImage(const std::vector<ImageVolume>& volumes,
                                         const scan::TreeModel& model,
                                         const scan::NumberSeparators& separators);

// The summary of a saved analysis of an image: the scan file keeps the tree, not the volumes,
// so one block titled by the image's path gives what the tree found and says how to see more.
DriveSummary SavedImageSummary(const scan::TreeModel& model, const std::wstring& imagePath,
                               const scan::NumberSeparators& separators);

}  // namespace views
