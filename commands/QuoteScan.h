// Finds the bytes that make a delimited export quote a field: its separator, a quote and the
// line breaks. The exports write a row first and scan it whole, sixteen bytes at a time where
// the processor has SSE2 and eight elsewhere, counting the separators they wrote themselves; a
// row checked whole costs less than each cell checked, and only a row that holds more is made
// again with each cell quoted as it needs.
#pragma once

#include <cstdint>
#include <cstring>
#include <string_view>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "commands/TextBuffer.h"

namespace commands {

// A byte in every byte of a word.
constexpr uint64_t Spread(char byte) {
    return 0x0101010101010101ull * static_cast<unsigned char>(byte);
}

class QuoteScan {
  public:
    struct Found {
        size_t separators = 0;
        bool others = false;  // a quote or a line break
    };

    constexpr explicit QuoteScan(char separator) : separator_(Spread(separator)) {}

    Found In(std::string_view text) const {
#if defined(__SSE2__)
        if (text.size() >= 16) return InBlocks(text);
#endif
        return InWords(text);
    }

    // Whether a field must be quoted.
    bool Needed(std::string_view field) const {
        const Found found = In(field);
        return found.separators != 0 || found.others;
    }

  private:
    // Eight bytes a step, in plain integer work every processor has.
    Found InWords(std::string_view text) const {
        Found found;
        uint64_t others = 0;
        const auto scanWord = [&](uint64_t word) {
            found.separators += CountMatches(Matches(word, separator_));
            others |= Matches(word, kQuote) | Matches(word, kReturn) | Matches(word, kNewLine);
        };
        size_t i = 0;
        for (; i + 8 <= text.size(); i += 8) {
            uint64_t word;
            std::memcpy(&word, text.data() + i, 8);
            scanWord(word);
        }
        if (i < text.size()) {
            uint64_t word = 0;  // the last few bytes, padded with NULs, which match nothing
            for (size_t k = 0; i + k < text.size(); ++k)
                word |= uint64_t{static_cast<unsigned char>(text[i + k])} << (8 * k);
            scanWord(word);
        }
        found.others = others != 0;
        return found;
    }

#if defined(__SSE2__)
    // Sixteen bytes a step, where the processor compares them at once; the last block is the
    // text's last 16 bytes, the marks of the bytes already scanned shifted out.
    Found InBlocks(std::string_view text) const {
        const __m128i separator = _mm_set1_epi8(static_cast<char>(separator_));
        Found found;
        unsigned others = 0;
        const auto scanBlock = [&](size_t at, unsigned skip) {
            const __m128i block =
                _mm_loadu_si128(reinterpret_cast<const __m128i*>(text.data() + at));
            const __m128i special =
                _mm_or_si128(_mm_cmpeq_epi8(block, _mm_set1_epi8('"')),
                             _mm_or_si128(_mm_cmpeq_epi8(block, _mm_set1_epi8('\r')),
                                          _mm_cmpeq_epi8(block, _mm_set1_epi8('\n'))));
            const auto marks =
                static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(block, separator))) >> skip;
            found.separators += CountBits16(marks);
            others |= static_cast<unsigned>(_mm_movemask_epi8(special)) >> skip;
        };
        size_t i = 0;
        for (; i + 16 <= text.size(); i += 16) scanBlock(i, 0);
        if (i < text.size())
            scanBlock(text.size() - 16, static_cast<unsigned>(i + 16 - text.size()));
        found.others = others != 0;
        return found;
    }

    // The set bits of a 16-bit mask (std::popcount is a library call without popcnt).
    static size_t CountBits16(unsigned x) {
        x -= (x >> 1) & 0x5555u;
        x = (x & 0x3333u) + ((x >> 2) & 0x3333u);
        x = (x + (x >> 4)) & 0x0F0Fu;
        return (x + (x >> 8)) & 0x1Fu;
    }
#endif

    // The high bit of each byte of word that equals the byte spread in pattern, exactly:
    // adding 0x7F to the low seven bits never carries into the next byte.
    static uint64_t Matches(uint64_t word, uint64_t pattern) {
        constexpr uint64_t kLow7 = 0x7F7F7F7F7F7F7F7Full;
        const uint64_t x = word ^ pattern;
        return ~(((x & kLow7) + kLow7) | x | kLow7);
    }

    // How many bytes Matches marked: each mark moved down to a one, summed into the top byte
    // by the multiply (std::popcount is a library call on processors older than popcnt).
    static size_t CountMatches(uint64_t marks) {
        return static_cast<size_t>(((marks >> 7) * Spread(1)) >> 56);
    }

    static constexpr uint64_t kQuote = Spread('"'), kReturn = Spread('\r'), kNewLine = Spread('\n');
    uint64_t separator_;
};

// Quotes the field that ends out from start when scan finds it must be, doubling its quotes.
void QuoteFieldFrom(const QuoteScan& scan, size_t start, TextBuffer& out);

// Appends a row of fields that write(quoted) makes, with `separators` separators of its own
// between them: written plainly and checked whole, and written again with each field quoted
// as it needs only when the row holds more than those.
template <class Write>
void AppendCheckedRow(const QuoteScan& scan, size_t separators, TextBuffer& out, Write write) {
    const size_t start = out.size();
    write(false);
    const QuoteScan::Found found = scan.In(out.View().substr(start));
    if (found.others || found.separators != separators) {
        out.Truncate(start);
        write(true);
    }
    out += '\r';  // two single bytes cost less than a call to memcpy for two
    out += '\n';
}

}  // namespace commands
