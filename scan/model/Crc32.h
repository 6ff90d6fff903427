// The two CRC-32s of the formats the program reads: CRC-32C (Castagnoli), the checksum of the
// scan file's blocks and of VHDX's headers, and the CRC-32 of zip and Ethernet, which GPT
// partition tables carry. Each finds every error of up to 32 bits in a row and every odd
// number of flipped bits, and their table form runs far faster than the disk.
#pragma once

#include <cstddef>
#include <cstdint>

namespace scan {

// Continue a running checksum: start with 0, pass the previous result for the next piece.
uint32_t Crc32c(uint32_t crc, const void* data, size_t size);
uint32_t Crc32(uint32_t crc, const void* data, size_t size);

}  // namespace scan
