#include "scan/model/NameArena.h"

#include <algorithm>
#include <stdexcept>
#include <string>

#include "scan/model/MemoryLimit.h"

namespace scan {

uint32_t NameArena::Add(std::u16string_view name) {
    if (name.size() > kMaxName) throw std::length_error("name too long");
    const auto need = static_cast<uint32_t>(name.size() + 1);
    if (kChunkChars - used_ < need) {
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
    const auto pos = static_cast<uint32_t>(((chunks_.size() - 1) << kChunkShift) | used_);
    used_ += need;
    return pos;
}

void NameArena::Clear() {
    chunks_.clear();
    used_ = kChunkChars;
}

}  // namespace scan
