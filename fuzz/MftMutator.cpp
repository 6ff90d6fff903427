// Mutations for the MFT harness: most change one file record in place or the boot sector,
// where a change over a whole image of a few hundred KiB would mostly land in unused space;
// every record is sealed again afterwards (NtfsSeal.h).
#include <cstddef>
#include <cstdint>
#include <optional>
#include <random>

#include "fuzz/NtfsSeal.h"
#include "scan/ntfs/MftBootSector.h"

extern "C" size_t LLVMFuzzerMutate(uint8_t* data, size_t size, size_t maxSize);

namespace {

// Mutates one record of the $MFT, or the boot sector, in place; false when neither is there.
bool MutatePart(uint8_t* data, size_t size, std::minstd_rand& random) {
    const std::optional<fuzz::MftRegion> region = fuzz::FindMftRegion({data, size});
    if (!region) return false;
    const size_t records = (size - region->start) / region->recordSize;
    if (records == 0 || random() % 8 == 0) {
        LLVMFuzzerMutate(data, scan::kBootSectorBytes, scan::kBootSectorBytes);
        return true;
    }
    uint8_t* record = data + region->start + random() % records * region->recordSize;
    LLVMFuzzerMutate(record, region->recordSize, region->recordSize);
    return true;
}

}  // namespace

extern "C" size_t LLVMFuzzerCustomMutator(uint8_t* data, size_t size, size_t maxSize,
                                          unsigned int seed) {
    std::minstd_rand random(seed);
    if (random() % 8 == 0 || !MutatePart(data, size, random)) {
        size = LLVMFuzzerMutate(data, size, maxSize);
    }
    if (const auto region = fuzz::FindMftRegion({data, size})) {
        fuzz::SealMftRecords({data, size}, *region);
    }
    return size;
}
