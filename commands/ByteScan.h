// Whether a text holds any of a few ASCII bytes, tested eight bytes at a time: the exports ask
// it of every cell they write, and a byte-by-byte loop was a fifth of an export's time.
#pragma once

#include <cstdint>
#include <cstring>
#include <string_view>

namespace commands {

inline bool ContainsAnyByte(std::string_view text, std::string_view bytes) {
    constexpr uint64_t kOnes = 0x0101010101010101ull, kHighs = kOnes * 0x80;
    size_t i = 0;
    for (; i + 8 <= text.size(); i += 8) {
        uint64_t word;
        std::memcpy(&word, text.data() + i, 8);
        uint64_t hits = 0;
        for (const char byte : bytes) {
            // A byte of x is zero where the word holds `byte`; this finds whether any is.
            const uint64_t x = word ^ (kOnes * static_cast<unsigned char>(byte));
            hits |= (x - kOnes) & ~x & kHighs;
        }
        if (hits != 0) return true;
    }
    // The last few bytes one by one: find_first_of would call memchr on the set for each.
    for (; i < text.size(); ++i)
        for (const char byte : bytes)
            if (text[i] == byte) return true;
    return false;
}

}  // namespace commands
