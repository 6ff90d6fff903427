// Every text made of a number, a size or a share: pure functions of the numbers and the
// user's separators. Each text has one implementation, which appends UTF-8: the exports write
// it as it is and the window widens the few cells it shows (the Format* forms).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "scan/model/SizeMath.h"

namespace scan {

// The user's regional separators as UTF-8, passed in so the functions stay pure.
struct NumberSeparators {
    std::string thousands = ",";
    std::string decimal = ".";
};

// All digits, no grouping: "1234567".
void AppendDecimal(uint64_t value, std::string& out);
// All digits grouped by threes: "1,234,567".
void AppendGrouped(uint64_t value, std::string_view thousands, std::string& out);
// "1023Byte", "2KB", "1.5MB", "5,120.0GB".
void AppendSizeText(Size size, const NumberSeparators& separators, std::string& out);
// Part's share of whole as "12.35%": two decimals rounded halves away from zero, no grouping;
// "- %" when whole is 0.
void AppendShareText(Size part, Size whole, std::string_view decimal, std::string& out);
// A share as a plain number of percent with its three exact decimals: "81.034", "100.000".
void AppendSharePercent(Share share, std::string& out);

// The same texts as wide strings, for the window.
std::wstring FormatGrouped(uint64_t value, std::string_view thousands);
std::wstring FormatSize(Size size, const NumberSeparators& separators);
std::wstring FormatShareText(Size part, Size whole, std::string_view decimal);

}  // namespace scan
