// VHDX: a file identifier ("vhdxfile"), two headers (the valid one with the higher sequence
// number counts) and two region tables, each guarded by CRC-32C; the region table locates the
// block allocation table (BAT) and the metadata (block size, disk size, logical sector size).
// The BAT holds a 64-bit entry per block, state in the low 3 bits and the file offset in MiB
// from bit 20, with one sector bitmap entry after each chunk of blocks.
#include <algorithm>
#include <array>

#include "scan/image/BlockMapSource.h"
#include "scan/image/ImageContainer.h"
#include "scan/image/ImageWindow.h"
#include "scan/model/Crc32.h"

namespace scan {
namespace {

using Guid = std::array<uint8_t, 16>;  // as stored: the first three fields little-endian

constexpr Guid kBatRegion = {0x66, 0x77, 0xC2, 0x2D, 0x23, 0xF6, 0x00, 0x42,
                             0x9D, 0x64, 0x11, 0x5E, 0x9B, 0xFD, 0x4A, 0x08};
constexpr Guid kMetadataRegion = {0x06, 0xA2, 0x7C, 0x8B, 0x90, 0x47, 0x9A, 0x4B,
                                  0xB8, 0xFE, 0x57, 0x5F, 0x05, 0x0F, 0x88, 0x6E};
constexpr Guid kFileParameters = {0x37, 0x67, 0xA1, 0xCA, 0x36, 0xFA, 0x43, 0x4D,
                                  0xB3, 0xB6, 0x33, 0xF0, 0xAA, 0x44, 0xE7, 0x6B};
constexpr Guid kVirtualDiskSize = {0x24, 0x42, 0xA5, 0x2F, 0x1B, 0xCD, 0x76, 0x48,
                                   0xB2, 0x11, 0x5D, 0xBE, 0xD8, 0x3B, 0xF4, 0xB8};
constexpr Guid kLogicalSectorSize = {0x1D, 0xBF, 0x41, 0x81, 0x6F, 0xA9, 0x09, 0x47,
                                     0xBA, 0x47, 0xF2, 0x33, 0xA8, 0xFA, 0xAB, 0x5F};
// GuidAt compares these byte for byte against the 16 stored bytes. The disk ID and physical sector
// size are matched only so that their items are never refused as unknown; their values are not
// read.
constexpr Guid kVirtualDiskId = {0xAB, 0x12, 0xCA, 0xBE, 0xE6, 0xB2, 0x23, 0x45,
                                 0x93, 0xEF, 0xC3, 0x09, 0xE0, 0x00, 0xC7, 0x46};
constexpr Guid kPhysicalSectorSize = {0xC7, 0x48, 0xA3, 0xCD, 0x5D, 0x44, 0x71, 0x44,
                                      0x9C, 0xC9, 0xE9, 0x88, 0x52, 0x51, 0xC5, 0x56};

constexpr uint64_t kKiB = 1024, kMiB = 1024 * kKiB;
constexpr size_t kHeaderBytes = 4 * kKiB;
constexpr size_t kRegionTableBytes = 64 * kKiB;
// Caps how much ReadStructure is asked for, because the metadata region's length comes from the
// file itself.
constexpr uint64_t kMostMetadataBytes = 16 * kMiB;
constexpr uint64_t kMostDiskBytes = uint64_t{64} << 40;  // the format's own limit, 64 TiB
// Bounds the entry count of both the region table and the metadata table. For example, 2047 region
// entries of 32 bytes after the 16-byte table header end at byte 65,520, inside the 64 KiB table.
constexpr uint32_t kMostEntries = 2047;

bool GuidAt(const ImageBytes& bytes, size_t at, const Guid& guid) {
    const std::span<const uint8_t> stored = bytes.Sub(at, guid.size());
    return std::equal(stored.begin(), stored.end(), guid.begin());
}

// The CRC-32C of the structure with its own checksum field (at 4) taken as zero.
bool CrcMatches(std::vector<uint8_t> raw) {
    const uint32_t stored = static_cast<uint32_t>(ImageBytes(raw, ImageError::BadVhdx).Le(4, 4));
    std::fill(raw.begin() + 4, raw.begin() + 8, uint8_t{0});
    return Crc32c(0, raw.data(), raw.size()) == stored;
}

// The current header: of the two whose signature and checksum hold, the later one.
std::vector<uint8_t> CurrentHeader(MftByteSource& file) {
    std::vector<uint8_t> best;
    uint64_t bestSequence = 0;
    // The two header copies sit at 64 KiB and 128 KiB. Each is judged on its own, so one damaged
    // copy still leaves the other usable.
    for (const uint64_t at : {64 * kKiB, 128 * kKiB}) {
        std::vector<uint8_t> raw = ReadStructure(file, at, kHeaderBytes);
        const ImageBytes bytes(raw, ImageError::BadVhdx);
        // A copy counts only if its signature holds, its CRC-32C matches and its 16-bit field at
        // 66 equals 1.
        if (!bytes.Holds(0, "head") || !CrcMatches(raw) || bytes.Le(66, 2) != 1) continue;
        // The first valid copy is taken whatever its sequence number, and a later copy replaces it
        // only with a strictly higher one. On a tie, the copy at 64 KiB stays.
        if (best.empty() || bytes.Le(8, 8) > bestSequence) {
            bestSequence = bytes.Le(8, 8);
            best = std::move(raw);
        }
    }
    if (best.empty()) throw ImageFault(ImageError::BadVhdx, "neither VHDX header is valid");
    return best;
}

struct Region {
    uint64_t offset = 0;
    uint64_t length = 0;
};

struct Regions {
    Region bat, metadata;
};

// Tries the table at 192 KiB, then the one at 256 KiB. Only a table that fails its signature, CRC
// or entry-count check falls through to the other. Once a table passes those checks, its entries
// decide the outcome.
Regions RegionsOf(MftByteSource& file, uint64_t fileSize) {
    for (const uint64_t at : {192 * kKiB, 256 * kKiB}) {
        const std::vector<uint8_t> raw = ReadStructure(file, at, kRegionTableBytes);
        const ImageBytes bytes(raw, ImageError::BadVhdx);
        if (!bytes.Holds(0, "regi") || !CrcMatches(raw) || bytes.Le(8, 4) > kMostEntries) continue;
        Regions regions;
        for (size_t i = 0, count = bytes.Le(8, 4); i < count; ++i) {
            // Entries follow a 16-byte table header, 32 bytes each: GUID at 0, file offset at 16
            // (8 bytes), length at 24 (4 bytes) and flags at 28. For example, entry 2 starts at
            // 80.
            const size_t entry = 16 + i * 32;
            const Region region{bytes.Le(entry + 16, 8), bytes.Le(entry + 24, 4)};
            // Written as a subtraction so that offset plus length cannot wrap past 2^64 and slip
            // through the check.
            if (region.offset > fileSize || region.length > fileSize - region.offset)
                bytes.Fail("a VHDX region lies outside the file");
            if (GuidAt(bytes, entry, kBatRegion)) {
                regions.bat = region;
            } else if (GuidAt(bytes, entry, kMetadataRegion)) {
                regions.metadata = region;
            } else if (bytes.Le(entry + 28, 4) & 1) {
                bytes.Fail("a VHDX region this reader does not know is required");
            }
        }
        // A length of zero means the entry never appeared. If an entry repeats, the later one
        // wins.
        if (regions.bat.length == 0 || regions.metadata.length == 0)
            bytes.Fail("the VHDX has no block table or no metadata");
        return regions;
    }
    // Reached only when neither table passed its signature, CRC and count checks.
    throw ImageFault(ImageError::BadVhdx, "neither VHDX region table is valid");
}

struct Metadata {
    uint64_t blockSize = 0;
    uint64_t diskSize = 0;
    uint32_t sectorSize = 0;
    bool hasParent = false;
};

// One item's value, which must lie within the metadata region.
ImageBytes ItemValue(const ImageBytes& table, size_t entry, size_t least) {
    // The item's offset is counted from the start of the metadata region, so the value is cut from
    // the same bytes as the table.
    const uint64_t offset = table.Le(entry + 16, 4), length = table.Le(entry + 20, 4);
    if (length < least) table.Fail("a VHDX metadata item is too short");
    return ImageBytes(table.Sub(static_cast<size_t>(offset), static_cast<size_t>(length)),
                      ImageError::BadVhdx);
}

// Only the block size, the parent flag (bit 1 of the parameters' second word), the disk size and
// the logical sector size are kept. An unrecognised item is refused only when bit 2 of its flags
// is set and the disk has no parent.
void ReadItem(const ImageBytes& table, size_t entry, Metadata& metadata) {
    if (GuidAt(table, entry, kFileParameters)) {
        const ImageBytes value = ItemValue(table, entry, 8);
        metadata.blockSize = value.Le(0, 4);
        metadata.hasParent = (value.Le(4, 4) & 2) != 0;
    } else if (GuidAt(table, entry, kVirtualDiskSize)) {
        metadata.diskSize = ItemValue(table, entry, 8).Le(0, 8);
    } else if (GuidAt(table, entry, kLogicalSectorSize)) {
        metadata.sectorSize = static_cast<uint32_t>(ItemValue(table, entry, 4).Le(0, 4));
    } else if (!GuidAt(table, entry, kVirtualDiskId) &&
               !GuidAt(table, entry, kPhysicalSectorSize) && (table.Le(entry + 24, 4) & 4)) {
        // A parent locator is required too, but only a differencing disk has one.
        if (!metadata.hasParent) table.Fail("a VHDX metadata item this reader does not know");
    }
}

Metadata MetadataOf(MftByteSource& file, const Region& region) {
    if (region.length > kMostMetadataBytes)
        throw ImageFault(ImageError::BadVhdx, "the VHDX metadata region is too large");
    const std::vector<uint8_t> raw =
        ReadStructure(file, region.offset, static_cast<size_t>(region.length));
    const ImageBytes table(raw, ImageError::BadVhdx);
    if (!table.Holds(0, "metadata") || table.Le(10, 2) > kMostEntries)
        table.Fail("the VHDX metadata table is broken");
    Metadata metadata;
    // The file parameters first: whether the disk has a parent decides what may be required.
    for (const bool parametersPass : {true, false}) {
        for (size_t i = 0, count = table.Le(10, 2); i < count; ++i) {
            if (GuidAt(table, 32 + i * 32, kFileParameters) == parametersPass)
                ReadItem(table, 32 + i * 32, metadata);
        }
    }
    // Reported as its own error, before the size checks, so that a differencing disk is named as
    // such.
    if (metadata.hasParent) throw ImageFault(ImageError::Differencing, "a differencing VHDX");
    const uint64_t block = metadata.blockSize;
    // The block size must be a power of two from 1 to 256 MiB. The sector size must be 512 or
    // 4096. The disk size must be nonzero, at most 64 TiB and a whole number of sectors. These
    // limits keep BlockOffsets' arithmetic from dividing by zero or overflowing.
    if (block < kMiB || block > 256 * kMiB || (block & (block - 1)) != 0 ||
        (metadata.sectorSize != 512 && metadata.sectorSize != 4096) || metadata.diskSize == 0 ||
        metadata.diskSize > kMostDiskBytes || metadata.diskSize % metadata.sectorSize != 0)
        table.Fail("the VHDX's block size, disk size or sector size is impossible");
    return metadata;
}

std::vector<uint64_t> BlockOffsets(MftByteSource& file, const Region& bat, const Metadata& disk,
                                   uint64_t fileSize) {
    // Rounds up, so a partial last block still gets an entry. For example, 100 MiB in 32 MiB
    // blocks gives 4 blocks.
    const uint64_t blocks = (disk.diskSize + disk.blockSize - 1) / disk.blockSize;
    // The number of blocks per chunk, after which one sector-bitmap entry is interleaved. With
    // 512-byte sectors and 32 MiB blocks: 2^23 × 512 / 2^25 = 128. The 256 MiB, 512-byte extreme
    // still gives 16.
    const uint64_t chunk = (uint64_t{1} << 23) * disk.sectorSize / disk.blockSize;
    // Adds one bitmap entry after each full chunk that is followed by more blocks. For example,
    // 300 blocks with a chunk of 128 gives 300 + 299 / 128 = 302 entries.
    const uint64_t entries = blocks + (blocks - 1) / chunk;
    if (blocks > kMostBlocks)
        throw ImageFault(ImageError::BadVhdx, "the VHDX has more blocks than this reader maps");
    if (entries > bat.length / 8)
        throw ImageFault(ImageError::BadVhdx, "the VHDX block table is shorter than its disk");
    const std::vector<uint8_t> raw =
        ReadStructure(file, bat.offset, static_cast<size_t>(entries * 8));
    const ImageBytes table(raw, ImageError::VhdxBlockOutside);
    std::vector<uint64_t> offsets(static_cast<size_t>(blocks), kBlockNotStored);
    for (uint64_t i = 0; i < blocks; ++i) {
        // Skips the bitmap entries that come before block i. For example, block 128 with a chunk
        // of 128 reads entry 129, because entry 128 is a bitmap.
        const uint64_t entry = table.Le(static_cast<size_t>((i + i / chunk) * 8), 8);
        const uint64_t state = entry & 7, offset = (entry >> 20) * kMiB;
        // States 0 to 3 leave the block at kBlockNotStored.
        if (state <= 3) continue;  // not present, undefined, zero or unmapped: reads as zeros
        // Only state 6 maps a block to file bytes. States 4, 5 and 7 are refused.
        if (state != 6)
            throw ImageFault(ImageError::BadVhdx, "a VHDX block state a full disk cannot have");
        // The first MiB holds the headers and region tables, so no block can start there. The
        // subtraction form keeps offset plus block size from wrapping.
        if (offset < kMiB || offset > fileSize || disk.blockSize > fileSize - offset)
            table.Fail("block " + std::to_string(i) + " lies outside the VHDX file");
        offsets[static_cast<size_t>(i)] = offset;
    }
    return offsets;
}

}  // namespace

// Returns an empty container when the file is shorter than 8 bytes or lacks the identifier. Faults
// are thrown only after the identifier has matched.
ImageContainer OpenVhdx(MftByteSource& file) {
    const uint64_t fileSize = KnownSize(file);
    if (fileSize < 8 ||
        !ImageBytes(ReadStructure(file, 0, 8), ImageError::BadVhdx).Holds(0, "vhdxfile"))
        return {};
    // Both headers and both region tables, the last ending at 320 KiB, lie within the first MiB.
    if (fileSize < kMiB) throw ImageFault(ImageError::BadVhdx, "the VHDX file is cut short");
    const std::vector<uint8_t> header = CurrentHeader(file);
    // The 16 bytes at 48 of the current header must all be zero. Any nonzero byte means log
    // entries not yet applied, so the blocks could not be trusted as read.
    const std::span<const uint8_t> logGuid = ImageBytes(header, ImageError::BadVhdx).Sub(48, 16);
    if (std::any_of(logGuid.begin(), logGuid.end(), [](uint8_t b) { return b != 0; }))
        throw ImageFault(ImageError::VhdxLogPending, "the VHDX log must be replayed");
    // The order is fixed: the region table locates the metadata, and the metadata's sizes are
    // needed to read the block table.
    const Regions regions = RegionsOf(file, fileSize);
    const Metadata disk = MetadataOf(file, regions.metadata);
    return {std::make_unique<BlockMapSource>(file, disk.diskSize, disk.blockSize,
                                             BlockOffsets(file, regions.bat, disk, fileSize)),
            disk.sectorSize};
}

}  // namespace scan
