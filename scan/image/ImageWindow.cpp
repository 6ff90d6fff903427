/*
 * Keeps a partition's reads inside its window. It also gives the image readers two helpers that
 * turn short reads and unknown sizes into Unreadable faults.
 */
#include "scan/image/ImageWindow.h"

namespace scan {

bool ImageWindow::ReadAt(uint64_t offset, std::span<uint8_t> bytes) {
    // The test uses two comparisons so that offset plus size cannot overflow. For example, with
    // length 100 and offset 90, at most 10 bytes may be read.
    if (offset > length_ || bytes.size() > length_ - offset) return false;
    return below_.ReadAt(offset_ + offset, bytes);
}

std::vector<uint8_t> ReadStructure(MftByteSource& source, uint64_t offset, size_t size) {
    std::vector<uint8_t> bytes(size);
    if (!source.ReadAt(offset, bytes))
        throw ImageFault(ImageError::Unreadable, "could not read " + std::to_string(size) +
                                                     " bytes at " + std::to_string(offset));
    return bytes;
}

uint64_t KnownSize(const MftByteSource& source) {
    const std::optional<uint64_t> size = source.Size();
    if (!size) throw ImageFault(ImageError::Unreadable, "the image's size is unknown");
    return *size;
}

}  // namespace scan
