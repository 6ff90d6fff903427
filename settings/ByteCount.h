// A count of bytes as users type it, on the command line (/minsize=) and in the 重复文件 page's
// minimum: decimal digits, optionally followed by K, M or G (any case, 1K = 1024 bytes), and
// in the window also KB, MB or GB with a blank before the unit.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace settings {

// None for anything else or a count beyond 64 bits.
std::optional<uint64_t> ParseByteCount(const std::wstring& text);

// The count in the largest unit that holds it whole: "1M", "512K", "1000".
std::wstring ByteCountText(uint64_t bytes);

}  // namespace settings
