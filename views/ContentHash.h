// The hash the duplicate search compares files by: XXH3-128 from the xxHash library, fed in
// pieces as the blocks of a file arrive.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>

namespace views {

struct Hash128 {
    uint64_t low = 0, high = 0;
    auto operator<=>(const Hash128&) const = default;
};

class ContentHasher {
  public:
    ContentHasher();
    ~ContentHasher();
    ContentHasher(const ContentHasher&) = delete;
    ContentHasher& operator=(const ContentHasher&) = delete;

    void Reset();
    void Add(std::span<const std::byte> bytes);
    Hash128 Digest() const;

  private:
    struct State;
    std::unique_ptr<State> state_;
};

}  // namespace views
