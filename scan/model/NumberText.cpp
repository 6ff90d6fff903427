/*
 * Turns byte counts and shares into display text by appending UTF-8 to the caller's string. The
 * size text picks Byte, KB, MB or GB by binary thresholds and rounds with RoundedUnits. The share
 * texts read the thousandths of a percent that ShareScaled yields. Each Format* function builds
 * its text through the matching Append form, then widens it.
 */
#include "scan/model/NumberText.h"

#include <charconv>

#include "scan/model/Utf16.h"

namespace scan {
namespace {

// The decimal digits of value, in buffer.
std::string_view Digits(uint64_t value, char (&buffer)[20]) {
    // Twenty characters hold any uint64_t, whose largest value has 20 digits, so to_chars always
    // has room.
    const std::to_chars_result end = std::to_chars(buffer, buffer + 20, value);
    return {buffer, static_cast<size_t>(end.ptr - buffer)};
}

// value / unit rounded halves up, in units of 10^-decimals (decimals 0 or 1).
uint64_t RoundedUnits(uint64_t value, uint64_t unit, int decimals) {
    const uint64_t scale = decimals == 0 ? 1 : 10;
    const uint64_t whole = value / unit;
    const uint64_t rest = value % unit;  // cannot overflow below: unit <= 2^30
    // Adding unit to twice the remainder rounds halves up. For 1,572,864 bytes in MB with one
    // decimal, whole is 1 and rest is 524,288, so (10,485,760 + 1,048,576) / 2,097,152 = 5, giving
    // 15 tenths, shown as 1.5MB.
    return whole * scale + (2 * rest * scale + unit) / (2 * unit);
}

// A number of tenths with one decimal: "1,234.5".
void AppendTenths(uint64_t tenths, const NumberSeparators& separators, std::string& out) {
    AppendGrouped(tenths / 10, separators.thousands, out);
    out += separators.decimal;
    out += static_cast<char>('0' + tenths % 10);
}

std::wstring Widened(const std::string& utf8) {
    return ToWide(FromUtf8(utf8));
}

}  // namespace

void AppendDecimal(uint64_t value, std::string& out) {
    char buffer[20];
    out += Digits(value, buffer);
}

void AppendGrouped(uint64_t value, std::string_view thousands, std::string& out) {
    char buffer[20];
    const std::string_view digits = Digits(value, buffer);
    // For 1234567 the seven digits give a first group of (7 - 1) % 3 + 1 = 1, so the text is
    // 1,234,567; zero gives the single digit 0.
    const size_t first = (digits.size() - 1) % 3 + 1;  // the other groups hold three
    out += digits.substr(0, first);
    for (size_t i = first; i < digits.size(); i += 3) {
        out += thousands;
        out += digits.substr(i, 3);
    }
}

void AppendSizeText(Size size, const NumberSeparators& separators, std::string& out) {
    constexpr Size kKilo = 1024, kMega = 1048576, kGiga = 1073741824;
    // Negative sizes of any magnitude also land here and print as a sign and plain digits of
    // bytes.
    if (size < kKilo) {
        if (size < 0) out += '-';
        AppendDecimal(Magnitude(size), out);
        out += "Byte";
        return;
    }
    const auto value = static_cast<uint64_t>(size);
    if (size < kMega) {
        AppendGrouped(RoundedUnits(value, kKilo, 0), separators.thousands, out);
        out += "KB";
    } else if (size < kGiga) {
        AppendTenths(RoundedUnits(value, kMega, 1), separators, out);
        out += "MB";
    } else {
        AppendTenths(RoundedUnits(value, kGiga, 1), separators, out);
        out += "GB";
    }
}

void AppendShareText(Size part, Size whole, std::string_view decimal, std::string& out) {
    if (whole == 0) {
        out += "- %";
        return;
    }
    const Share share = ShareScaled(part, whole);
    // Adding 5 before dividing by 10 rounds the magnitude to hundredths: a share of 12,345 becomes
    // 1,235, shown as 12.35%. A negative share that rounds to zero gets no sign.
    const uint64_t hundredths = (Magnitude(share) + 5) / 10;
    if (share < 0 && hundredths > 0) out += '-';
    AppendDecimal(hundredths / 100, out);
    out += decimal;
    out += static_cast<char>('0' + hundredths / 10 % 10);
    out += static_cast<char>('0' + hundredths % 10);
    out += '%';
}

void AppendSharePercent(Share share, std::string& out) {
    if (share < 0) out += '-';
    const uint64_t magnitude = Magnitude(share);
    // Always a '.' here, never the user's separator: 81,034 thousandths prints 81.034.
    AppendDecimal(magnitude / 1000, out);
    out += '.';
    out += static_cast<char>('0' + magnitude / 100 % 10);
    out += static_cast<char>('0' + magnitude / 10 % 10);
    out += static_cast<char>('0' + magnitude % 10);
}

std::wstring FormatGrouped(uint64_t value, std::string_view thousands) {
    std::string text;
    AppendGrouped(value, thousands, text);
    return Widened(text);
}

std::wstring FormatSize(Size size, const NumberSeparators& separators) {
    std::string text;
    AppendSizeText(size, separators, text);
    return Widened(text);
}

std::wstring FormatShareText(Size part, Size whole, std::string_view decimal) {
    std::string text;
    AppendShareText(part, whole, decimal, text);
    return Widened(text);
}

}  // namespace scan
