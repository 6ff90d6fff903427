/*
 * Converts between typed byte counts and numbers: ParseByteCount reads leading digits, then an
 * optional unit that becomes a left shift of 10, 20 or 30 bits; ByteCountText prints the largest
 * whole unit.
 */
#include "settings/ByteCount.h"

#include <cwctype>

namespace settings {

std::optional<uint64_t> ParseByteCount(const std::wstring& text) {
    size_t digits = 0;
    uint64_t count = 0;
    for (; digits < text.size() && text[digits] >= L'0' && text[digits] <= L'9'; ++digits) {
        const auto digit = static_cast<uint64_t>(text[digits] - L'0');
        if (count > (UINT64_MAX - digit) / 10) return std::nullopt;
        count = count * 10 + digit;
    }
    if (digits == 0) return std::nullopt;
    std::wstring unit = text.substr(digits);
    if (unit.starts_with(L' ')) unit.erase(0, 1);
    for (wchar_t& c : unit) c = static_cast<wchar_t>(std::towupper(c));
    // Trace of "5 kb": the digits give 5, the unit " kb" loses its blank, becomes "KB" and drops
    // the B, so shift 10 gives 5120; "5B" and "5  K" fail.
    if (unit.size() == 2 && unit.back() == L'B') unit.pop_back();
    int shift = 0;
    if (!unit.empty()) {
        shift = unit == L"K" ? 10 : unit == L"M" ? 20 : unit == L"G" ? 30 : -1;
        if (shift < 0) return std::nullopt;
    }
    if (count > (UINT64_MAX >> shift)) return std::nullopt;
    return count << shift;
}

std::wstring ByteCountText(uint64_t bytes) {
    const wchar_t* const units[] = {L"G", L"M", L"K"};
    for (int i = 0; i < 3; ++i) {
        // Tries 2^30, then 2^20, then 2^10: 524288 gives "512K"; zero skips every unit and prints
        // "0".
        const int shift = 30 - 10 * i;
        if (bytes != 0 && bytes % (uint64_t{1} << shift) == 0)
            return std::to_wstring(bytes >> shift) + units[i];
    }
    return std::to_wstring(bytes);
}

}  // namespace settings
