// Names in large chunks of UTF-16 characters, each name ended by a zero: no allocation per
// name, and a name is found again by a 32-bit position. A name may carry a 32-bit trailer
// after its zero (a folder's own last-write time): four bytes for the few entries that need
// them rather than four in every node.
#pragma once

#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

namespace scan {

class NameArena {
  public:
    // The longest name, its zero and a trailer fill one chunk.
    static constexpr size_t kMaxName = (size_t{1} << 16) - 3;

    // Stores a copy (at most kMaxName characters, none of them zero); returns its position.
    uint32_t Add(std::u16string_view name) { return Store(name, false, 0); }
    uint32_t AddWithTrailer(std::u16string_view name, uint32_t trailer) {
        return Store(name, true, trailer);
    }
    // Only for a name added with a trailer.
    uint32_t Trailer(uint32_t pos) const;
    void SetTrailer(uint32_t pos, uint32_t trailer);
    std::u16string_view Get(uint32_t pos) const {
        const char16_t* p = At(pos);
        return {p, std::char_traits<char16_t>::length(p)};
    }
    void Clear();
    // Moves every chunk of other to the end of this arena, which goes on filling the last of
    // them; other is left empty. Returns what to add to each of other's positions.
    uint32_t TakeChunks(NameArena& other);
    size_t MemoryBytes() const { return chunks_.size() * kChunkChars * sizeof(char16_t); }

  private:
    uint32_t Store(std::u16string_view name, bool withTrailer, uint32_t trailer);
    char16_t* At(uint32_t pos) const {
        return chunks_[pos >> kChunkShift].get() + (pos & (kChunkChars - 1));
    }
    static constexpr unsigned kChunkShift = 16;
    static constexpr uint32_t kChunkChars = uint32_t{1} << kChunkShift;

    std::vector<std::unique_ptr<char16_t[]>> chunks_;
    uint32_t used_ = kChunkChars;  // characters used in the last chunk
};

}  // namespace scan
