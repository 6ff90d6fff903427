#include "commands/Utf8Numbers.h"

#include "scan/Utf16.h"

namespace commands {

namespace {

// The digits of value at the end of the buffer; returns where they start.
char* DigitsBefore(char* end, uint64_t value) {
    char* p = end;
    do {
        *--p = static_cast<char>('0' + value % 10);
        value /= 10;
    } while (value != 0);
    return p;
}

}  // namespace

void AppendDecimal(uint64_t value, std::string& out) {
    char digits[20];
    out.append(DigitsBefore(digits + sizeof digits, value), digits + sizeof digits);
}

void AppendGrouped(uint64_t value, std::string_view thousands, std::string& out) {
    char digits[20];
    char* const end = digits + sizeof digits;
    const char* p = DigitsBefore(end, value);
    // The first group holds one to three digits, every later one three.
    const size_t first = static_cast<size_t>(end - p - 1) % 3 + 1;
    out.append(p, first);
    for (p += first; p != end; p += 3) {
        out += thousands;
        out.append(p, 3);
    }
}

Utf8Separators::Utf8Separators(const scan::NumberSeparators& separators)
    : thousands(scan::ToUtf8(scan::ToUtf16(separators.thousands))),
      decimal(scan::ToUtf8(scan::ToUtf16(separators.decimal))) {}

namespace {

// value / unit rounded halves up to `decimals` (0 or 1), in units of 10^-decimals.
uint64_t RoundedUnits(uint64_t value, uint64_t unit, int decimals) {
    const uint64_t scale = decimals == 0 ? 1 : 10;
    return value / unit * scale + (2 * (value % unit) * scale + unit) / (2 * unit);
}

void AppendTenths(uint64_t tenths, const Utf8Separators& separators, std::string& out) {
    AppendGrouped(tenths / 10, separators.thousands, out);
    out += separators.decimal;
    out += static_cast<char>('0' + tenths % 10);
}

}  // namespace

void AppendSizeText(scan::Size size, const Utf8Separators& separators, std::string& out) {
    constexpr scan::Size kKilo = 1024, kMega = 1048576, kGiga = 1073741824;
    if (size < kKilo) {
        if (size < 0) out += '-';
        AppendDecimal(
            size < 0 ? uint64_t{0} - static_cast<uint64_t>(size) : static_cast<uint64_t>(size),
            out);
        out += "Byte";
        return;
    }
    const auto value = static_cast<uint64_t>(size);
    if (size < kMega) {
        AppendGrouped(RoundedUnits(value, kKilo, 0), separators.thousands, out);
        out += "KB";
    } else {
        AppendTenths(RoundedUnits(value, size < kGiga ? kMega : kGiga, 1), separators, out);
        out += size < kGiga ? "MB" : "GB";
    }
}

void AppendSharePercent(scan::Share share, std::string& out) {
    if (share < 0) {
        out += '-';
        share = -share;
    }
    AppendDecimal(static_cast<uint64_t>(share / 1000), out);
    const auto fraction = static_cast<int>(share % 1000);
    out += '.';
    out += static_cast<char>('0' + fraction / 100);
    out += static_cast<char>('0' + fraction / 10 % 10);
    out += static_cast<char>('0' + fraction % 10);
}

void AppendShareNumber(scan::Share share, std::string_view decimal, std::string& out) {
    const uint64_t magnitude =
        share < 0 ? uint64_t{0} - static_cast<uint64_t>(share) : static_cast<uint64_t>(share);
    const uint64_t hundredths = (magnitude + 5) / 10;
    if (share < 0 && hundredths > 0) out += '-';
    AppendDecimal(hundredths / 100, out);
    out += decimal;
    out += static_cast<char>('0' + hundredths % 100 / 10);
    out += static_cast<char>('0' + hundredths % 10);
}

}  // namespace commands
