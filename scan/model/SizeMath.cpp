/*
 * Computes shares in exact integer arithmetic. When part times 100000 overflows 64 bits, Multiply
 * forms the 128-bit product from 32-bit halves and Divide reduces it by long division. The
 * quotient is then clamped to Share's range.
 */
#include "scan/model/SizeMath.h"

#include <limits>

namespace scan {
namespace {

constexpr uint64_t kShareScale = 100000;

struct Wide {
    uint64_t high;
    uint64_t low;
};

Wide Multiply(uint64_t a, uint64_t b) {
    const uint64_t aLo = a & 0xFFFFFFFFu, aHi = a >> 32;
    const uint64_t bLo = b & 0xFFFFFFFFu, bHi = b >> 32;
    const uint64_t lolo = aLo * bLo;
    const uint64_t hilo = aHi * bLo;
    const uint64_t lohi = aLo * bHi;
    const uint64_t cross = (lolo >> 32) + (hilo & 0xFFFFFFFFu) + lohi;
    const uint64_t low = (cross << 32) | (lolo & 0xFFFFFFFFu);
    const uint64_t high = aHi * bHi + (hilo >> 32) + (cross >> 32);
    return {high, low};
}

// Long division; the caller guarantees n.high < d, so the quotient fits 64 bits.
uint64_t Divide(Wide n, uint64_t d) {
    uint64_t remainder = n.high;
    uint64_t quotient = 0;
    for (int bit = 63; bit >= 0; --bit) {
        // carry is the bit about to leave the remainder. When it is set, the true remainder is at
        // least 2^64 and so above d, and the wrapping subtraction still gives the right value.
        const bool carry = (remainder >> 63) != 0;
        remainder = (remainder << 1) | ((n.low >> bit) & 1u);
        quotient <<= 1;
        if (carry || remainder >= d) {
            remainder -= d;
            quotient |= 1u;
        }
    }
    return quotient;
}

}  // namespace

Size MakeSize(int64_t high, int64_t low) {
    return static_cast<Size>((static_cast<uint64_t>(high) << 32) + static_cast<uint64_t>(low));
}

Share ShareScaled(Size part, Size whole) {
    const bool negative = (part < 0) != (whole < 0);
    const uint64_t p = Magnitude(part), w = Magnitude(whole);
    uint64_t quotient;
    if (p <= std::numeric_limits<uint64_t>::max() / kShareScale) {
        // One part of three gives 100000 / 3 = 33333, that is 33.333 %.
        quotient = p * kShareScale / w;
    } else {
        const Wide product = Multiply(p, kShareScale);
        // A high word at least w means the quotient needs more than 64 bits, so it saturates; the
        // clamp below caps it at the largest Share.
        quotient = product.high >= w ? std::numeric_limits<uint64_t>::max() : Divide(product, w);
    }
    constexpr auto kMax = static_cast<uint64_t>(std::numeric_limits<Share>::max());
    if (quotient > kMax) quotient = kMax;
    const auto share = static_cast<Share>(quotient);
    return negative ? -share : share;
}

}  // namespace scan
