// Recomputes a scan file's checksums after a mutation, the header's and every whole block's,
// so the reader gets past them to the checks of the fields themselves.
#pragma once

#include <cstdint>
#include <span>

namespace fuzz {

// Blocks are followed from the header on by their lengths; the first that claims more than
// the file holds (or more than a block may) ends the walk, unsealed.
void SealScanFile(std::span<uint8_t> file);

}  // namespace fuzz
