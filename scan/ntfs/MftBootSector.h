// The NTFS boot sector: the volume's geometry and where its master file table starts.
#pragma once

#include <cstdint>
#include <span>

namespace scan {

constexpr size_t kBootSectorBytes = 512;

struct MftGeometry {
    uint32_t sectorSize = 0;
    uint32_t clusterSize = 0;
    uint64_t clusterCount = 0;
    uint64_t mftCluster = 0;  // first cluster of the $MFT
    uint32_t recordSize = 0;  // bytes per file record
};

// Raises an MftFault (NotNtfs) when the sector is not an NTFS boot sector or its geometry is
// one NTFS cannot have.
MftGeometry ParseBootSector(std::span<const uint8_t> sector);

}  // namespace scan
