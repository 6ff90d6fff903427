/*
 * Computes both CRC-32s with one table-driven routine; each variant builds its eight tables once,
 * on first call, in a function-local static.
 */
#include "scan/model/Crc32.h"

#include <array>

namespace scan {
namespace {

constexpr uint32_t kCastagnoli = 0x82F63B78;  // reversed polynomials
constexpr uint32_t kIeee = 0xEDB88320;

// Eight tables: a byte's effect moved on by 0 to 7 bytes, so eight bytes fold in at once.
struct Tables {
    std::array<std::array<uint32_t, 256>, 8> t{};
    explicit Tables(uint32_t polynomial) {
        for (uint32_t i = 0; i < 256; ++i) {
            uint32_t c = i;
            for (int bit = 0; bit < 8; ++bit) c = (c >> 1) ^ ((c & 1) ? polynomial : 0);
            t[0][i] = c;
        }
        for (uint32_t i = 0; i < 256; ++i) {
            // t[k][i] is byte i's effect after k more zero bytes, so each byte of a group of eight
            // is looked up by its distance from the group's end.
            for (size_t k = 1; k < 8; ++k) t[k][i] = (t[k - 1][i] >> 8) ^ t[0][t[k - 1][i] & 0xFF];
        }
    }
};

uint32_t Continue(const Tables& tables, uint32_t crc, const void* data, size_t size) {
    const auto& t = tables.t;
    const auto* p = static_cast<const unsigned char*>(data);
    // Inverting here undoes the final inversion, so a previous result continues the checksum:
    // Crc32c(Crc32c(0, a), b) is the checksum of a then b.
    crc = ~crc;
    for (; size >= 8; size -= 8, p += 8) {
        // Only the first four bytes overlap the 32-bit register.
        const uint32_t low = crc ^ (uint32_t{p[0]} | uint32_t{p[1]} << 8 | uint32_t{p[2]} << 16 |
                                    uint32_t{p[3]} << 24);
        crc = t[7][low & 0xFF] ^ t[6][(low >> 8) & 0xFF] ^ t[5][(low >> 16) & 0xFF] ^
              t[4][low >> 24] ^ t[3][p[4]] ^ t[2][p[5]] ^ t[1][p[6]] ^ t[0][p[7]];
    }
    for (; size > 0; --size, ++p) crc = (crc >> 8) ^ t[0][(crc ^ *p) & 0xFF];
    return ~crc;
}

}  // namespace

uint32_t Crc32c(uint32_t crc, const void* data, size_t size) {
    static const Tables tables(kCastagnoli);
    return Continue(tables, crc, data, size);
}

uint32_t Crc32(uint32_t crc, const void* data, size_t size) {
    static const Tables tables(kIeee);
    return Continue(tables, crc, data, size);
}

}  // namespace scan
