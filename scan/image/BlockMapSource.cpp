#include "scan/image/BlockMapSource.h"

#include <algorithm>

namespace scan {

// A read that crosses blocks is split at their edges; the reader's chunks are a few
// megabytes, so a read touches one to a few blocks.
bool BlockMapSource::ReadAt(uint64_t offset, std::span<uint8_t> bytes) {
    if (offset > diskSize_ || bytes.size() > diskSize_ - offset) return false;
    while (!bytes.empty()) {
        const uint64_t block = offset / blockSize_;
        if (block >= blockOffsets_.size()) return false;
        const uint64_t within = offset % blockSize_;
        const size_t part =
            static_cast<size_t>(std::min<uint64_t>(bytes.size(), blockSize_ - within));
        const std::span<uint8_t> piece = bytes.first(part);
        const uint64_t stored = blockOffsets_[block];
        if (stored == kBlockNotStored) {
            std::fill(piece.begin(), piece.end(), uint8_t{0});
        } else if (!file_.ReadAt(stored + within, piece)) {
            return false;
        }
        offset += part;
        bytes = bytes.subspan(part);
    }
    return true;
}

}  // namespace scan
