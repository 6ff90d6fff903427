// The MBR: four 16-byte entries at byte 446 of sector 0 (status, type, first sector and sector
// count as 32-bit little-endian numbers). An extended partition holds a chain of extended boot
// records, each with a logical partition (relative to itself) and the link to the next
// (relative to the extended partition's start).
#include <set>

#include "scan/image/ImageFault.h"
#include "scan/image/ImageWindow.h"
#include "scan/image/PartitionTable.h"

namespace scan {
namespace {

// Each entry is 16 bytes, so the fourth entry ends at byte 510, just before the boot mark.
constexpr size_t kEntriesAt = 446;
constexpr uint8_t kProtectiveType = 0xEE;
// Bounds the chain of extended boot records, so logical partitions are numbered 5 through 132 at
// most.
constexpr uint32_t kMostLogicalPartitions = 128;

// One entry with its fields widened; first and sectors count sectors, not bytes.
struct Entry {
    uint8_t status = 0;
    uint8_t type = 0;
    uint64_t first = 0;
    uint64_t sectors = 0;
};

// Status is at offset 0, type at 4, the first sector at 8 and the count at 12. For example, index
// 1 starts at byte 462. The other bytes of the entry are not read.
Entry EntryOf(const ImageBytes& sector, size_t index) {
    const size_t at = kEntriesAt + index * 16;
    return {static_cast<uint8_t>(sector.Le(at, 1)), static_cast<uint8_t>(sector.Le(at + 4, 1)),
            sector.Le(at + 8, 4), sector.Le(at + 12, 4)};
}

// These three types mark an extended partition, whose contents are read as a chain of boot
// records.
bool IsExtended(uint8_t type) {
    return type == 0x05 || type == 0x0F || type == 0x85;
}

// A boot record's sector: its mark checked, as the partition table's bytes.
std::vector<uint8_t> RecordAt(MftByteSource& disk, uint64_t sector, uint32_t sectorSize) {
    std::vector<uint8_t> raw = ReadStructure(disk, sector * sectorSize, sectorSize);
    if (raw[510] != 0x55 || raw[511] != 0xAA)
        throw ImageFault(ImageError::BadPartitionTable,
                         "sector " + std::to_string(sector) + " is no boot record");
    return raw;
}

void CheckEntry(const ImageBytes& sector, const Entry& entry) {
    // Only 0 (inactive) and 0x80 (bootable) are accepted as status.
    if (entry.status != 0 && entry.status != 0x80)
        sector.Fail("a partition entry has an impossible status");
    // An unused entry (type 0) may hold anything in its sector fields. A used entry must start
    // past sector 0 and have at least one sector.
    if (entry.type != 0 && (entry.first == 0 || entry.sectors == 0))
        sector.Fail("a partition entry starts at sector 0 or is empty");
}

void ReadLogicalPartitions(MftByteSource& disk, const Entry& extended, uint32_t sectorSize,
                           std::vector<Partition>& partitions) {
    // Holds the records already visited, so a link back to any earlier record is caught instead of
    // being followed forever.
    std::set<uint64_t> seen;
    uint64_t record = extended.first;
    // Logical partitions are numbered from 5 in chain order. The loop ends when a record has no
    // link and record becomes 0.
    for (uint32_t number = 5; record != 0; ++number) {
        if (number - 5 >= kMostLogicalPartitions || !seen.insert(record).second)
            throw ImageFault(ImageError::BadPartitionTable, "the logical partitions loop");
        const std::vector<uint8_t> raw = RecordAt(disk, record, sectorSize);
        const ImageBytes bytes(raw, ImageError::BadPartitionTable);
        const Entry logical = EntryOf(bytes, 0), link = EntryOf(bytes, 1);
        CheckEntry(bytes, logical);
        CheckEntry(bytes, link);
        // end is the first sector past the extended partition.
        const uint64_t end = extended.first + extended.sectors;
        if (logical.type != 0) {
            // A logical start is relative to its own record. For example, a record at sector 2048
            // with first 63 puts the partition at sector 2111.
            if (record + logical.first + logical.sectors > end)
                bytes.Fail("a logical partition reaches out of its extended partition");
            partitions.push_back(
                {number, (record + logical.first) * sectorSize, logical.sectors * sectorSize});
        }
        // Links are relative to the extended partition's start, not to the current record. A link
        // entry of any non-extended type ends the chain.
        record = IsExtended(link.type) ? extended.first + link.first : 0;
        // The chain's end (0) always passes this test, because CheckEntry has made the extended
        // partition start past sector 0.
        if (record >= end) bytes.Fail("a logical partition's link leaves its extended partition");
    }
}

}  // namespace

bool IsProtectiveMbr(std::span<const uint8_t> sector) {
    const ImageBytes bytes(sector, ImageError::NotRecognised);
    // The size test comes first, so a short sector answers false without faulting. Read
    // little-endian, the mark 0xAA55 is the bytes 0x55 then 0xAA. Any one entry of type 0xEE is
    // enough.
    if (sector.size() < 512 || bytes.Le(510, 2) != 0xAA55) return false;
    for (size_t i = 0; i < 4; ++i) {
        if (EntryOf(bytes, i).type == kProtectiveType) return true;
    }
    return false;
}

std::vector<Partition> ReadMbrPartitions(MftByteSource& disk, uint32_t sectorSize) {
    const std::vector<uint8_t> raw = RecordAt(disk, 0, sectorSize);
    const ImageBytes bytes(raw, ImageError::BadPartitionTable);
    std::vector<Partition> partitions;
    // Only one extended partition per MBR is accepted.
    bool hadExtended = false;
    for (uint32_t i = 0; i < 4; ++i) {
        const Entry entry = EntryOf(bytes, i);
        CheckEntry(bytes, entry);
        if (entry.type == 0) continue;
        if (!IsExtended(entry.type)) {
            // Primary partitions are numbered by slot, 1 to 4, so empty slots leave gaps in the
            // numbers.
            partitions.push_back({i + 1, entry.first * sectorSize, entry.sectors * sectorSize});
            continue;
        }
        if (hadExtended) bytes.Fail("two extended partitions");
        hadExtended = true;
        // Checked against the disk before its chain is read: a link beyond it fails as such.
        std::vector<Partition> extended{
            {i + 1, entry.first * sectorSize, entry.sectors * sectorSize}};
        // The extended partition itself is only checked here; just its logical partitions go into
        // the result.
        CheckPartitions(extended, KnownSize(disk));
        ReadLogicalPartitions(disk, entry, sectorSize, partitions);
    }
    // This check covers primary and logical partitions together, catching overlaps between them,
    // and leaves them in number order.
    CheckPartitions(partitions, KnownSize(disk));
    return partitions;
}

}  // namespace scan
