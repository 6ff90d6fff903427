#include "scan/ntfs/MftValue.h"

namespace scan {

std::vector<MftRun> SegmentRuns(const MftAttribute& a, const MftGeometry& g) {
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
                                        const MftAttribute& a, size_t count) {
    if (!a.nonResident) {
        const auto value = a.value.Sub(0, count).Span();
        return std::vector<uint8_t>(value.begin(), value.end());
    }
    if (count > a.initializedSize) a.value.Fail("an attribute value is shorter than needed");
    std::vector<uint8_t> bytes(count);
    ReadThroughRuns(source, g.clusterSize, SegmentRuns(a, g), 0, bytes, a.value.Kind());
    return bytes;
}

}  // namespace scan
