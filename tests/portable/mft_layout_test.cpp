// The two encodings the MFT reader decodes before it reads any record: the boot sector's
// geometry (sizes in both of their codings) and the data runs of an attribute.
#include <algorithm>
#include <array>
#include <gtest/gtest.h>
#include <vector>

#include "scan/ntfs/MftBootSector.h"
#include "scan/ntfs/MftRuns.h"

namespace scan {
namespace {

// One boot-sector case; an expected cluster size of 0 means ParseBootSector must throw MftFault.
struct BootCase {
    const char* what;
    uint16_t sectorSize;
    uint8_t sectorsPerCluster;
    uint8_t recordCode;
    uint32_t cluster;  // expected; 0: the sector is refused
    uint32_t record;
};

// Fills only the fields the parser reads: the OEM ID at 3, the little-endian sector size at 0x0B,
// sectors per cluster at 0x0D, the total sectors at 0x28, the $MFT cluster at 0x30, the record
// code at 0x40 and the 0x55AA signature at 510.
std::array<uint8_t, kBootSectorBytes> BootSector(const BootCase& c) {
    std::array<uint8_t, kBootSectorBytes> s{};
    const char oem[] = "NTFS    ";
    std::copy(oem, oem + 8, s.begin() + 3);
    s[0x0B] = static_cast<uint8_t>(c.sectorSize);
    s[0x0C] = static_cast<uint8_t>(c.sectorSize >> 8);
    s[0x0D] = c.sectorsPerCluster;
    s[0x2B] = 0x01;  // 2^24 sectors
    s[0x30] = 4;     // the $MFT at cluster 4
    s[0x40] = c.recordCode;
    s[510] = 0x55;
    s[511] = 0xAA;
    return s;
}

TEST(MftBootSector, SizesInBothCodingsAndImpossibleOnes) {
    // A code byte above 0x7F is a negative power of two. For example, 0xF6 is -10, so records are
    // 2^10 = 1024 bytes, and 0xF4 is -12, so 2^12 sectors of 512 bytes make 2 MiB clusters. A
    // small positive record code counts clusters: 2 clusters of 512 bytes give 1024. Among the
    // refused codes, 0xF3 gives 4 MiB clusters, 0xF8 gives 256-byte records and 0xE0 gives
    // 2^32-byte records.
    const BootCase cases[] = {
        {"4 KiB clusters, records of 2^10 bytes", 512, 8, 0xF6, 4096, 1024},
        {"records of one cluster", 512, 2, 1, 1024, 1024},
        {"records of two clusters", 512, 1, 2, 512, 1024},
        {"4 KiB sectors", 4096, 1, 0xF6, 4096, 1024},
        {"2 MiB clusters coded as 2^12 sectors", 512, 0xF4, 0xF6, 2u << 20, 1024},
        {"sectors of 500 bytes", 500, 8, 0xF6, 0, 0},
        {"no sectors per cluster", 512, 0, 0xF6, 0, 0},
        {"clusters beyond 2 MiB", 512, 0xF3, 0xF6, 0, 0},
        {"records of three clusters", 512, 1, 3, 0, 0},
        {"records smaller than an update-sequence stride", 512, 8, 0xF8, 0, 0},
        {"records beyond 64 KiB", 512, 8, 0xE0, 0, 0},
    };
    for (const BootCase& c : cases) {
        SCOPED_TRACE(c.what);
        const auto sector = BootSector(c);
        if (c.cluster == 0) {
            EXPECT_THROW(ParseBootSector(sector), MftFault);
            continue;
        }
        const MftGeometry g = ParseBootSector(sector);
        EXPECT_EQ(g.clusterSize, c.cluster);
        EXPECT_EQ(g.recordSize, c.record);
        EXPECT_EQ(g.mftCluster, 4u);
        // With 2^24 sectors, the first case gives 2^24 × 512 / 4096 = 2^21 clusters.
        EXPECT_EQ(g.clusterCount, (uint64_t{1} << 24) * c.sectorSize / c.cluster);
    }
    auto notNtfs = BootSector(cases[0]);
    // This breaks the OEM ID "NTFS    " at its first byte.
    notNtfs[3] = 'F';
    EXPECT_THROW(ParseBootSector(notNtfs), MftFault);
    auto mftBeyond = BootSector(cases[0]);
    // Byte 0x37 is the top byte of the 8-byte $MFT cluster, which puts the $MFT near cluster 2^60,
    // past every cluster the sector claims.
    mftBeyond[0x37] = 0x10;
    EXPECT_THROW(ParseBootSector(mftBeyond), MftFault);
}

// Holds the mapping pairs of one attribute segment with its lowest and highest VCN; an empty
// expected list means DecodeRuns must throw.
struct RunCase {
    const char* what;
    std::vector<uint8_t> pairs;
    int64_t lowestVcn;
    int64_t highestVcn;
    std::vector<MftRun> expected;  // empty: refused
};

TEST(MftRuns, DecodesAndRefuses) {
    // A header's low nibble is the width of the length and its high nibble the width of a signed
    // LCN delta from the previous run. For example, 0x11 0x08 0xF0 gives 8 clusters at 64 - 16 =
    // 48. A header of 0x01 has no offset and makes a sparse run, which leaves the previous LCN at
    // 16, so the next delta 0x10 lands on 32.
    const RunCase cases[] = {
        {"one run", {0x11, 0x10, 0x04, 0}, 0, 15, {{0, 4, 16, false}}},
        {"a run before the one ahead of it",
         {0x11, 0x08, 0x40, 0x11, 0x08, 0xF0, 0},
         0,
         15,
         {{0, 64, 8, false}, {8, 48, 8, false}}},
        {"a sparse run between two",
         {0x11, 0x04, 0x10, 0x01, 0x04, 0x11, 0x04, 0x10, 0},
         0,
         11,
         {{0, 16, 4, false}, {4, 0, 4, true}, {8, 32, 4, false}}},
        {"wide fields", {0x32, 0x00, 0x01, 0x00, 0x00, 0x01, 0}, 0, 255, {{0, 65536, 256, false}}},
        {"a later segment", {0x11, 0x04, 0x10, 0}, 16, 19, {{16, 16, 4, false}}},
        {"a run off the volume", {0x31, 0x10, 0xFF, 0xFF, 0x7F, 0}, 0, 15, {}},
        {"a run before cluster 0", {0x11, 0x04, 0x10, 0x11, 0x04, 0xE0, 0}, 0, 7, {}},
        {"runs short of the segment", {0x11, 0x04, 0x10, 0}, 0, 15, {}},
        {"a run beyond the segment", {0x11, 0x20, 0x10, 0}, 0, 15, {}},
        {"no end marker", {0x11, 0x10, 0x04}, 0, 15, {}},
        {"a nine-byte length", {0x19, 0x10, 0, 0, 0, 0, 0, 0, 0, 0, 0x04, 0}, 0, 15, {}},
        {"a run of no clusters", {0x11, 0x00, 0x04, 0}, 0, -1, {}},
        {"an impossible range", {0}, 0, -2, {}},
    };
    for (const RunCase& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<MftRun> runs;
        const MftBytes pairs(c.pairs, MftError::BadRecord);
        if (c.expected.empty()) {
            // The fourth argument, 1000000, is what the run at LCN 0x7FFFFF = 8388607 lies beyond.
            EXPECT_THROW(DecodeRuns(pairs, c.lowestVcn, c.highestVcn, 1000000, runs), MftFault);
            continue;
        }
        DecodeRuns(pairs, c.lowestVcn, c.highestVcn, 1000000, runs);
        ASSERT_EQ(runs.size(), c.expected.size());
        for (size_t i = 0; i < runs.size(); ++i) {
            EXPECT_EQ(runs[i].vcn, c.expected[i].vcn);
            EXPECT_EQ(runs[i].length, c.expected[i].length);
            EXPECT_EQ(runs[i].sparse, c.expected[i].sparse);
            // A sparse run has no clusters on disk, so its lcn is not compared.
            if (!runs[i].sparse) {
                EXPECT_EQ(runs[i].lcn, c.expected[i].lcn);
            }
        }
    }
}

}  // namespace
}  // namespace scan
