/*
 * Appends each name, its zero and an optional two-character trailer to the last chunk, starting a
 * new chunk whenever they would not fit. A position packs the chunk index above a 16-bit offset,
 * and the trailer is found by stepping past the name's zero.
 */
#include "scan/model/NameArena.h"

#include <algorithm>
#include <stdexcept>
#include <string>

#include "scan/model/MemoryLimit.h"

namespace scan {

uint32_t NameArena::Store(std::u16string_view name, bool withTrailer, uint32_t trailer) {
    if (name.size() > kMaxName) throw std::length_error("name too long");
    // The longest name needs 65533 + 1 + 2 = 65536 characters, exactly one chunk.
    const auto need = static_cast<uint32_t>(name.size() + 1 + (withTrailer ? 2 : 0));
    // used_ starts at kChunkChars and Clear sets it back there, so the first Store after
    // construction or Clear always allocates.
    if (kChunkChars - used_ < need) {
        // A 16-bit chunk index leaves room for 65536 chunks.
        if (chunks_.size() >= (size_t{1} << (32 - kChunkShift))) throw std::length_error("names");
        AnnounceAllocation(kChunkChars * sizeof(char16_t));
        // Not value-initialised: every character read was written first.
        std::unique_ptr<char16_t[]> chunk(new char16_t[kChunkChars]);
        chunks_.push_back(std::move(chunk));
        used_ = 0;
    }
    char16_t* out = chunks_.back().get() + used_;
    std::copy(name.begin(), name.end(), out);
    out[name.size()] = u'\0';
    if (withTrailer) {
        out[name.size() + 1] = static_cast<char16_t>(trailer);
        out[name.size() + 2] = static_cast<char16_t>(trailer >> 16);
    }
    // For example, chunk 2 at offset 100 gives 0x20064.
    const auto pos = static_cast<uint32_t>(((chunks_.size() - 1) << kChunkShift) | used_);
    used_ += need;
    return pos;
}

uint32_t NameArena::Trailer(uint32_t pos) const {
    const char16_t* after = At(pos) + Get(pos).size() + 1;
    return uint32_t{after[0]} | uint32_t{after[1]} << 16;
}

void NameArena::SetTrailer(uint32_t pos, uint32_t trailer) {
    char16_t* after = At(pos) + Get(pos).size() + 1;
    after[0] = static_cast<char16_t>(trailer);
    after[1] = static_cast<char16_t>(trailer >> 16);
}

uint32_t NameArena::TakeChunks(NameArena& other) {
    if (chunks_.size() + other.chunks_.size() > (size_t{1} << (32 - kChunkShift)))
        throw std::length_error("names");
    // Other's chunk 0 becomes chunk chunks_.size() here, so its positions gain that index shifted
    // by 16.
    const auto shift = static_cast<uint32_t>(chunks_.size() << kChunkShift);
    chunks_.reserve(chunks_.size() + other.chunks_.size());
    for (auto& chunk : other.chunks_) chunks_.push_back(std::move(chunk));
    // An empty other leaves this arena's own last chunk, and how full it is, as they were.
    if (!other.chunks_.empty()) used_ = other.used_;
    other.Clear();
    return shift;
}

void NameArena::Clear() {
    chunks_.clear();
    used_ = kChunkChars;
}

}  // namespace scan
