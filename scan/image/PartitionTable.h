// The partitions of a whole disk, from its MBR (with the chain of logical partitions in an
// extended one) or its GPT. Every table is checked against the disk: a partition beyond the
// disk's end (PartitionOutside), one that overlaps another, a chain that loops or a table
// that fails its checksums (BadPartitionTable) raise an ImageFault.
#pragma once

#include <cstdint>
#include <vector>

#include "scan/ntfs/MftByteSource.h"

namespace scan {

struct Partition {
    uint32_t number = 0;  // as the disk's tools count them: MBR 1-4, logical ones from 5; GPT 1-
    uint64_t offset = 0;  // in bytes from the disk's start
    uint64_t length = 0;
};

// The partitions of the MBR in sector 0 (which must carry the 0x55AA mark), in number order.
std::vector<Partition> ReadMbrPartitions(MftByteSource& disk, uint32_t sectorSize);

// Whether sector 0 is a protective MBR, the sign of a GPT disk.
bool IsProtectiveMbr(std::span<const uint8_t> sector);

// The partitions of the GPT: the primary header at sector 1, or when it is broken the backup
// at the disk's last sector; in number order.
std::vector<Partition> ReadGptPartitions(MftByteSource& disk, uint32_t sectorSize);

// Checks that every partition lies within the disk and that none overlaps another, then puts
// them in number order.
void CheckPartitions(std::vector<Partition>& partitions, uint64_t diskSize);

}  // namespace scan
