// What the harnesses share: text from the fuzzer's bytes, and a check whose failure is a
// finding.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace fuzz {

// The bytes as UTF-16LE code units, the form Windows hands the program its command line and
// settings in; an odd last byte is dropped.
inline std::wstring WideText(const uint8_t* data, size_t size) {
    std::wstring text(size / 2, L'\0');
    for (size_t i = 0; i < text.size(); ++i) {
        text[i] = static_cast<wchar_t>(data[2 * i] | data[2 * i + 1] << 8);
    }
    return text;
}

// A broken promise of the code under test: reported and ended like a crash, so the fuzzer
// keeps the input.
inline void Require(bool holds, const char* promise) {
    if (holds) return;
    std::fprintf(stderr, "broken promise: %s\n", promise);
    std::abort();
}

}  // namespace fuzz
