#include "commands/Utf8Numbers.h"

#include <cstring>

#include "scan/model/Utf16.h"

namespace commands {

namespace {

constexpr char kPairs[] =
    "00010203040506070809101112131415161718192021222324252627282930313233343536373839"
    "40414243444546474849505152535455565758596061626364656667686970717273747576777879"
    "8081828384858687888990919293949596979899";

// Two digits of value (below 100) ending at end.
void PairBefore(char* end, uint32_t value) {
    std::memcpy(end - 2, kPairs + value * 2, 2);
}

// The digits of value at the end of the buffer; returns where they start. Four digits a step,
// made as two pairs that do not wait for each other: a pair a step made every digit wait for
// the division before it.
char* DigitsBefore(char* end, uint64_t value) {
    char* p = end;
    while (value >= 10000) {
        const uint64_t rest = value / 10000;
        const auto four = static_cast<uint32_t>(value - rest * 10000);
        PairBefore(p, four % 100);
        PairBefore(p - 2, four / 100);
        p -= 4;
        value = rest;
    }
    auto small = static_cast<uint32_t>(value);
    if (small >= 100) {
        PairBefore(p, small % 100);
        p -= 2;
        small /= 100;
    }
    if (small >= 10) {
        PairBefore(p, small);
        return p - 2;
    }
    *--p = static_cast<char>('0' + small);
    return p;
}

// A number's decimal digits, with room after the last for a copy of three from the first.
struct Digits {
    explicit Digits(uint64_t value) : first(DigitsBefore(end, value)) {}
    char bytes[22];
    char* const end = bytes + 20;
    const char* const first;
};

// A number's text written straight into the output, in room reserved for the longest one (a
// sign, 20 digits in seven groups, a decimal separator and digit, a unit of four). A
// separator's bytes past kLongest are dropped: Windows allows three characters, at most nine
// bytes.
class NumberText {
  public:
    static constexpr size_t kLongest = 16;

    explicit NumberText(TextBuffer& out)
        : out_(out), end_(out.Reserve(1 + 20 + 6 * kLongest + kLongest + 1 + 4)) {}
    ~NumberText() { out_.Commit(end_); }
    NumberText(const NumberText&) = delete;
    NumberText& operator=(const NumberText&) = delete;

    void Put(char c) { *end_++ = c; }
    // Two digits of value, below 100.
    void PutPair(uint32_t value) {
        end_ += 2;
        PairBefore(end_, value);
    }
    void Put(std::string_view text) {
        for (const char c : text.substr(0, kLongest)) *end_++ = c;
    }
    void PutDecimal(uint64_t value) {
        if (value < 10000) {
            PutBelow10000(static_cast<uint32_t>(value));
            return;
        }
        const Digits digits(value);
        for (const char* p = digits.first; p != digits.end;) *end_++ = *p++;
    }
    void PutGrouped(uint64_t value, std::string_view thousands) {
        if (value < 1000) {
            PutBelow10000(static_cast<uint32_t>(value));
            return;
        }
        const Digits digits(value);
        const char* p = digits.first;
        // The first group holds one to three digits, every later one three; three bytes are
        // copied each time and the pointer moves on by the group.
        const size_t first = static_cast<size_t>(digits.end - p - 1) % 3 + 1;
        std::memcpy(end_, p, 3);
        end_ += first;
        for (p += first; p != digits.end; p += 3) {
            Put(thousands);
            std::memcpy(end_, p, 3);
            end_ += 3;
        }
    }

  private:
    // Most numbers of a row (shares, sizes in their unit) are short: written in place, with
    // no copy from a buffer of digits.
    void PutBelow10000(uint32_t value) {
        if (value < 10) {
            Put(static_cast<char>('0' + value));
        } else if (value < 100) {
            PutPair(value);
        } else if (value < 1000) {
            Put(static_cast<char>('0' + value / 100));
            PutPair(value % 100);
        } else {
            PutPair(value / 100);
            PutPair(value % 100);
        }
    }

