// Real NTFS images altered on purpose, as a damaged disk or a malicious file would carry them:
// byte patches to lay over a clean image (test::PatchedImage, or a copy of the file). Each
// altered record gets its update sequence back, so the parsers behind the check are reached.
#pragma once

#include <cstdint>
#include <vector>

#include "scan/ntfs/MftBootSector.h"
#include "scan/ntfs/MftByteSource.h"
#include "scan/ntfs/MftLayout.h"
#include "scan/ntfs/MftRecord.h"

namespace testing_support {

struct BytePatch {
    uint64_t offset;
    std::vector<uint8_t> bytes;
};

inline uint64_t GetLe(const std::vector<uint8_t>& bytes, size_t at, int width) {
    uint64_t value = 0;
    for (int i = width; i-- > 0;) value = value << 8 | bytes.at(at + i);
    return value;
}

inline void PutLe(std::vector<uint8_t>& bytes, size_t at, int width, uint64_t value) {
    for (int i = 0; i < width; ++i) bytes.at(at + i) = static_cast<uint8_t>(value >> (8 * i));
}

// Puts the update sequence over a fixed-up record, as NTFS writes it.
inline void ProtectRecord(std::vector<uint8_t>& record) {
    const size_t usa = GetLe(record, 4, 2);
    for (size_t i = 0; i < record.size() / 512; ++i) {
        const size_t end = (i + 1) * 512 - 2;
        PutLe(record, usa + 2 + 2 * i, 2, GetLe(record, end, 2));
        PutLe(record, end, 2, GetLe(record, usa, 2));
    }
}

// Where a record's first attribute of the type starts.
inline size_t AttributeAt(const std::vector<uint8_t>& record, uint32_t type) {
    size_t at = GetLe(record, 0x14, 2);
    while (GetLe(record, at, 4) != type) at += GetLe(record, at + 4, 4);
    return at;
}

// Record 0 of a clean image, fixed up, and where it lies.
struct RecordZero {
    scan::MftGeometry geometry;
    uint64_t offset = 0;
    std::vector<uint8_t> bytes;
    explicit RecordZero(scan::MftByteSource& image) : geometry(scan::MapMft(image).geometry) {
        offset = geometry.mftCluster * geometry.clusterSize;
        bytes.resize(geometry.recordSize);
        image.ReadAt(offset, bytes);
        scan::ApplyFixups(bytes);
    }
    BytePatch Protected() const {
        std::vector<uint8_t> out = bytes;
        ProtectRecord(out);
        return {offset, out};
    }
};

// The boot sector claims a 512 TiB volume and record 0 a $MFT of 0xFFFFFFFE records in one
// run from its first cluster: every field NTFS allows, none the image can hold. Empty when
// record 0 has no room for that run.
inline std::vector<BytePatch> HugeVolumeClaim(scan::MftByteSource& image) {
    RecordZero zero(image);
    const scan::MftGeometry& g = zero.geometry;
    std::vector<uint8_t> boot(scan::kBootSectorBytes);
    image.ReadAt(0, boot);
    PutLe(boot, 0x28, 8, (uint64_t{512} << 40) / g.sectorSize);
    const uint64_t bytes = uint64_t{0xFFFFFFFE} * g.recordSize;
    const uint64_t clusters = (bytes + g.clusterSize - 1) / g.clusterSize;
    std::vector<uint8_t>& r = zero.bytes;
    const size_t data = AttributeAt(r, scan::kAttrData);
    PutLe(r, data + 0x18, 8, clusters - 1);
    PutLe(r, data + 0x28, 8, clusters * g.clusterSize);
    PutLe(r, data + 0x30, 8, bytes);
    PutLe(r, data + 0x38, 8, bytes);
    // One run in the place of the first: four bytes of length, as few of offset as it takes.
    const size_t pairs = data + GetLe(r, data + 0x20, 2);
    const int offsetBytes = g.mftCluster < 0x80 ? 1 : g.mftCluster < 0x8000 ? 2 : 3;
    if (pairs + 6 + offsetBytes > data + GetLe(r, data + 4, 4)) return {};
    r.at(pairs) = static_cast<uint8_t>(offsetBytes << 4 | 4);
    PutLe(r, pairs + 1, 4, clusters);
    PutLe(r, pairs + 5, offsetBytes, g.mftCluster);
    r.at(pairs + 5 + offsetBytes) = 0;
    return {{0, boot}, zero.Protected()};
}

// Record 0 says the $MFT goes on beyond its runs and names a non-resident attribute list of
// listBytes bytes in one run of clusters from runCluster.
inline std::vector<BytePatch> LongMftAttributeList(scan::MftByteSource& image, uint64_t listBytes,
                                                   uint64_t runCluster) {
    RecordZero zero(image);
    const uint32_t cluster = zero.geometry.clusterSize;
    std::vector<uint8_t>& r = zero.bytes;
    const size_t data = AttributeAt(r, scan::kAttrData);
    PutLe(r, data + 0x28, 8, GetLe(r, data + 0x28, 8) + cluster);
    const uint64_t clusters = (listBytes + cluster - 1) / cluster;
    std::vector<uint8_t> list(0x50, 0);
    PutLe(list, 0, 4, scan::kAttrAttributeList);
    PutLe(list, 4, 4, list.size());
    list[8] = 1;
    PutLe(list, 0x0A, 2, 0x40);
    PutLe(list, 0x18, 8, clusters - 1);
    PutLe(list, 0x20, 2, 0x40);
    PutLe(list, 0x28, 8, clusters * cluster);
    PutLe(list, 0x30, 8, listBytes);
    PutLe(list, 0x38, 8, listBytes);
    list[0x40] = 0x44;  // four bytes of length, four of offset
    PutLe(list, 0x41, 4, clusters);
    PutLe(list, 0x45, 4, runCluster);
    // Placed before the $DATA attribute, as attributes go in order of type.
    const size_t used = GetLe(r, 0x18, 4);
    r.insert(r.begin() + static_cast<std::ptrdiff_t>(data), list.begin(), list.end());
    r.resize(zero.geometry.recordSize);
    PutLe(r, 0x18, 4, used + list.size());
    return {zero.Protected()};
}

}  // namespace testing_support
