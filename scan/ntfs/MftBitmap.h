// The clusters in use on an NTFS volume, counted in its allocation bitmap ($Bitmap, record 6:
// a bit per cluster, set when the cluster is allocated), as Windows counts them for a
// volume's free space. Read in pieces of 1 MiB, so a large volume costs no more memory.
#pragma once

#include <cstdint>
#include <optional>

#include "scan/ntfs/MftByteSource.h"
#include "scan/ntfs/MftLayout.h"

namespace scan {

// Empty for a source that does not know its size, and when the bitmap cannot be read soundly:
// record 6 unreadable or not the bitmap's, its data shorter than the volume's clusters, in pieces
// beyond record 6, or outside the volume.
std::optional<uint64_t> ClustersInUse(MftByteSource& volume, const MftLayout& layout);

}  // namespace scan
