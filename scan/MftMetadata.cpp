#include "scan/MftMetadata.h"

#include <vector>

namespace scan {
namespace {

constexpr uint32_t kBadClustersRecord = 8;
constexpr uint32_t kExtendRecord = 11;
// $Extend holds folders a few levels deep ($RmMetadata\$Txf ...); each pass marks one level.
constexpr int kExtendDepth = 8;

// Records in $Extend at any depth.
std::vector<bool> InExtend(const MftVolume& volume) {
    std::vector<bool> inside(volume.files.size(), false);
    if (kExtendRecord < inside.size()) inside[kExtendRecord] = true;
    for (int pass = 0; pass < kExtendDepth; ++pass) {
        bool marked = false;
        for (const MftName& name : volume.names) {
            if (name.parent >= inside.size() || !inside[name.parent] || inside[name.record])
                continue;
            if (!volume.IsBaseInUse(name.record)) continue;
            inside[name.record] = true;
            marked = true;
        }
        if (!marked) break;
    }
    return inside;
}

}  // namespace

uint64_t MftMetadataOnDisk(const MftVolume& volume) {
    const std::vector<bool> inExtend = InExtend(volume);
    uint64_t bytes = 0;
    for (uint32_t r = 0; r < volume.files.size(); ++r) {
        // $BadClus's stream is as long as the volume but holds only the clusters found bad.
        if (!volume.IsBaseInUse(r) || r == kBadClustersRecord) continue;
        const MftFile& file = volume.files[r];
        if (r < kMftFirstUserRecord || inExtend[r] || (file.flags & kMftDirectory) != 0) {
            bytes += file.sizeOnDisk;
        }
    }
    return bytes;
}

}  // namespace scan
