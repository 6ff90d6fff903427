/*
 * Holds an XXH3-128 streaming state behind a pointer. The constructor allocates and resets it, Add
 * feeds byte spans in order, and Digest reads the hash of everything added since the last Reset.
 */
#include "views/ContentHash.h"

#define XXH_INLINE_ALL
#include <xxhash.h>

namespace views {

// xxHash's own allocation keeps the state's 64-byte alignment on every target.
struct ContentHasher::State {
    State() : xxh(XXH3_createState()) {
        // A null state means xxHash could not allocate it.
        if (!xxh) throw std::bad_alloc();
    }
    ~State() { XXH3_freeState(xxh); }
    XXH3_state_t* xxh;
};

ContentHasher::ContentHasher() : state_(std::make_unique<State>()) {
    Reset();
}

ContentHasher::~ContentHasher() = default;

void ContentHasher::Reset() {
    XXH3_128bits_reset(state_->xxh);
}

void ContentHasher::Add(std::span<const std::byte> bytes) {
    XXH3_128bits_update(state_->xxh, bytes.data(), bytes.size());
}

Hash128 ContentHasher::Digest() const {
    const XXH128_hash_t hash = XXH3_128bits_digest(state_->xxh);
    return {hash.low64, hash.high64};
}

}  // namespace views
