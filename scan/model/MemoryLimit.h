// The large allocations of an analysis (the model's chunks, the readers' buffers, the pages'
// pictures, the exports' buffers) are announced here first, so that a test can make memory
// run out at the point it chooses and see the program stop cleanly there. Without a limit,
// as in the program, an announcement costs one atomic load.
#pragma once

#include <cstddef>
#include <cstdint>

namespace scan {

// Throws std::bad_alloc when a limit is set and these bytes would go beyond it.
void AnnounceAllocation(size_t bytes);

// A test's limit: while the object lives, the first announced allocation beyond `bytes` in
// total fails, as memory running out at that point; later ones pass again, as memory the
// failed work gave back would. One limit at a time.
class MemoryLimit {
  public:
    explicit MemoryLimit(uint64_t bytes);
    ~MemoryLimit();
    MemoryLimit(const MemoryLimit&) = delete;
    MemoryLimit& operator=(const MemoryLimit&) = delete;
    // Bytes announced so far, the refused ones included.
    uint64_t Announced() const;
};

}  // namespace scan
