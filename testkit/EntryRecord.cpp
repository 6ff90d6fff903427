/*
 * Converts EntryRecord to and from its 320 stored bytes field by field, little-endian, so the
 * bytes depend neither on the host's byte order nor on struct padding. The eleven 32-bit words
 * fill offsets 0 to 43 in field order, and the three byte arrays are copied unchanged at their
 * offsets.
 */
#include "testkit/EntryRecord.h"

#include <cstring>

namespace scan {
namespace {

void Put32(uint8_t* out, uint32_t value) {
    // Lowest byte first: 0x11223344 is stored as 44 33 22 11.
    for (int i = 0; i < 4; ++i) out[i] = static_cast<uint8_t>(value >> (8 * i));
}

uint32_t Get32(const uint8_t* in) {
    uint32_t value = 0;
    for (int i = 0; i < 4; ++i) value |= static_cast<uint32_t>(in[i]) << (8 * i);
    return value;
}

}  // namespace

EntryBytes EncodeEntryRecord(const EntryRecord& r) {
    EntryBytes b{};
    // Must stay in the order of the fields' offsets: word i lands at byte 4*i, so the size's high
    // word at 28 comes before its low word at 32.
    const uint32_t words[] = {r.dwFileAttributes,
                              r.ftCreationTime.low,
                              r.ftCreationTime.high,
                              r.ftLastAccessTime.low,
                              r.ftLastAccessTime.high,
                              r.ftLastWriteTime.low,
                              r.ftLastWriteTime.high,
                              r.nFileSizeHigh,
                              r.nFileSizeLow,
                              r.dwReserved0,
                              r.dwReserved1};
    for (size_t i = 0; i < std::size(words); ++i) Put32(b.data() + 4 * i, words[i]);
    std::memcpy(b.data() + offsetof(EntryRecord, cFileName), r.cFileName, sizeof r.cFileName);
    std::memcpy(b.data() + offsetof(EntryRecord, cAlternateFileName), r.cAlternateFileName,
                sizeof r.cAlternateFileName);
    std::memcpy(b.data() + offsetof(EntryRecord, padding), r.padding, sizeof r.padding);
    return b;
}

EntryRecord DecodeEntryRecord(const EntryBytes& b) {
    EntryRecord r{};
    // The same order as in EncodeEntryRecord; any difference would swap fields on the way back.
    uint32_t* words[] = {&r.dwFileAttributes,
                         &r.ftCreationTime.low,
                         &r.ftCreationTime.high,
                         &r.ftLastAccessTime.low,
                         &r.ftLastAccessTime.high,
                         &r.ftLastWriteTime.low,
                         &r.ftLastWriteTime.high,
                         &r.nFileSizeHigh,
                         &r.nFileSizeLow,
                         &r.dwReserved0,
                         &r.dwReserved1};
    for (size_t i = 0; i < std::size(words); ++i) *words[i] = Get32(b.data() + 4 * i);
    std::memcpy(r.cFileName, b.data() + offsetof(EntryRecord, cFileName), sizeof r.cFileName);
    std::memcpy(r.cAlternateFileName, b.data() + offsetof(EntryRecord, cAlternateFileName),
                sizeof r.cAlternateFileName);
    std::memcpy(r.padding, b.data() + offsetof(EntryRecord, padding), sizeof r.padding);
    return r;
}

void StoreRecordSize(EntryRecord& record, int64_t size) {
    // The cast keeps the two's-complement bits; 5,000,000,000 splits into high word 1 and low word
    // 0x2A05F200.
    const auto bits = static_cast<uint64_t>(size);
    record.nFileSizeLow = static_cast<uint32_t>(bits);
    record.nFileSizeHigh = static_cast<uint32_t>(bits >> 32);
}

}  // namespace scan
