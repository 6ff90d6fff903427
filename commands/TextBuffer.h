// The bytes an export renders, in one buffer the renderers append to through inline calls.
// A std::string cost a library call (and a terminating NUL) for every short piece, and the
// pieces are many: about ten a row of a tree of millions of rows. Texts of known greatest
// length (numbers, names) are written straight through Reserve and Commit.
#pragma once

#include <cstddef>
#include <cstring>
#include <memory>
#include <string_view>

namespace commands {

class TextBuffer {
  public:
    explicit TextBuffer(size_t capacity = 256);

    size_t size() const { return static_cast<size_t>(end_ - begin_); }
    bool empty() const { return end_ == begin_; }
    std::string_view View() const { return {begin_, size()}; }
    void clear() { end_ = begin_; }
    // Keeps the first n bytes.
    void Truncate(size_t n) {
        if (n < size()) end_ = begin_ + n;
    }

    TextBuffer& operator+=(char c) {
        if (end_ == limit_) Grow(1);
        *end_++ = c;
        return *this;
    }
    TextBuffer& operator+=(std::string_view text) { return append(text.data(), text.size()); }
    TextBuffer& append(const char* bytes, size_t n) {
        char* p = Reserve(n);
        if (n != 0) std::memcpy(p, bytes, n);
        end_ = p + n;
        return *this;
    }
    TextBuffer& append(size_t n, char c) {
        char* p = Reserve(n);
        if (n != 0) std::memset(p, c, n);
        end_ = p + n;
        return *this;
    }

    // Room for n more bytes, to be written through the pointer; Commit then says where they
    // end. Nothing else may be appended in between.
    char* Reserve(size_t n) {
        if (static_cast<size_t>(limit_ - end_) < n) Grow(n);
        return end_;
    }
    void Commit(char* end) { end_ = end; }

  private:
    void Grow(size_t n);

    std::unique_ptr<char[]> storage_;
    char* begin_ = nullptr;
    char* end_ = nullptr;
    char* limit_ = nullptr;
};

// The text as UTF-8 (an unpaired surrogate as U+FFFD).
void AppendUtf8(std::u16string_view text, TextBuffer& out);

}  // namespace commands
