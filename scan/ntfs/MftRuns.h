// The data runs ("mapping pairs") of a non-resident attribute: where each stretch of its
// clusters lies on the volume.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "scan/ntfs/MftByteSource.h"
#include "scan/ntfs/MftBytes.h"

namespace scan {

struct MftRun {
    uint64_t vcn;     // first cluster within the attribute
    uint64_t lcn;     // first cluster on the volume; meaningless when sparse
    uint64_t length;  // clusters
    bool sparse;
};

// Decodes the runs of one attribute segment, which covers the clusters lowestVcn to
// highestVcn of its attribute, and appends them to out. Raises a fault (of the bytes' kind)
// when a run leaves the volume or the runs do not cover the segment exactly.
void DecodeRuns(const MftBytes& pairs, int64_t lowestVcn, int64_t highestVcn, uint64_t clusterCount,
                std::vector<MftRun>& out);

// Reads the bytes of an attribute from offset on through its runs, which must follow each
// other from cluster 0. A sparse run or a range beyond the runs is a fault of the given kind;
// a source that cannot read is an Unreadable fault.
void ReadThroughRuns(MftByteSource& source, uint32_t clusterSize, std::span<const MftRun> runs,
                     uint64_t offset, std::span<uint8_t> out, MftError kind);

}  // namespace scan
