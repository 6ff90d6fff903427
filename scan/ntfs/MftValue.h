// Values of attributes the reader needs in full or in part (attribute lists, reparse tags),
// wherever they lie: in the record, or in clusters of their own.
#pragma once

#include <cstdint>
#include <vector>

#include "scan/ntfs/MftBootSector.h"
#include "scan/ntfs/MftByteSource.h"
#include "scan/ntfs/MftRecord.h"
#include "scan/ntfs/MftRuns.h"

namespace scan {

// The runs of a non-resident attribute that lies in one segment, checked to cover exactly
// its allocated size.
std::vector<MftRun> SegmentRuns(const MftAttribute& attribute, const MftGeometry& geometry);

// The first count bytes of the attribute's value. Nothing is allocated before the value's
// runs are checked to hold those bytes: a count beyond its initialised or allocated length, or
// one that reaches a sparse run, is a fault of the value's kind.
std::vector<uint8_t> ReadAttributeValue(MftByteSource& source, const MftGeometry& geometry,
                                        const MftAttribute& attribute, uint64_t count);

}  // namespace scan
