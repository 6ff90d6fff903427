/*
 * Gets the bytes of an attribute's value wherever they lie. A resident value is copied out of the
 * record. A non-resident one has its runs decoded and checked by SegmentRuns, any sparse run
 * inside the wanted range is refused, and then the bytes are read through the runs from the byte
 * source.
 */
#include "scan/ntfs/MftValue.h"

#include <limits>

#include "scan/model/MemoryLimit.h"

namespace scan {

std::vector<MftRun> SegmentRuns(const MftAttribute& a, const MftGeometry& g) {
    // For example, an allocatedSize of 16384 with 4096-byte clusters gives 4 clusters, so
    // lowestVcn must be 0 and highestVcn 3 for one segment to cover the whole value.
    const uint64_t clusters = a.allocatedSize / g.clusterSize;
    if (a.lowestVcn != 0 || a.allocatedSize % g.clusterSize != 0 ||
        static_cast<uint64_t>(a.highestVcn) + 1 != clusters) {
        a.value.Fail("an attribute's runs do not match its allocated size");
    }
    std::vector<MftRun> runs;
    DecodeRuns(a.value, a.lowestVcn, a.highestVcn, g.clusterCount, runs);
    return runs;
}

std::vector<uint8_t> ReadAttributeValue(MftByteSource& source, const MftGeometry& g,
                                        const MftAttribute& a, uint64_t count) {
    if (!a.nonResident) {
        if (count > a.value.Size()) a.value.Fail("an attribute value is shorter than needed");
        const auto value = a.value.Sub(0, static_cast<size_t>(count)).Span();
        return std::vector<uint8_t>(value.begin(), value.end());
    }
    if (count > a.initializedSize || count > a.allocatedSize) {
        a.value.Fail("an attribute value is shorter than needed");
    }
    const std::vector<MftRun> runs = SegmentRuns(a, g);
    for (const MftRun& run : runs) {
        // The count is rounded up to whole clusters: 5000 bytes of 4096-byte clusters need
        // clusters 0 and 1, so only a sparse run starting below cluster 2 is refused.
        if (run.sparse && run.vcn < (count + g.clusterSize - 1) / g.clusterSize) {
            a.value.Fail("a sparse run where data must be");
        }
    }
    if (count > std::numeric_limits<size_t>::max()) a.value.Fail("an attribute value too long");
    // Announced before the vector is made, and only after every check above has passed.
    AnnounceAllocation(static_cast<size_t>(count));
    std::vector<uint8_t> bytes(static_cast<size_t>(count));
    ReadThroughRuns(source, g.clusterSize, runs, 0, bytes, a.value.Kind());
    return bytes;
}

}  // namespace scan
