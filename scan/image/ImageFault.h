// What can be wrong with a disk image before any file system is read, and the bounds-checked
// view through which every field of a container or partition table is read: a value that lies
// outside its structure ends the opening with a fault, never a read outside a buffer.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>

namespace scan {

enum class ImageError {
    None,
    Unreadable,         // the file could not deliver the bytes asked for
    NotRecognised,      // neither an NTFS volume nor a disk with an MBR or GPT table
    BadVhd,             // a VHD footer or dynamic header that fails its checksum or its rules
    VhdBlockOutside,    // a VHD block table entry that points outside the file
    Differencing,       // a differencing disk: its data lies partly in a parent disk
    BadVhdx,            // a VHDX identifier, header, region table or metadata that is broken
    VhdxLogPending,     // a VHDX whose log must be replayed before its data can be trusted
    VhdxBlockOutside,   // a VHDX block table entry that points outside the file
    BadPartitionTable,  // an MBR or GPT table that breaks its own rules
    PartitionOutside,   // a partition that reaches beyond the end of the disk
};

class ImageFault : public std::runtime_error {
  public:
    ImageFault(ImageError error, const std::string& detail)
        : std::runtime_error(detail), error_(error) {}
    ImageError Error() const { return error_; }

  private:
    ImageError error_;
};

// Fields of one structure, little- or big-endian (VHD is big-endian, the rest little).
class ImageBytes {
  public:
    ImageBytes(std::span<const uint8_t> bytes, ImageError kind) : bytes_(bytes), kind_(kind) {}

    uint64_t Le(size_t at, size_t width) const {
        Need(at, width);
        uint64_t value = 0;
        for (size_t i = width; i-- > 0;) value = value << 8 | bytes_[at + i];
        return value;
    }
    uint64_t Be(size_t at, size_t width) const {
        Need(at, width);
        uint64_t value = 0;
        for (size_t i = 0; i < width; ++i) value = value << 8 | bytes_[at + i];
        return value;
    }
    bool Holds(size_t at, std::string_view text) const {
        Need(at, text.size());
        return std::equal(text.begin(), text.end(), bytes_.begin() + at);
    }
    std::span<const uint8_t> Sub(size_t at, size_t length) const {
        Need(at, length);
        return bytes_.subspan(at, length);
    }
    [[noreturn]] void Fail(const std::string& what) const { throw ImageFault(kind_, what); }

  private:
    void Need(size_t at, size_t length) const {
        if (at > bytes_.size() || length > bytes_.size() - at)
            Fail("a field lies outside its structure");
    }

    std::span<const uint8_t> bytes_;
    ImageError kind_;
};

}  // namespace scan
