/*
 * Checks and parses the raw parts of one MFT record: its FILE signature, its update-sequence
 * fixups, its header and its attributes one after another. ApplyFixups must run on a record before
 * ParseRecordHeader reads it. MftAttributeReader then walks attributes only within the header's
 * bytesInUse, filling each MftAttribute with the value a caller reads: a resident attribute's
 * content, or a non-resident one's mapping pairs with its VCN range and, for a first segment, its
 * sizes. Every read of a field or sub-range goes through MftBytes.
 */
#include "scan/ntfs/MftRecord.h"

#include <cstring>

namespace scan {
namespace {

constexpr size_t kStride = 512;
constexpr uint16_t kAttrCompressed = 0x0001;
constexpr uint16_t kAttrSparse = 0x8000;
// Bounds on sizes: NTFS's are signed 64-bit, and no volume comes near this many bytes, so
// sums of a record's sizes stay far from overflowing.
constexpr uint64_t kLargestSize = uint64_t{1} << 56;

// Reads raw bytes, before any MftBytes exists. ApplyFixups keeps every offset it passes inside the
// record.
uint16_t Load16(std::span<const uint8_t> bytes, size_t at) {
    return static_cast<uint16_t>(bytes[at] | bytes[at + 1] << 8);
}

void ReadResident(const MftBytes& a, MftAttribute& out) {
    out.value = a.Sub(a.U16(0x14), a.U32(0x10));
}

void ReadNonResident(const MftBytes& a, MftAttribute& out) {
    out.lowestVcn = static_cast<int64_t>(a.U64(0x10));
    out.highestVcn = static_cast<int64_t>(a.U64(0x18));
    const uint16_t pairsAt = a.U16(0x20);
    // The mapping pairs must start past the fixed non-resident fields and within the attribute.
    // The pairs run to the attribute's end.
    if (pairsAt < 0x40 || pairsAt > a.Size()) a.Fail("mapping pairs outside their attribute");
    out.value = a.Sub(pairsAt, a.Size() - pairsAt);
    // A later segment carries no sizes; they stay at their defaults.
    if (out.lowestVcn != 0) return;
    out.allocatedSize = a.U64(0x28);
    out.dataSize = a.U64(0x30);
    out.initializedSize = a.U64(0x38);
    const bool packed = (out.flags & (kAttrCompressed | kAttrSparse)) != 0;
    // For a compressed or sparse stream the size on disk is the compressed size; otherwise it is
    // the allocated size.
    out.compressedSize = packed ? a.U64(0x40) : out.allocatedSize;
    if (out.allocatedSize > kLargestSize || out.dataSize > kLargestSize ||
        out.initializedSize > out.dataSize || out.compressedSize > out.allocatedSize) {
        a.Fail("impossible attribute sizes");
    }
}

}  // namespace

bool HasFileMagic(std::span<const uint8_t> record) {
    return record.size() >= 4 && std::memcmp(record.data(), "FILE", 4) == 0;
}

bool ApplyFixups(std::span<uint8_t> record) {
    const size_t strides = record.size() / kStride;
    // A record that is empty or not a whole number of 512-byte strides is treated as torn.
    if (strides == 0 || record.size() % kStride != 0) return false;
    const size_t usaAt = Load16(record, 4);
    const size_t usaCount = Load16(record, 6);
    // The array lies in the first stride, after the header fields it must not overlap.
    if (usaCount != strides + 1 || usaAt % 2 != 0 || usaAt < 0x2A ||
        usaAt + 2 * usaCount > kStride - 2) {
        return false;
    }
    // The last two bytes of every stride must equal the check value; any mismatch means a torn
    // write.
    const uint16_t check = Load16(record, usaAt);
    for (size_t i = 0; i < strides; ++i) {
        if (Load16(record, (i + 1) * kStride - 2) != check) return false;
    }
    for (size_t i = 0; i < strides; ++i) {
        const size_t end = (i + 1) * kStride - 2;
        // The saved original bytes replace each stride's check value.
        record[end] = record[usaAt + 2 + 2 * i];
        record[end + 1] = record[usaAt + 3 + 2 * i];
    }
    return true;
}

MftRecordHeader ParseRecordHeader(const MftBytes& record, uint32_t number) {
    MftRecordHeader h;
    h.sequence = record.U16(0x10);
    h.flags = record.U16(0x16);
    // A record not in use returns only its sequence and flags, unchecked, because callers skip it.
    if ((h.flags & kRecordInUse) == 0) return h;
    const uint16_t usaAt = record.U16(4);
    // When the update-sequence array starts at 0x30 or later, the field at 0x2C is compared with
    // the record's own number.
    if (usaAt >= 0x30 && record.U32(0x2C) != number) {
        throw MftFault(MftError::BadMftLayout, "record " + std::to_string(number) +
                                                   " holds record " +
                                                   std::to_string(record.U32(0x2C)));
    }
    h.baseReference = record.U64(0x20);
    h.firstAttribute = record.U16(0x14);
    h.bytesInUse = record.U32(0x18);
    const size_t usaEnd = usaAt + 2 * size_t{record.U16(6)};
    // The header's record size must match the buffer. Attributes must start after the
    // update-sequence array, on an 8-byte boundary, with room for a type field.
    if (record.U32(0x1C) != record.Size() || h.bytesInUse > record.Size() ||
        h.firstAttribute < usaEnd || h.firstAttribute % 8 != 0 ||
        h.firstAttribute + 4 > h.bytesInUse) {
        record.Fail("record " + std::to_string(number) + " has an impossible header");
    }
    return h;
}

uint64_t MftAttribute::SizeOnDisk() const {
    if (nonResident) return compressedSize;
    // A resident value is rounded up to 8 bytes: 13 bytes count as 16.
    return (uint64_t{value.Size()} + 7) & ~uint64_t{7};
}

MftAttributeReader::MftAttributeReader(const MftBytes& record, const MftRecordHeader& header)
    : used_(record.Sub(0, header.bytesInUse)), at_(header.firstAttribute) {}

bool MftAttributeReader::Next(MftAttribute& out) {
    const uint32_t type = used_.U32(at_);
    // 0xFFFFFFFF ends the attribute list.
    if (type == 0xFFFFFFFF) return false;
    const uint32_t length = used_.U32(at_ + 4);
    // Each length is at least 0x18 and a multiple of 8, so at_ always advances and stays aligned.
    if (length < 0x18 || length % 8 != 0) used_.Fail("an attribute has an impossible length");
    const MftBytes a = used_.Sub(at_, length);
    at_ += length;
    // Fields left over from the previous attribute are cleared.
    out = MftAttribute{};
    out.type = type;
    const uint8_t form = a.U8(8);
    if (form > 1) a.Fail("an attribute is neither resident nor non-resident");
    out.nonResident = form == 1;
    const uint8_t nameLength = a.U8(9);
    out.named = nameLength != 0;
    // The name's bounds are checked; its characters are not used.
    if (out.named) a.Sub(a.U16(0x0A), 2 * size_t{nameLength});
    out.flags = a.U16(0x0C);
    if (out.nonResident) {
        ReadNonResident(a, out);
    } else {
        ReadResident(a, out);
    }
    return true;
}

}  // namespace scan
