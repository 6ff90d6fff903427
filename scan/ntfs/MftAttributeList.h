// The $ATTRIBUTE_LIST of a file whose attributes do not fit in one record: which record holds
// each attribute (or each segment of a long one).
#pragma once

#include <cstdint>
#include <vector>

#include "scan/ntfs/MftBytes.h"

namespace scan {

// Far beyond any real list (a list entry is at least 26 bytes for one attribute segment).
constexpr uint64_t kLongestAttributeList = uint64_t{4} << 20;

struct MftListEntry {
    uint32_t type;
    bool named;
    int64_t lowestVcn;
    uint64_t reference;  // of the record that holds the attribute
};

// Faults (of the bytes' kind) when an entry leaves the list.
std::vector<MftListEntry> ParseAttributeList(const MftBytes& list);

}  // namespace scan
