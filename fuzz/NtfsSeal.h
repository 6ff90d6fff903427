// Re-seals an NTFS image's file records after a mutation: every 512-byte stride of a record
// ends in the record's update-sequence number again, so the reader's torn-write check passes
// and the mutated header and attributes are what it goes on to parse. The bytes a stride
// really holds there live in the update-sequence array, which mutations reach as usual.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>

namespace fuzz {

struct MftRegion {
    size_t start = 0;  // byte offset of record 0
    uint32_t recordSize = 0;
};

// Where the boot sector says the $MFT starts; none when the boot sector is not sound or the
// $MFT lies beyond the image. The seeds' $MFT is one run, so its records follow one another.
std::optional<MftRegion> FindMftRegion(std::span<const uint8_t> image);

// Seals every whole record from the region's start to the image's end whose update sequence
// is well formed; the others are left as they are (torn).
void SealMftRecords(std::span<uint8_t> image, const MftRegion& region);

}  // namespace fuzz
