// The treemap's colours while comparing with a scan file: what grew, shrank or is new
// stands out, what stayed the same is grey.
#pragma once

#include <cstdint>

#include "scan/keep/ScanComparison.h"

namespace views {

constexpr uint32_t kGrownRgb = 0xE04030;
constexpr uint32_t kShrunkRgb = 0x30A050;
constexpr uint32_t kNewRgb = 0xF0B020;
constexpr uint32_t kUnchangedRgb = 0xB4B4B4;

inline uint32_t ChangeRgb(const scan::ScanComparison& comparison, scan::NodeIndex node) {
    if (node >= comparison.Changes().size()) return kUnchangedRgb;
    if (comparison.IsNew(node)) return kNewRgb;
    const int64_t change = comparison.Change(node);
    return change > 0 ? kGrownRgb : change < 0 ? kShrunkRgb : kUnchangedRgb;
}

}  // namespace views
