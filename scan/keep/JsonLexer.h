// The tokens of a JSON document read from a byte stream a buffer at a time, for the foreign
// scan formats. Input is hostile: strings, numbers and the nesting of skipped values are all
// bounded, and every fault throws a KeepFailure naming what the user is told.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "scan/keep/ByteStream.h"
#include "scan/keep/ScanFile.h"

namespace scan {

struct KeepFailure {
    ScanFileError error;
};

class JsonLexer {
  public:
    explicit JsonLexer(ByteSource& source) : source_(source) {}

    // The next byte that is not a blank, left in place; Truncated at the end of the data.
    char Peek();
    // Whether only blanks are left.
    bool AtEnd();
    // Takes the next byte, which must be c (else Damaged); TakeIf only when it is c.
    void Take(char c);
    bool TakeIf(char c);
    // A string, escapes decoded, as UTF-8 (unpaired surrogates kept, encoded alone); longer
    // than limit bytes: BadName.
    void String(std::string& out, size_t limit);
    // A whole number from 0 to max; above it NumberTooLarge, a sign, fraction or exponent
    // Damaged.
    uint64_t Unsigned(uint64_t max);
    bool Boolean();
    // Any value, nested at most kMaxSkipDepth deep (TooDeep), without keeping it.
    void SkipValue();

    static constexpr unsigned kMaxSkipDepth = 64;

  private:
    int Byte();  // -1 at the end
    int PeekByte();
    int Required();
    uint32_t HexUnit();
    uint32_t Escape();
    void SkipNumberOrWord();

    ByteSource& source_;
    std::vector<char> buffer_ = std::vector<char>(65536);
    size_t at_ = 0, end_ = 0;
};

}  // namespace scan
