// Byte streams over memory for the harnesses of the scan readers.
#pragma once

#include <algorithm>
#include <cstring>
#include <string>
#include <string_view>

#include "scan/keep/ByteStream.h"

namespace fuzz {

class MemorySource final : public scan::ByteSource {
  public:
    explicit MemorySource(std::string_view bytes) : bytes_(bytes) {}
    // Hands out up to size bytes from the front and drops them, so reads return 0 once all are
    // taken; the viewed memory must outlive the source.
    size_t Read(char* data, size_t size) override {
        const size_t n = std::min(size, bytes_.size());
        std::memcpy(data, bytes_.data(), n);
        bytes_.remove_prefix(n);
        return n;
    }
    bool Failed() const override { return false; }

  private:
    std::string_view bytes_;
};

class MemorySink final : public scan::ByteSink {
  public:
    // Appends every write to bytes_ and never reports failure.
    bool Write(std::string_view bytes) override {
        bytes_.append(bytes);
        return true;
    }
    std::string bytes_;
};

}  // namespace fuzz
