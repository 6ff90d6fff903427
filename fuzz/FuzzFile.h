// The fuzzer's bytes as a file: MftMemoryImage with the size a file tells, as an image file on
// disk is read.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>

#include "testkit/MftMemoryImage.h"

namespace fuzz {

class FuzzFile final : public scan::MftByteSource {
  public:
    FuzzFile(const uint8_t* data, size_t size) : bytes_({data, size}), image_(bytes_) {}
    bool ReadAt(uint64_t offset, std::span<uint8_t> bytes) override {
        return image_.ReadAt(offset, bytes);
    }
    std::optional<uint64_t> Size() const override { return bytes_.size(); }

  private:
    std::span<const uint8_t> bytes_;
    scan::MftMemoryImage image_;
};

}  // namespace fuzz
