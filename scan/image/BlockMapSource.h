// The disk inside a dynamic VHD or a VHDX: the virtual disk cut into blocks of one size, each
// either stored somewhere in the file or never written (read as zeros). The container's
// reader checks every stored block against the file's end before it makes the map.
#pragma once

#include <cstdint>
#include <vector>

#include "scan/ntfs/MftByteSource.h"

namespace scan {

constexpr uint64_t kBlockNotStored = UINT64_MAX;
// The most blocks a map holds (32 MiB of offsets): beyond what either format's largest disk
// needs at its usual block sizes (VHD: 2 TiB in 2 MiB blocks; VHDX: 64 TiB in 32 MiB ones).
constexpr uint64_t kMostBlocks = uint64_t{1} << 22;

class BlockMapSource final : public MftByteSource {
  public:
    // blockOffsets: each block's offset in file, or kBlockNotStored; they cover diskSize.
    BlockMapSource(MftByteSource& file, uint64_t diskSize, uint64_t blockSize,
                   std::vector<uint64_t> blockOffsets)
        : file_(file),
          diskSize_(diskSize),
          blockSize_(blockSize),
          blockOffsets_(std::move(blockOffsets)) {}
    bool ReadAt(uint64_t offset, std::span<uint8_t> bytes) override;
    std::optional<uint64_t> Size() const override { return diskSize_; }

  private:
    MftByteSource& file_;
    uint64_t diskSize_;
    uint64_t blockSize_;
    std::vector<uint64_t> blockOffsets_;
};

}  // namespace scan
