// CRC-32C (Castagnoli), the checksum of the scan file's blocks: it finds every error of up to
// 32 bits in a row and every odd number of flipped bits, and its table form runs far faster
// than the disk.
#pragma once

#include <cstddef>
#include <cstdint>

namespace scan {

// Continues a running checksum: start with 0, pass the previous result for the next piece.
uint32_t Crc32c(uint32_t crc, const void* data, size_t size);

}  // namespace scan
