/*
 * Walks the list entry by entry, advancing by each entry's own length field, and builds one
 * MftListEntry per entry. A length below the 0x1A header faults, so every step moves forward.
 */
#include "scan/ntfs/MftAttributeList.h"

namespace scan {

std::vector<MftListEntry> ParseAttributeList(const MftBytes& list) {
    constexpr size_t kEntryHeader = 0x1A;
    std::vector<MftListEntry> entries;
    for (size_t at = 0; at < list.Size();) {
        const MftBytes entry = list.Sub(at, list.Size() - at);
        const uint16_t length = entry.U16(4);
        if (length < kEntryHeader) entry.Fail("an attribute list entry is too short");
        const MftBytes e = entry.Sub(0, length);
        const uint8_t nameLength = e.U8(6);
        // The name is only bounds-checked against the entry; whether it exists is all that is
        // kept.
        if (nameLength != 0) e.Sub(e.U8(7), 2 * size_t{nameLength});
        entries.push_back({e.U32(0), nameLength != 0, static_cast<int64_t>(e.U64(8)), e.U64(0x10)});
        at += length;
    }
    return entries;
}

}  // namespace scan
