// An NTFS image file as the MFT reader's byte source (disk images, and tests on the host).
#pragma once

#include <filesystem>
#include <fstream>

#include "scan/ntfs/MftByteSource.h"

namespace scan {

class MftImageFile final : public MftByteSource {
  public:
    explicit MftImageFile(const std::filesystem::path& path);
    bool IsOpen() const { return file_.is_open(); }
    bool ReadAt(uint64_t offset, std::span<uint8_t> bytes) override;
    std::optional<uint64_t> Size() const override { return size_; }

  private:
    std::ifstream file_;
    std::optional<uint64_t> size_;
};

}  // namespace scan
