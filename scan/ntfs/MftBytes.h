// Little-endian fields of on-disk NTFS structures, read with bounds checks. Every offset and
// length that comes from the disk is used through this view, so a corrupt value ends the read
// with a fault instead of touching memory outside the structure.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <stdexcept>
#include <string>

#include "scan/ntfs/MftVolume.h"

namespace scan {

// Ends a read: the structure is not what NTFS writes.
class MftFault : public std::runtime_error {
  public:
    MftFault(MftError error, const std::string& detail)
        : std::runtime_error(detail), error_(error) {}
    MftError Error() const { return error_; }

  private:
    MftError error_;
};

class MftBytes {
  public:
    // A field outside the bytes raises a fault of the given kind.
    MftBytes(std::span<const uint8_t> bytes, MftError kind) : bytes_(bytes), kind_(kind) {}

    size_t Size() const { return bytes_.size(); }
    std::span<const uint8_t> Span() const { return bytes_; }
    MftError Kind() const { return kind_; }

    uint8_t U8(size_t at) const { return static_cast<uint8_t>(Unsigned(at, 1)); }
    uint16_t U16(size_t at) const { return static_cast<uint16_t>(Unsigned(at, 2)); }
    uint32_t U32(size_t at) const { return static_cast<uint32_t>(Unsigned(at, 4)); }
    uint64_t U64(size_t at) const { return Unsigned(at, 8); }
    // A value of 1 to 8 bytes.
    uint64_t Unsigned(size_t at, size_t width) const {
        Need(at, width);
        uint64_t value = 0;
        for (size_t i = width; i-- > 0;) value = value << 8 | bytes_[at + i];
        return value;
    }
    MftBytes Sub(size_t at, size_t length) const {
        Need(at, length);
        return MftBytes(bytes_.subspan(at, length), kind_);
    }
    [[noreturn]] void Fail(const std::string& what) const { throw MftFault(kind_, what); }

  private:
    void Need(size_t at, size_t length) const {
        if (at > bytes_.size() || length > bytes_.size() - at)
            Fail("a field lies outside its structure");
    }

    std::span<const uint8_t> bytes_;
    MftError kind_;
};

}  // namespace scan
