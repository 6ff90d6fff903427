/*
 * Decodes the mapping pairs of an attribute segment into runs and reads an attribute's bytes back
 * through those runs. Each pair starts with a header byte whose low four bits give the size of the
 * run length and whose high four bits give the size of a signed cluster offset. That offset is
 * taken from the previous run's start, so the decoder carries lcn from pair to pair.
 * ReadThroughRuns finds the run that holds the first byte by its vcn, then copies run by run.
 */
#include "scan/ntfs/MftRuns.h"

#include <algorithm>
#include <limits>

namespace scan {
namespace {

// Widens a value of width bytes as two's complement: width 1 and value 0xFE fill bits 8 and up,
// giving -2; width 8 is left as it is.
int64_t SignExtend(uint64_t value, size_t width) {
    if (width < 8 && (value >> (8 * width - 1)) != 0) value |= ~uint64_t{0} << (8 * width);
    return static_cast<int64_t>(value);
}

// lcn + delta, or -1 when the result would leave 0..clusterCount (below 2^63).
int64_t Move(int64_t lcn, int64_t delta, uint64_t clusterCount) {
    if (delta < 0) {
        // The minimum cannot be negated, and lcn < -delta would go below cluster 0: lcn 10 with
        // delta -12 gives -1.
        return delta == std::numeric_limits<int64_t>::min() || lcn < -delta ? -1 : lcn + delta;
    }
    // Compares against the room left, so nothing overflows; lcn is never above clusterCount here.
    const bool beyond = static_cast<uint64_t>(delta) > clusterCount - static_cast<uint64_t>(lcn);
    return beyond ? -1 : lcn + delta;
}

}  // namespace

void DecodeRuns(const MftBytes& pairs, int64_t lowestVcn, int64_t highestVcn, uint64_t clusterCount,
                std::vector<MftRun>& out) {
    // highestVcn may be lowestVcn - 1 for an empty segment; the maximum is refused so that end
    // below cannot wrap.
    if (lowestVcn < 0 || highestVcn < lowestVcn - 1 ||
        highestVcn == std::numeric_limits<int64_t>::max()) {
        pairs.Fail("impossible cluster range of an attribute");
    }
    const auto end = static_cast<uint64_t>(highestVcn) + 1;
    uint64_t vcn = static_cast<uint64_t>(lowestVcn);
    // The first offset counts from cluster 0; a sparse run leaves lcn as the base for the next
    // offset.
    int64_t lcn = 0;
    for (size_t at = 0;;) {
        const uint8_t header = pairs.U8(at);
        if (header == 0) break;
        // Header 0x21 means 1 length byte and 2 offset bytes, so that pair takes 4 bytes.
        const size_t lengthBytes = header & 0x0F;
        const size_t offsetBytes = header >> 4;
        if (lengthBytes == 0 || lengthBytes > 8 || offsetBytes > 8) pairs.Fail("bad run header");
        const uint64_t length = pairs.Unsigned(at + 1, lengthBytes);
        // vcn never passes end, so end - vcn cannot wrap.
        if (length == 0 || length > end - vcn) pairs.Fail("a run goes beyond its attribute");
        const bool sparse = offsetBytes == 0;
        if (!sparse) {
            const int64_t delta =
                SignExtend(pairs.Unsigned(at + 1 + lengthBytes, offsetBytes), offsetBytes);
            lcn = Move(lcn, delta, clusterCount);
            // The run must end within the volume: with 100 clusters, lcn 95 and length 6 fail.
            if (lcn < 0 || length > clusterCount - static_cast<uint64_t>(lcn)) {
                pairs.Fail("a run lies outside the volume");
            }
        }
        out.push_back({vcn, sparse ? 0 : static_cast<uint64_t>(lcn), length, sparse});
        vcn += length;
        at += 1 + lengthBytes + offsetBytes;
    }
    // With lowestVcn 0 and highestVcn 9, the lengths must add up to exactly 10.
    if (vcn != end) pairs.Fail("the runs do not cover their attribute");
}

void ReadThroughRuns(MftByteSource& source, uint32_t clusterSize, std::span<const MftRun> runs,
                     uint64_t offset, std::span<uint8_t> out, MftError kind) {
    const uint64_t firstVcn = offset / clusterSize;
    // The first run that starts after firstVcn; the run before it is the only one that can hold
    // firstVcn, since the runs are in vcn order.
    auto run = std::upper_bound(runs.begin(), runs.end(), firstVcn,
                                [](uint64_t vcn, const MftRun& r) { return vcn < r.vcn; });
    if (run == runs.begin()) throw MftFault(kind, "no run holds the bytes asked for");
    --run;
    for (size_t done = 0; done < out.size(); ++run) {
        const uint64_t at = offset + done;
        if (run == runs.end() || at / clusterSize < run->vcn) {
            throw MftFault(kind, "no run holds the bytes asked for");
        }
        if (run->sparse) throw MftFault(kind, "a sparse run where data must be");
        const uint64_t runStart = run->vcn * clusterSize;
        const uint64_t runEnd = (run->vcn + run->length) * clusterSize;
        // This happens when the run found ends before at. Moving on, the next run's vcn then lies
        // past at, or the runs end, and the check above faults on that gap.
        if (at >= runEnd) continue;
        const size_t n = static_cast<size_t>(std::min<uint64_t>(out.size() - done, runEnd - at));
        // The bytes lie at the run's first volume cluster plus the distance into the run.
        if (!source.ReadAt(run->lcn * clusterSize + (at - runStart), out.subspan(done, n))) {
            // A failed read is Unreadable whatever kind was asked for.
            throw MftFault(MftError::Unreadable, "the volume could not be read");
        }
        done += n;
    }
}

}  // namespace scan