    TextBuffer& out_;
    char* end_;
};

}  // namespace

void AppendDecimal(uint64_t value, TextBuffer& out) {
    NumberText text(out);
    text.PutDecimal(value);
}

void AppendGrouped(uint64_t value, std::string_view thousands, TextBuffer& out) {
    NumberText text(out);
    text.PutGrouped(value, thousands);
}

Utf8Separators::Utf8Separators(const scan::NumberSeparators& separators)
    : thousands(scan::ToUtf8(scan::ToUtf16(separators.thousands))),
      decimal(scan::ToUtf8(scan::ToUtf16(separators.decimal))) {}

namespace {

// value / 2^shift rounded halves up to `decimals` (0 or 1), in units of 10^-decimals. The
// units are powers of two: shifts, where a division by a unit chosen at run time took half
// the time of a size's text.
uint64_t RoundedUnits(uint64_t value, int shift, int decimals) {
    const uint64_t scale = decimals == 0 ? 1 : 10;
    const uint64_t rest = value & ((uint64_t{1} << shift) - 1);
    return (value >> shift) * scale + ((2 * rest * scale + (uint64_t{1} << shift)) >> (shift + 1));
}

}  // namespace

void AppendSizeText(scan::Size size, const Utf8Separators& separators, TextBuffer& out) {
    constexpr scan::Size kKilo = 1024, kMega = 1048576, kGiga = 1073741824;
    NumberText text(out);
    if (size < kKilo) {
        if (size < 0) text.Put('-');
        text.PutDecimal(size < 0 ? uint64_t{0} - static_cast<uint64_t>(size)
                                 : static_cast<uint64_t>(size));
        text.Put("Byte");
    } else if (size < kMega) {
        text.PutGrouped(RoundedUnits(static_cast<uint64_t>(size), 10, 0), separators.thousands);
        text.Put("KB");
    } else {
        const uint64_t tenths =
            RoundedUnits(static_cast<uint64_t>(size), size < kGiga ? 20 : 30, 1);
        text.PutGrouped(tenths / 10, separators.thousands);
        text.Put(separators.decimal);
        text.Put(static_cast<char>('0' + tenths % 10));
        text.Put(size < kGiga ? "MB" : "GB");
    }
}

void AppendSharePercent(scan::Share share, TextBuffer& out) {
    NumberText text(out);
    if (share < 0) {
        text.Put('-');
        share = -share;
    }
    text.PutDecimal(static_cast<uint64_t>(share / 1000));
    const auto fraction = static_cast<int>(share % 1000);
    text.Put('.');
    text.Put(static_cast<char>('0' + fraction / 100));
    text.Put(static_cast<char>('0' + fraction / 10 % 10));
    text.Put(static_cast<char>('0' + fraction % 10));
}

void AppendShareNumber(scan::Share share, std::string_view decimal, TextBuffer& out) {
    const uint64_t magnitude =
        share < 0 ? uint64_t{0} - static_cast<uint64_t>(share) : static_cast<uint64_t>(share);
    NumberText text(out);
    if (share < 0 && magnitude >= 5) text.Put('-');
    // A part's share of its whole stays far below 2^32: 32-bit sums, which the 32-bit build
    // makes in instructions where 64-bit ones are library calls.
    if (magnitude <= 0xFFFFFFF0u) {
        const uint32_t hundredths = (static_cast<uint32_t>(magnitude) + 5) / 10;
        text.PutDecimal(hundredths / 100);
        text.Put(decimal);
        text.PutPair(hundredths % 100);
        return;
    }
    const uint64_t hundredths = (magnitude + 5) / 10;
    text.PutDecimal(hundredths / 100);
    text.Put(decimal);
    text.PutPair(static_cast<uint32_t>(hundredths % 100));
}

}  // namespace commands
