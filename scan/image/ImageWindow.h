// A part of a byte source seen as a source of its own: a partition of a disk. Reads outside
// the part fail, so a file system inside a partition can never read its neighbour's bytes.
#pragma once

#include <cstdint>
#include <vector>

#include "scan/image/ImageFault.h"
#include "scan/ntfs/MftByteSource.h"

namespace scan {

class ImageWindow final : public MftByteSource {
  public:
    // below must outlive the window; offset + length must lie within it (the caller checks).
    ImageWindow(MftByteSource& below, uint64_t offset, uint64_t length)
        : below_(below), offset_(offset), length_(length) {}
    bool ReadAt(uint64_t offset, std::span<uint8_t> bytes) override;
    std::optional<uint64_t> Size() const override { return length_; }

  private:
    MftByteSource& below_;
    uint64_t offset_;
    uint64_t length_;
};

// The size bytes at offset, as a structure of a container or table is read: whole, or an
// ImageFault (Unreadable).
std::vector<uint8_t> ReadStructure(MftByteSource& source, uint64_t offset, size_t size);

// The size of a source that must know it (a file); an ImageFault (Unreadable) otherwise.
uint64_t KnownSize(const MftByteSource& source);

}  // namespace scan
