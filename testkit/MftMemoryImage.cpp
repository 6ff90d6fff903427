/*
 * Serves reads from a span it does not own, so the bytes must outlive the image.
 */
#include "testkit/MftMemoryImage.h"

#include <algorithm>

namespace scan {

bool MftMemoryImage::ReadAt(uint64_t offset, std::span<uint8_t> bytes) {
    // Subtracting keeps offset plus length from overflowing.
    if (offset > bytes_.size() || bytes.size() > bytes_.size() - offset) return false;
    std::copy_n(bytes_.begin() + static_cast<ptrdiff_t>(offset), bytes.size(), bytes.begin());
    return true;
}

}  // namespace scan
