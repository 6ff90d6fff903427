#include "scan/ntfs/MftBootSector.h"

#include <algorithm>
#include <string_view>

#include "scan/ntfs/MftBytes.h"

namespace scan {
namespace {

constexpr uint32_t kLargestCluster = 2u << 20;  // 2 MiB, the largest NTFS allows

bool IsPowerOfTwo(uint64_t n) {
    return n != 0 && (n & (n - 1)) == 0;
}

// Sectors per cluster: a count up to 128; above it the byte is a negative power of two (large
// clusters).
uint64_t SectorsPerCluster(uint8_t encoded) {
    if (encoded <= 0x80) return encoded;
    const int shift = 256 - encoded;
    return shift <= 16 ? uint64_t{1} << shift : 0;
}

// Bytes per file record: a positive count of clusters, or a negative n meaning 2^-n bytes.
uint64_t RecordBytes(uint8_t encoded, uint32_t clusterSize) {
    const auto signedValue = static_cast<int8_t>(encoded);
    if (signedValue > 0) return uint64_t{static_cast<uint8_t>(signedValue)} * clusterSize;
    const int shift = -signedValue;
    return shift >= 9 && shift <= 16 ? uint64_t{1} << shift : 0;
}

}  // namespace

MftGeometry ParseBootSector(std::span<const uint8_t> sector) {
    const MftBytes boot(sector, MftError::NotNtfs);
    const auto oem = boot.Sub(3, 8).Span();
    if (!std::equal(oem.begin(), oem.end(), std::string_view("NTFS    ").begin())) {
        boot.Fail("the boot sector does not name NTFS");
    }
    if (boot.U16(510) != 0xAA55) boot.Fail("the boot sector has no signature");
    MftGeometry g;
    g.sectorSize = boot.U16(0x0B);
    if (!IsPowerOfTwo(g.sectorSize) || g.sectorSize < 256 || g.sectorSize > 4096) {
        boot.Fail("impossible sector size");
    }
    const uint64_t cluster = SectorsPerCluster(boot.U8(0x0D)) * g.sectorSize;
    if (!IsPowerOfTwo(cluster) || cluster > kLargestCluster) boot.Fail("impossible cluster size");
    g.clusterSize = static_cast<uint32_t>(cluster);
    g.clusterCount = boot.U64(0x28) / (cluster / g.sectorSize);
    g.mftCluster = boot.U64(0x30);
    // Byte offsets on the volume must fit in 63 bits.
    const uint64_t mostClusters = (uint64_t{1} << 63) / g.clusterSize;
    if (g.clusterCount == 0 || g.clusterCount > mostClusters) boot.Fail("impossible volume size");
    if (g.mftCluster >= g.clusterCount) boot.Fail("the $MFT lies outside the volume");
    const uint64_t record = RecordBytes(boot.U8(0x40), g.clusterSize);
    // Update sequences protect records in 512-byte strides, so a record is at least one.
    if (!IsPowerOfTwo(record) || record < 512 || record > 65536) {
        boot.Fail("impossible record size");
    }
    g.recordSize = static_cast<uint32_t>(record);
    return g;
}

}  // namespace scan
