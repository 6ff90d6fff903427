// Sizes and shares: pure functions, exact integer arithmetic. Their texts: NumberText.h.
#pragma once

#include <cstdint>

namespace scan {

using Size = int64_t;   // a byte count; never negative for a real entry
using Share = int64_t;  // thousandths of a percent: 100000 is 100 %

// The absolute value, exact also for the most negative one.
inline uint64_t Magnitude(int64_t v) {
    return v < 0 ? uint64_t{0} - static_cast<uint64_t>(v) : static_cast<uint64_t>(v);
}

// High and low carry the record's 32-bit size words, zero-extended.
Size MakeSize(int64_t high, int64_t low);

// Part * 100000 / Whole, truncated toward zero; exact for every 64-bit size.
// Whole must not be 0.
Share ShareScaled(Size part, Size whole);

}  // namespace scan
