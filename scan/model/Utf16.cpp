/*
 * Converts between UTF-16 code units and UTF-8 bytes one character at a time. WriteUtf8 joins
 * surrogate pairs and emits bytes through PutUtf8, while FromUtf8 decodes one sequence with
 * DecodeUtf8 and appends it with PutUtf16. Whatever cannot be a code point becomes U+FFFD, so both
 * directions accept any input.
 */
#include "scan/model/Utf16.h"

namespace scan {
namespace {

// Writes the character's bytes at p; returns the end of them.
char* PutUtf8(char32_t c, char* p) {
    if (c < 0x80) {
        *p++ = static_cast<char>(c);
    } else if (c < 0x800) {
        *p++ = static_cast<char>(0xC0 | (c >> 6));
        *p++ = static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        *p++ = static_cast<char>(0xE0 | (c >> 12));
        *p++ = static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        *p++ = static_cast<char>(0x80 | (c & 0x3F));
    } else {
        *p++ = static_cast<char>(0xF0 | (c >> 18));
        *p++ = static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        *p++ = static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        *p++ = static_cast<char>(0x80 | (c & 0x3F));
    }
    return p;
}

void PutUtf16(char32_t c, std::u16string& out) {
    if (c < 0x10000) {
        out += static_cast<char16_t>(c);
    } else {
        // The value above the BMP, less 0x10000, is 20 bits split ten and ten: U+1F600 leaves
        // 0xF600, giving 0xD83D then 0xDE00.
        c -= 0x10000;
        out += static_cast<char16_t>(0xD800 + (c >> 10));
        out += static_cast<char16_t>(0xDC00 + (c & 0x3FF));
    }
}

// The code point starting at text[i] and its length in bytes; 0xFFFD and 1 when invalid.
std::pair<char32_t, size_t> DecodeUtf8(std::string_view text, size_t i) {
    const auto lead = static_cast<unsigned char>(text[i]);
    if (lead < 0x80) return {lead, 1};
    // Continuation bytes and the overlong leads 0xC0 and 0xC1 (0x80 to 0xC1), and 0xF5 and up, get
    // length 0 and are rejected as one invalid byte.
    const size_t length = lead >= 0xF5   ? 0
                          : lead >= 0xF0 ? 4
                          : lead >= 0xE0 ? 3
                          : lead >= 0xC2 ? 2
                                         : 0;
    if (length == 0 || i + length > text.size()) return {0xFFFD, 1};
    // 0x7F >> length keeps the lead's payload bits: 0x1F for two bytes, 0x0F for three, 0x07 for
    // four.
    char32_t c = lead & (0x7F >> length);
    for (size_t k = 1; k < length; ++k) {
        const auto next = static_cast<unsigned char>(text[i + k]);
        if ((next & 0xC0) != 0x80) return {0xFFFD, 1};
        c = (c << 6) | (next & 0x3F);
    }
    // The smallest value each length may encode. E0 80 80 decodes to 0, below 0x800, so it is
    // rejected like surrogates and values past U+10FFFF.
    const char32_t least[] = {0, 0, 0x80, 0x800, 0x10000};
    if (c < least[length] || c > 0x10FFFF || (c >= 0xD800 && c < 0xE000)) return {0xFFFD, 1};
    return {c, length};
}

}  // namespace

std::string ToUtf8(std::u16string_view text) {
    std::string out;
    out.reserve(text.size());
    AppendUtf8(text, out);
    return out;
}

void AppendUtf8(std::u16string_view text, std::string& out) {
    // Written through a pointer into room for the longest result, then cut to its length.
    const size_t start = out.size();
    // A BMP unit makes at most three bytes, and a pair of two units makes four, so 3 per unit
    // never overflows.
    out.resize(start + 3 * text.size());
    char* const end = WriteUtf8(text, out.data() + start);
    out.resize(static_cast<size_t>(end - out.data()));
}

char* WriteUtf8(std::u16string_view text, char* p) {
    for (size_t i = 0; i < text.size(); ++i) {
        char32_t c = text[i];
        // A high surrogate joins only with a following low one. Any other surrogate unit becomes
        // U+FFFD.
        if (c >= 0xD800 && c < 0xDC00 && i + 1 < text.size() && text[i + 1] >= 0xDC00 &&
            text[i + 1] < 0xE000) {
            c = 0x10000 + ((c - 0xD800) << 10) + (text[++i] - 0xDC00);
        } else if (c >= 0xD800 && c < 0xE000) {
            c = 0xFFFD;
        }
        p = PutUtf8(c, p);
    }
    return p;
}

std::u16string FromUtf8(std::string_view text) {
    std::u16string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size();) {
        const auto [c, length] = DecodeUtf8(text, i);
        PutUtf16(c, out);
        i += length;
    }
    return out;
}

}  // namespace scan
