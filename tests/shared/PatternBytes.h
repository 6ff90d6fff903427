// File contents for the duplicate search's fixtures: bytes that differ from a seed's at every
// place, and a copy with one byte changed.
#pragma once

#include <string>

namespace testing_bytes {

inline std::string Pattern(size_t size, char seed) {
    std::string bytes(size, '\0');
    for (size_t i = 0; i < size; ++i) bytes[i] = static_cast<char>(seed + i * 7 + i / 251);
    return bytes;
}

inline std::string Changed(std::string bytes, size_t at) {
    bytes[at] ^= 1;
    return bytes;
}

}  // namespace testing_bytes
