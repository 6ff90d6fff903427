/*
 * Holds the one limit and the running total in atomics shared by all threads; the constructor
 * resets the total before setting the limit, and the destructor lifts it.
 */
#include "scan/model/MemoryLimit.h"

#include <atomic>
#include <new>

namespace scan {
namespace {

constexpr uint64_t kNoLimit = UINT64_MAX;
std::atomic<uint64_t> limit{kNoLimit};
std::atomic<uint64_t> announced{0};

}  // namespace

void AnnounceAllocation(size_t bytes) {
    const uint64_t most = limit.load(std::memory_order_relaxed);
    if (most == kNoLimit) return;
    const uint64_t before = announced.fetch_add(bytes);
    // Both tests avoid wrapping: bytes > most guards the subtraction.
    if (bytes > most || before > most - bytes) {
        limit = kNoLimit;
        throw std::bad_alloc();
    }
}

MemoryLimit::MemoryLimit(uint64_t bytes) {
    announced = 0;
    limit = bytes;
}

MemoryLimit::~MemoryLimit() {
    limit = kNoLimit;
}

uint64_t MemoryLimit::Announced() const {
    return announced.load();
}

}  // namespace scan
