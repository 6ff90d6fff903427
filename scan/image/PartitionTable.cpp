/*
 * Validates a parsed partition list. It checks each partition against the disk's size, sorts by
 * offset to find overlaps, then restores number order for the callers.
 */
#include "scan/image/PartitionTable.h"

#include <algorithm>

#include "scan/image/ImageFault.h"

namespace scan {

void CheckPartitions(std::vector<Partition>& partitions, uint64_t diskSize) {
    for (const Partition& p : partitions) {
        // The test uses two comparisons so that offset plus length cannot overflow.
        if (p.offset > diskSize || p.length > diskSize - p.offset)
            throw ImageFault(ImageError::PartitionOutside,
                             "partition " + std::to_string(p.number) + " ends beyond the disk");
    }
    std::sort(partitions.begin(), partitions.end(),
              [](const Partition& a, const Partition& b) { return a.offset < b.offset; });
    // Once the list is sorted by offset, only neighbours need comparing. For example, one
    // partition at 0 with length 100 and the next at 99 overlap.
    for (size_t i = 1; i < partitions.size(); ++i) {
        if (partitions[i].offset < partitions[i - 1].offset + partitions[i - 1].length)
            throw ImageFault(ImageError::BadPartitionTable,
                             "partitions " + std::to_string(partitions[i - 1].number) + " and " +
                                 std::to_string(partitions[i].number) + " overlap");
    }
    // Number order is restored because the table readers promise it to their callers.
    std::sort(partitions.begin(), partitions.end(),
              [](const Partition& a, const Partition& b) { return a.number < b.number; });
}

}  // namespace scan
