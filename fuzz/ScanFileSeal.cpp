/*
 * Rewrites a scan file's CRC-32C fields in place: the header's over its first 12 bytes, then each
 * block's over its head and payload, walking from block to block by the length in each head.
 */
#include "fuzz/ScanFileSeal.h"

#include "scan/keep/ScanFileLayout.h"
#include "scan/model/Crc32.h"

namespace fuzz {
namespace {

using namespace scan::scanfile;

void Store32(uint8_t* at, uint32_t value) {
    for (int i = 0; i < 4; ++i) at[i] = static_cast<uint8_t>(value >> (8 * i));
}

}  // namespace

void SealScanFile(std::span<uint8_t> file) {
    if (file.size() < kHeaderBytes) return;
    Store32(file.data() + 12, scan::Crc32c(0, file.data(), 12));
    for (size_t at = kHeaderBytes; file.size() - at >= kBlockHeadBytes;) {
        const size_t length = Get32(reinterpret_cast<const char*>(file.data() + at + 4));
        const size_t whole = kBlockHeadBytes + length + kBlockTailBytes;
        // Stops at a length over kMaxPayload or one that runs past the file, leaving that block
        // and all after it as they are.
        if (length > kMaxPayload || whole > file.size() - at) return;
        const size_t tail = at + kBlockHeadBytes + length;
        Store32(file.data() + tail, scan::Crc32c(0, file.data() + at, tail - at));
        at += whole;
    }
}

}  // namespace fuzz
