// Mutations for the saved-scan harness: any change, then the checksums made to match.
#include <cstddef>
#include <cstdint>

#include "fuzz/ScanFileSeal.h"

extern "C" size_t LLVMFuzzerMutate(uint8_t* data, size_t size, size_t maxSize);

extern "C" size_t LLVMFuzzerCustomMutator(uint8_t* data, size_t size, size_t maxSize,
                                          unsigned int /*seed*/) {
    size = LLVMFuzzerMutate(data, size, maxSize);
    fuzz::SealScanFile({data, size});
    return size;
}
