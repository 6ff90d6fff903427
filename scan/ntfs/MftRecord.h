// One file record of the MFT: its update-sequence fix-ups, its header and its attributes,
// each checked against the record's bounds before it is used.
#pragma once

#include <cstdint>
#include <span>

#include "scan/ntfs/MftBytes.h"

namespace scan {

// Attribute types the reader uses.
constexpr uint32_t kAttrStandardInformation = 0x10;
constexpr uint32_t kAttrAttributeList = 0x20;
constexpr uint32_t kAttrFileName = 0x30;
constexpr uint32_t kAttrData = 0x80;
constexpr uint32_t kAttrIndexAllocation = 0xA0;
constexpr uint32_t kAttrReparsePoint = 0xC0;

// Bits of the record header's flags.
constexpr uint16_t kRecordInUse = 1;
constexpr uint16_t kRecordIsDirectory = 2;

// Whether the first four bytes are the magic "FILE" of a file record.
bool HasFileMagic(std::span<const uint8_t> record);

// Checks the update sequence that ends each 512-byte stride and puts the strides' own last
// two bytes back. False, with the record unchanged, when a stride was written apart from the
// others (a torn write) or the update sequence itself is malformed: such a record is not to
// be trusted in any part.
bool ApplyFixups(std::span<uint8_t> record);

// Where references point: the low 48 bits are a record number, the high 16 its sequence.
inline uint64_t ReferencedRecord(uint64_t reference) {
    return reference & 0xFFFFFFFFFFFFull;
}
inline uint16_t ReferencedSequence(uint64_t reference) {
    return static_cast<uint16_t>(reference >> 48);
}

struct MftRecordHeader {
    uint16_t sequence = 0;
    uint16_t flags = 0;
    uint64_t baseReference = 0;  // 0 in a base record
    uint32_t firstAttribute = 0;
    uint32_t bytesInUse = 0;
};

// The header of a fixed-up record; of a record not in use only the sequence and the flags.
// A record in use that stores its own number (NTFS 3.1) must store number: another one
// means the $MFT's runs led to the wrong clusters (a BadMftLayout fault). Faults of the
// bytes' kind for a header that breaks the layout.
MftRecordHeader ParseRecordHeader(const MftBytes& record, uint32_t number);

struct MftAttribute {
    uint32_t type = 0;
    bool nonResident = false;
    bool named = false;
    uint16_t flags = 0;
    MftBytes value{{}, MftError::BadRecord};  // resident value, or the mapping pairs
    // Non-resident only; the sizes are meaningful in the segment where lowestVcn is 0.
    int64_t lowestVcn = 0;
    int64_t highestVcn = -1;
    uint64_t allocatedSize = 0;
    uint64_t dataSize = 0;
    uint64_t initializedSize = 0;
    uint64_t compressedSize = 0;  // clusters really held when compressed or sparse

    // Bytes the attribute occupies: a resident value counts at its 8-byte-aligned length.
    uint64_t SizeOnDisk() const;
    uint64_t Length() const { return nonResident ? dataSize : value.Size(); }
};

// The attributes of a fixed-up record, in order, up to the end marker.
class MftAttributeReader {
  public:
    MftAttributeReader(const MftBytes& record, const MftRecordHeader& header);
    // False after the end marker; faults when an attribute breaks the record's bounds.
    bool Next(MftAttribute& attribute);

  private:
    MftBytes used_{{}, MftError::BadRecord};
    size_t at_ = 0;
};

}  // namespace scan
