/*
 * Tokenises JSON from a ByteSource through a 64 KiB buffer that PeekByte refills whenever it has
 * been used up. The low-level readers (PeekByte, Byte, Required) see every byte, while Peek and
 * TakeIf skip blanks first. Strings are decoded into UTF-8 with surrogate pairs joined, and
 * numbers are range-checked as they are read. SkipValue walks any nested value with its own stack
 * of closers, so deep input cannot recurse. Every fault throws KeepFailure.
 */
#include "scan/keep/JsonLexer.h"

#include <utility>

namespace scan {
namespace {

// Being [[noreturn]], Fail lets Escape end without a return after its switch.
[[noreturn]] void Fail(ScanFileError error) {
    throw KeepFailure{error};
}

// A skipped string (a field this program does not read) longer than this is refused.
constexpr size_t kMaxSkippedText = size_t{1} << 20;

// Only the four JSON blanks count. The -1 returned at the end is not blank, so the skipping loops
// stop there.
bool IsBlank(int c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

// For example, U+00E9 becomes 0xC3 0xA9: 0xC0 | (233 >> 6) and 0x80 | (233 & 0x3F). A lone
// surrogate falls into the three-byte branch.
void PutUtf8(uint32_t c, std::string& out) {
    if (c < 0x80) {
        out.push_back(static_cast<char>(c));
    } else if (c < 0x800) {
        out.push_back(static_cast<char>(0xC0 | (c >> 6)));
        out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    } else if (c < 0x10000) {
        out.push_back(static_cast<char>(0xE0 | (c >> 12)));
        out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    } else {
        out.push_back(static_cast<char>(0xF0 | (c >> 18)));
        out.push_back(static_cast<char>(0x80 | ((c >> 12) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    }
}

bool IsHighSurrogate(uint32_t c) {
    return c >= 0xD800 && c < 0xDC00;
}
bool IsLowSurrogate(uint32_t c) {
    return c >= 0xDC00 && c < 0xE000;
}

}  // namespace

// A byte is only looked at, never consumed. Callers advance at_ themselves, and a peeked byte
// stays valid until then. An empty read is a failure only if the source reports one, otherwise it
// is the end.
int JsonLexer::PeekByte() {
    if (at_ == end_) {
        at_ = 0;
        end_ = source_.Read(buffer_.data(), buffer_.size());
        if (end_ == 0 && source_.Failed()) Fail(ScanFileError::ReadFailed);
        if (end_ == 0) return -1;
    }
    return static_cast<unsigned char>(buffer_[at_]);
}

int JsonLexer::Byte() {
    const int c = PeekByte();
    if (c >= 0) ++at_;
    return c;
}

// For use inside a token, where running out of data means the document was cut short.
int JsonLexer::Required() {
    const int c = Byte();
    if (c < 0) Fail(ScanFileError::Truncated);
    return c;
}

char JsonLexer::Peek() {
    while (IsBlank(PeekByte())) ++at_;
    const int c = PeekByte();
    if (c < 0) Fail(ScanFileError::Truncated);
    return static_cast<char>(c);
}

bool JsonLexer::AtEnd() {
    while (IsBlank(PeekByte())) ++at_;
    return PeekByte() < 0;
}

void JsonLexer::Take(char c) {
    if (!TakeIf(c)) Fail(ScanFileError::Damaged);
}

// Because it goes through Peek, the end of the data throws Truncated rather than returning false.
bool JsonLexer::TakeIf(char c) {
    if (Peek() != c) return false;
    ++at_;
    return true;
}

// For example, "00e9" gives 0, 0, 14 and then 14 × 16 + 9 = 233.
uint32_t JsonLexer::HexUnit() {
    uint32_t unit = 0;
    for (int i = 0; i < 4; ++i) {
        const int c = Required();
        const int digit = c >= '0' && c <= '9'   ? c - '0'
                          : c >= 'a' && c <= 'f' ? c - 'a' + 10
                          : c >= 'A' && c <= 'F' ? c - 'A' + 10
                                                 : -1;
        if (digit < 0) Fail(ScanFileError::Damaged);
        unit = unit * 16 + static_cast<uint32_t>(digit);
    }
    return unit;
}

// The character of an escape, the backslash taken.
uint32_t JsonLexer::Escape() {
    // The u case yields one 16-bit unit, which String may pair with the next one. Any other escape
    // letter is Damaged.
    switch (Required()) {
        case '"':
            return '"';
        case '\\':
            return '\\';
        case '/':
            return '/';
        case 'b':
            return '\b';
        case 'f':
            return '\f';
        case 'n':
            return '\n';
        case 'r':
            return '\r';
        case 't':
            return '\t';
        case 'u':
            return HexUnit();
    }
    Fail(ScanFileError::Damaged);
}

void JsonLexer::String(std::string& out, size_t limit) {
    if (Peek() != '"') Fail(ScanFileError::Damaged);
    ++at_;
    out.clear();
    uint32_t pending = 0;  // a high surrogate waiting for its low half
    for (;;) {
        const int c = Required();
        if (c == '"') break;
        if (c < 0x20) Fail(ScanFileError::Damaged);  // control characters come escaped
        if (c != '\\') {
            // A high surrogate followed by a plain byte is written alone.
            if (pending) PutUtf8(std::exchange(pending, 0), out);
            out.push_back(static_cast<char>(c));
        } else {
            uint32_t unit = Escape();
            if (pending && IsLowSurrogate(unit)) {
                unit = 0x10000 + ((pending - 0xD800) << 10) + (unit - 0xDC00);
                pending = 0;
            }
            if (pending) PutUtf8(std::exchange(pending, 0), out);
            if (IsHighSurrogate(unit))
                pending = unit;
            else
                PutUtf8(unit, out);
        }
        // The limit counts output bytes and is checked after each character. A surrogate still
        // pending is not counted yet.
        if (out.size() > limit) Fail(ScanFileError::BadName);
    }
    // A high surrogate left pending at the closing quote is written alone.
    if (pending) PutUtf8(pending, out);
}

uint64_t JsonLexer::Unsigned(uint64_t max) {
    const char first = Peek();
    if (first < '0' || first > '9') Fail(ScanFileError::Damaged);
    uint64_t value = 0;
    bool tooLarge = false;
    // After Peek has skipped blanks, digits are read without skipping, so the number ends at the
    // first non-digit. Leading zeros are accepted: "007" gives 7.
    for (int c = PeekByte(); c >= '0' && c <= '9'; c = PeekByte()) {
        ++at_;
        const auto digit = static_cast<uint64_t>(c - '0');
        // Tests value × 10 + digit > max without overflowing. With max 255 and value 25, a 6 fails
        // ((255 − 6) / 10 = 24) but a 5 passes. Digits keep being consumed after an overflow, so a
        // fraction still reports Damaged first.
        if (value > (max - digit) / 10)
            tooLarge = true;
        else
            value = value * 10 + digit;
    }
    const int next = PeekByte();
    if (next == '.' || next == 'e' || next == 'E') Fail(ScanFileError::Damaged);
    if (tooLarge) Fail(ScanFileError::NumberTooLarge);
    return value;
}

bool JsonLexer::Boolean() {
    const char c = Peek();
    if (c != 't' && c != 'f') Fail(ScanFileError::Damaged);
    const char* word = c == 't' ? "true" : "false";
    // A word cut short by the end of the data is Truncated. Whatever follows the word is left for
    // the caller.
    for (const char* w = word; *w; ++w)
        if (Required() != *w) Fail(ScanFileError::Damaged);
    return c == 't';
}

// A number, true, false or null: its characters, checked only as far as skipping needs.
void JsonLexer::SkipNumberOrWord() {
    // Uses PeekByte, not Peek, relying on SkipValue having already skipped blanks. The token ends
    // at a delimiter, a blank or the end of the data.
    const int first = PeekByte();
    if (!(first == '-' || (first >= '0' && first <= '9') || first == 't' || first == 'f' ||
          first == 'n'))
        Fail(ScanFileError::Damaged);
    for (int c = PeekByte(); c >= 0 && c != ',' && c != ']' && c != '}' && !IsBlank(c);
         c = PeekByte()) {
        const bool allowed = (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || c == '-' ||
                             c == '+' || c == '.' || c == 'E';
        if (!allowed) Fail(ScanFileError::Damaged);
        ++at_;
    }
}

void JsonLexer::SkipValue() {
    std::string ignored;
    std::string closers;  // what each open array or object waits for
    // For example, {"a":[1,2]} opens }, reads the key "a", opens ], skips 1, takes the comma,
    // skips 2, then closes ] and } and stops.
    do {
        const char c = Peek();
        if (c == '[' || c == '{') {
            if (closers.size() == kMaxSkipDepth) Fail(ScanFileError::TooDeep);
            ++at_;
            closers.push_back(c == '[' ? ']' : '}');
            // An empty container closes at once and falls through as a value that has ended.
            if (TakeIf(closers.back()))
                closers.pop_back();
            else if (c == '{') {
                String(ignored, kMaxSkippedText);
                Take(':');
                // In a do-while, continue jumps to the condition, which holds because a closer was
                // just pushed.
                continue;
            } else {
                continue;
            }
        } else if (c == '"') {
            String(ignored, kMaxSkippedText);
        } else {
            SkipNumberOrWord();
        }
        // A value ended: the next of its array or object, or the end of one or more.
        while (!closers.empty()) {
            if (TakeIf(closers.back())) {
                closers.pop_back();
            } else {
                Take(',');
                // After a comma inside an object, the next member's key and colon must come before
                // its value.
                if (closers.back() == '}') {
                    String(ignored, kMaxSkippedText);
                    Take(':');
                }
                break;
            }
        }
    } while (!closers.empty());
}

}  // namespace scan
