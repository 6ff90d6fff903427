/*
 * Allocates the buffer and grows it by copying into a larger block.
 */
#include "commands/TextBuffer.h"

#include <algorithm>

#include "scan/model/Utf16.h"

namespace commands {

TextBuffer::TextBuffer(size_t capacity)
    : storage_(std::make_unique<char[]>(capacity)),
      begin_(storage_.get()),
      end_(begin_),
      limit_(begin_ + capacity) {}

void TextBuffer::Grow(size_t n) {
    const size_t used = size();
    // Doubling keeps appends amortised constant: 256 bytes holding 200, asked for 100 more, become
    // 512.
    const size_t capacity = std::max(2 * static_cast<size_t>(limit_ - begin_), used + n);
    auto larger = std::make_unique<char[]>(capacity);
    std::memcpy(larger.get(), begin_, used);
    storage_ = std::move(larger);
    begin_ = storage_.get();
    end_ = begin_ + used;
    limit_ = begin_ + capacity;
}

void AppendUtf8(std::u16string_view text, TextBuffer& out) {
    // Three bytes per UTF-16 unit is the worst case; a surrogate pair needs only four for two.
    out.Commit(scan::WriteUtf8(text, out.Reserve(3 * text.size())));
}

}  // namespace commands
