/*
 * Parses the bytes of one journal read and collects the folders the records name. A read holds an
 * 8-byte next position, then records laid end to end, each opening with its 4-byte length.
 * ParseUsnPage walks the buffer by those lengths and hands each record's exact span to
 * ParseRecord. ParseRecord picks the V2 or V3 field offsets from the major version and reads every
 * field byte by byte. ChangedParents reduces the records to a sorted set of parent references.
 */
#include "scan/ntfs/UsnRecords.h"

#include <algorithm>

namespace scan {
namespace {

// Builds the value from its last byte back to its first, so the bytes 01 02 give 0x0201; callers
// check beforehand that the bytes lie inside the span.
uint64_t LittleEndian(std::span<const uint8_t> bytes, size_t at, size_t width) {
    uint64_t value = 0;
    for (size_t i = width; i-- > 0;) value = value << 8 | bytes[at + i];
    return value;
}

// Where a version's fields lie: the file references' width and the fields after them.
struct RecordLayout {
    size_t idBytes, usnAt, reasonAt, attributesAt, nameLengthAt, nameOffsetAt, headerBytes;
};
// V3 references are 16 bytes rather than 8, so each later field lies 16 bytes further on: usn sits
// at 40 instead of 24.
constexpr RecordLayout kV2{8, 24, 40, 52, 56, 58, 60};
constexpr RecordLayout kV3{16, 40, 56, 68, 72, 74, 76};

UsnFileId IdAt(std::span<const uint8_t> r, size_t at, size_t width) {
    // An 8-byte reference leaves high at 0.
    return {LittleEndian(r, at, 8), width == 16 ? LittleEndian(r, at + 8, 8) : 0};
}

// The record at the start of r (r holds exactly its RecordLength); false when its fields
// lead outside it.
bool ParseRecord(std::span<const uint8_t> r, UsnRecord& record) {
    record.majorVersion = static_cast<uint16_t>(LittleEndian(r, 4, 2));
    if (record.majorVersion != 2 && record.majorVersion != 3) return false;
    const RecordLayout& at = record.majorVersion == 2 ? kV2 : kV3;
    // Every fixed field, the name's length and offset included, lies below headerBytes, so this
    // one check covers all the reads before the name.
    if (r.size() < at.headerBytes) return false;
    record.file = IdAt(r, 8, at.idBytes);
    record.parent = IdAt(r, 8 + at.idBytes, at.idBytes);
    record.usn = static_cast<int64_t>(LittleEndian(r, at.usnAt, 8));
    record.reason = static_cast<uint32_t>(LittleEndian(r, at.reasonAt, 4));
    record.attributes = static_cast<uint32_t>(LittleEndian(r, at.attributesAt, 4));
    const size_t length = LittleEndian(r, at.nameLengthAt, 2),
                 offset = LittleEndian(r, at.nameOffsetAt, 2);
    // The name is UTF-16, so an odd byte length is refused, and it must start after the header and
    // end inside the record. In a 100-byte V2 record, offset 60 with length 40 fits, while length
    // 42 does not.
    if (length % 2 || offset < at.headerBytes || offset > r.size() || length > r.size() - offset)
        return false;
    record.name.resize(length / 2);
    for (size_t i = 0; i < record.name.size(); ++i)
        record.name[i] = static_cast<char16_t>(LittleEndian(r, offset + 2 * i, 2));
    return true;
}

}  // namespace

UsnPage ParseUsnPage(std::span<const uint8_t> bytes) {
    UsnPage page;
    if (bytes.size() < 8) {
        page.broken = true;
        return page;
    }
    page.nextUsn = static_cast<int64_t>(LittleEndian(bytes, 0, 8));
    for (size_t at = 8; at < bytes.size();) {
        const size_t left = bytes.size() - at;
        const uint64_t length = left >= 4 ? LittleEndian(bytes, at, 4) : 0;
        UsnRecord record;
        // A length under 8 is refused, which also keeps at moving forward, so a zero length cannot
        // loop forever. A length past the buffer means the read ended inside a record.
        if (left < 8 || length < 8 || length > left ||
            !ParseRecord(bytes.subspan(at, length), record)) {
            page.broken = true;
            break;
        }
        page.records.push_back(std::move(record));
        at += length;
    }
    return page;
}

std::vector<UsnFileId> ChangedParents(const std::vector<UsnRecord>& records) {
    std::vector<UsnFileId> parents;
    parents.reserve(records.size());
    for (const UsnRecord& record : records) parents.push_back(record.parent);
    const auto before = [](const UsnFileId& a, const UsnFileId& b) {
        return a.high != b.high ? a.high < b.high : a.low < b.low;
    };
    std::sort(parents.begin(), parents.end(), before);
    // After sorting, equal references sit side by side, so std::unique (using UsnFileId's ==)
    // keeps each one once.
    parents.erase(std::unique(parents.begin(), parents.end()), parents.end());
    return parents;
}

}  // namespace scan
