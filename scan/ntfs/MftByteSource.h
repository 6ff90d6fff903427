// Where the MFT reader gets its bytes: a volume opened for reading, or an image file of one.
// The reader reads the $MFT front to back in large chunks and makes a few small reads
// elsewhere (boot sector, non-resident attribute lists and reparse points).
#pragma once

#include <cstdint>
#include <optional>
#include <span>

namespace scan {

class MftByteSource {
  public:
    virtual ~MftByteSource() = default;
    // Fills bytes from the given offset; false when not every byte could be read. Any
    // offset and length: a source with alignment rules (a volume) keeps them itself.
    virtual bool ReadAt(uint64_t offset, std::span<uint8_t> bytes) = 0;
    // How many bytes there are, when the source can tell: nothing the reader is told of may
    // lie beyond them.
    virtual std::optional<uint64_t> Size() const { return std::nullopt; }
};

}  // namespace scan
