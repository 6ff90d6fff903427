// Numbers written straight into a UTF-8 buffer, without locale or printf: the exports make
// millions of them.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "commands/TextBuffer.h"
#include "scan/model/SizeMath.h"

namespace commands {

// All digits, no grouping.
void AppendDecimal(uint64_t value, TextBuffer& out);

// All digits grouped by threes with the given separator (UTF-8).
void AppendGrouped(uint64_t value, std::string_view thousands, TextBuffer& out);

// The regional separators as UTF-8, converted once for a whole export.
struct Utf8Separators {
    explicit Utf8Separators(const scan::NumberSeparators& separators);
    std::string thousands, decimal;
};

// What scan::FormatSize makes ("1023Byte", "2KB", "1.5MB", "5,120.0GB"), straight as UTF-8.
void AppendSizeText(scan::Size size, const Utf8Separators& separators, TextBuffer& out);

// A share as a plain number of percent with its three exact decimals: "81.034", "100.000".
void AppendSharePercent(scan::Share share, TextBuffer& out);

// What scan::FormatShareNumber makes: two decimals, rounded, with the given separator.
void AppendShareNumber(scan::Share share, std::string_view decimal, TextBuffer& out);

}  // namespace commands
