// An NTFS image held in memory as the MFT reader's byte source (fuzzing, tests that patch
// bytes): reads beyond its end fail, as on a volume cut short.
#pragma once

#include <span>

#include "scan/ntfs/MftByteSource.h"

namespace scan {

class MftMemoryImage final : public MftByteSource {
  public:
    explicit MftMemoryImage(std::span<const uint8_t> bytes) : bytes_(bytes) {}
    bool ReadAt(uint64_t offset, std::span<uint8_t> bytes) override;

  private:
    std::span<const uint8_t> bytes_;
};

}  // namespace scan
