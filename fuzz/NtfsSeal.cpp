/*
 * Finds the $MFT through the image's boot sector and rewrites the last two bytes of each 512-byte
 * stride of its whole records with that record's update-sequence number. SealMftRecords takes the
 * region FindMftRegion returns and hands each record to SealRecord.
 */
#include "fuzz/NtfsSeal.h"

#include "scan/ntfs/MftBootSector.h"
#include "scan/ntfs/MftBytes.h"

namespace fuzz {
namespace {

constexpr size_t kStride = 512;

size_t Load16(std::span<const uint8_t> bytes, size_t at) {
    // Little-endian: bytes 0x34, 0x12 give 0x1234.
    return size_t{bytes[at]} | size_t{bytes[at + 1]} << 8;
}

// The inverse of the reader's fix-up: the update-sequence number at each stride's end.
void SealRecord(std::span<uint8_t> record) {
    const size_t usaAt = Load16(record, 4);
    const size_t usaCount = Load16(record, 6);
    // The array must hold the number plus one entry per stride (a 1024-byte record needs 3), start
    // even and at or past 0x2A, and end before the first stride's last two bytes; otherwise the
    // record is left untouched.
    if (usaCount != record.size() / kStride + 1 || usaAt % 2 != 0 || usaAt < 0x2A ||
        usaAt + 2 * usaCount > kStride - 2) {
        return;
    }
    for (size_t end = kStride - 2; end < record.size(); end += kStride) {
        record[end] = record[usaAt];
        record[end + 1] = record[usaAt + 1];
    }
}

}  // namespace

std::optional<MftRegion> FindMftRegion(std::span<const uint8_t> image) {
    if (image.size() < scan::kBootSectorBytes) return std::nullopt;
    try {
        const scan::MftGeometry g = scan::ParseBootSector(image.first(scan::kBootSectorBytes));
        // The start cluster must fit wholly inside the image, so the region's start is in bounds
        // for SealMftRecords.
        if (g.mftCluster >= image.size() / g.clusterSize) return std::nullopt;
        return MftRegion{static_cast<size_t>(g.mftCluster * g.clusterSize), g.recordSize};
    } catch (const scan::MftFault&) {
        return std::nullopt;
    }
}

void SealMftRecords(std::span<uint8_t> image, const MftRegion& region) {
    for (size_t at = region.start; image.size() - at >= region.recordSize;
         at += region.recordSize) {
        SealRecord(image.subspan(at, region.recordSize));
    }
}

}  // namespace fuzz
