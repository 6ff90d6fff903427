// GPT: a header ("EFI PART", its CRC-32 over its own length) at sector 1 and a copy at the
// disk's last sector, each naming the array of partition entries and that array's CRC-32.
// An entry is a type GUID (zero: unused), a unique GUID and the first and last sector.
#include <algorithm>

#include "scan/image/ImageFault.h"
#include "scan/image/ImageWindow.h"
#include "scan/image/PartitionTable.h"
#include "scan/model/Crc32.h"

namespace scan {
namespace {

constexpr uint64_t kLeastHeaderBytes = 92;
constexpr uint64_t kLeastEntryBytes = 128;
constexpr uint64_t kMostEntryBytes = 4096;
constexpr uint64_t kMostTableBytes = 4 << 20;

struct Header {
    uint64_t firstUsable = 0, lastUsable = 0;
    uint64_t entriesSector = 0;
    uint64_t entryCount = 0, entryBytes = 0;
    uint32_t entriesCrc = 0;
};

// The header at sector, when it is one for that place and passes its checks.
std::optional<Header> HeaderAt(MftByteSource& disk, uint64_t sector, uint32_t sectorSize) {
    std::vector<uint8_t> raw = ReadStructure(disk, sector * sectorSize, sectorSize);
    const ImageBytes bytes(raw, ImageError::BadPartitionTable);
    const uint64_t size = bytes.Le(12, 4);
    if (!bytes.Holds(0, "EFI PART") || size < kLeastHeaderBytes || size > sectorSize ||
        bytes.Le(24, 8) != sector)
        return std::nullopt;
    const uint32_t crc = static_cast<uint32_t>(bytes.Le(16, 4));
    std::fill(raw.begin() + 16, raw.begin() + 20, uint8_t{0});
    if (Crc32(0, raw.data(), static_cast<size_t>(size)) != crc) return std::nullopt;
    return Header{bytes.Le(40, 8), bytes.Le(48, 8), bytes.Le(72, 8),
                  bytes.Le(80, 4), bytes.Le(84, 4), static_cast<uint32_t>(bytes.Le(88, 4))};
}

std::vector<Partition> PartitionsOf(MftByteSource& disk, const Header& header,
                                    uint32_t sectorSize) {
    const uint64_t diskSize = KnownSize(disk);
    const uint64_t tableBytes = header.entryCount * header.entryBytes;
    if (header.entryBytes < kLeastEntryBytes || header.entryBytes > kMostEntryBytes ||
        header.entryBytes % 8 != 0 || header.entryCount > kMostTableBytes / kLeastEntryBytes ||
        tableBytes > kMostTableBytes || header.entriesSector > diskSize / sectorSize ||
        tableBytes > diskSize - header.entriesSector * sectorSize)
        throw ImageFault(ImageError::BadPartitionTable, "the GPT's entry array is impossible");
    const std::vector<uint8_t> raw =
        ReadStructure(disk, header.entriesSector * sectorSize, static_cast<size_t>(tableBytes));
    if (Crc32(0, raw.data(), raw.size()) != header.entriesCrc)
        throw ImageFault(ImageError::BadPartitionTable, "the GPT's entries fail their checksum");
    const ImageBytes entries(raw, ImageError::BadPartitionTable);
    std::vector<Partition> partitions;
    for (uint64_t i = 0; i < header.entryCount; ++i) {
        const size_t at = static_cast<size_t>(i * header.entryBytes);
        const std::span<const uint8_t> type = entries.Sub(at, 16);
        if (std::all_of(type.begin(), type.end(), [](uint8_t b) { return b == 0; })) continue;
        const uint64_t first = entries.Le(at + 32, 8), last = entries.Le(at + 40, 8);
        if (first > last || first < header.firstUsable || last > header.lastUsable)
            entries.Fail("GPT entry " + std::to_string(i + 1) + " lies outside the usable sectors");
        if (last >= diskSize / sectorSize)
            throw ImageFault(ImageError::PartitionOutside,
                             "partition " + std::to_string(i + 1) + " ends beyond the disk");
        partitions.push_back(
            {static_cast<uint32_t>(i + 1), first * sectorSize, (last - first + 1) * sectorSize});
    }
    CheckPartitions(partitions, diskSize);
    return partitions;
}

}  // namespace

std::vector<Partition> ReadGptPartitions(MftByteSource& disk, uint32_t sectorSize) {
    const uint64_t sectors = KnownSize(disk) / sectorSize;
    std::optional<ImageFault> primaryFault;
    if (const std::optional<Header> primary = HeaderAt(disk, 1, sectorSize)) {
        try {
            return PartitionsOf(disk, *primary, sectorSize);
        } catch (const ImageFault& fault) {
            if (fault.Error() != ImageError::BadPartitionTable) throw;
            primaryFault = fault;
        }
    }
    // The backup header and its own copy of the entries stand in for a broken primary.
    const std::optional<Header> backup =
        sectors > 2 ? HeaderAt(disk, sectors - 1, sectorSize) : std::nullopt;
    if (backup) return PartitionsOf(disk, *backup, sectorSize);
    if (primaryFault) throw *primaryFault;
    throw ImageFault(ImageError::BadPartitionTable, "neither GPT header is valid");
}

}  // namespace scan
