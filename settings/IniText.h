// The settings file's text as lines under [section] headings, in UTF-8 bytes or UTF-16 units:
// what setting one key (IniEdit) and rewriting the exclusion list's section share.
#pragma once

#include <string>
#include <string_view>

namespace settings::ini {

template <typename Char>
using View = std::basic_string_view<Char>;

// Without the blanks, tabs and carriage returns around it.
template <typename Char>
View<Char> Trimmed(View<Char> s) {
    const auto blank = [](Char c) { return c == ' ' || c == '\t' || c == '\r'; };
    while (!s.empty() && blank(s.front())) s.remove_prefix(1);
    while (!s.empty() && blank(s.back())) s.remove_suffix(1);
    return s;
}

// Whether text is the ASCII name, letters compared ignoring case.
template <typename Char>
bool SameName(View<Char> text, std::string_view ascii) {
    const auto folded = [](char32_t c) { return c >= 'A' && c <= 'Z' ? c + 32 : c; };
    if (text.size() != ascii.size()) return false;
    for (size_t i = 0; i < text.size(); ++i)
        if (folded(static_cast<char32_t>(text[i])) != folded(static_cast<unsigned char>(ascii[i])))
            return false;
    return true;
}

// Little-endian UTF-16 bytes (after the byte-order mark) as units, an odd last byte dropped.
inline std::u16string Utf16Units(std::string_view bytes) {
    std::u16string units;
    units.reserve(bytes.size() / 2);
    for (size_t i = 0; i + 1 < bytes.size(); i += 2)
        units += static_cast<char16_t>(static_cast<unsigned char>(bytes[i]) |
                                       static_cast<unsigned char>(bytes[i + 1]) << 8);
    return units;
}

inline std::string Utf16Bytes(std::u16string_view units) {
    std::string bytes;
    bytes.reserve(units.size() * 2);
    for (const char16_t unit : units) {
        bytes += static_cast<char>(unit & 0xFF);
        bytes += static_cast<char>(unit >> 8);
    }
    return bytes;
}

}  // namespace settings::ini
