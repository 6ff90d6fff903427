/*
 * Counts allocated clusters by reading record 6 through the $MFT runs and requiring an in-use base
 * record. It then counts set bits in the first clusterCount bits of its unnamed $DATA. A resident
 * value is counted in place; a non-resident one is read through its runs in pieces of at most
 * kPiece bytes. Any MftFault gives an empty result.
 */
#include "scan/ntfs/MftBitmap.h"

#include <algorithm>
#include <bit>
#include <vector>

#include "scan/ntfs/MftRecord.h"
#include "scan/ntfs/MftValue.h"

namespace scan {
namespace {

constexpr uint32_t kBitmapRecord = 6;
constexpr size_t kPiece = size_t{1} << 20;

// The unnamed $DATA of record 6, checked to be in use and whole within the record.
MftAttribute BitmapData(const std::vector<uint8_t>& bytes, const MftRecordHeader& header) {
    MftAttributeReader reader(MftBytes(bytes, MftError::BadRecord), header);
    MftAttribute a;
    while (reader.Next(a)) {
        if (a.type == kAttrData && !a.named) {
            // A first unnamed $DATA segment that does not start at VCN 0 means the data is not
            // whole here, so the search ends in the fault below.
            if (a.nonResident && a.lowestVcn != 0) break;
            return a;
        }
    }
    throw MftFault(MftError::BadRecord, "record 6 holds no bitmap");
}

// Set bits among the first `bits` of bytes.
uint64_t SetBits(std::span<const uint8_t> bytes, uint64_t bits) {
    uint64_t count = 0;
    for (size_t i = 0; i < bytes.size() && bits > 0; ++i) {
        // Only the remaining low bits of the last byte count: with 3 bits left the mask is 0b111,
        // so bits past the volume's last cluster are ignored.
        const unsigned mask = bits >= 8 ? 0xFFu : (1u << bits) - 1;
        count += static_cast<unsigned>(std::popcount(static_cast<unsigned>(bytes[i] & mask)));
        bits -= std::min<uint64_t>(bits, 8);
    }
    return count;
}

uint64_t CountBitmap(MftByteSource& volume, const MftGeometry& g, const MftAttribute& data) {
    const uint64_t clusters = g.clusterCount, length = (clusters + 7) / 8;
    if (data.Length() < length) data.value.Fail("the bitmap is shorter than the volume");
    if (!data.nonResident) return SetBits(data.value.Span(), clusters);
    if (data.initializedSize < length) data.value.Fail("the bitmap is not all written");
    const std::vector<MftRun> runs = SegmentRuns(data, g);
    std::vector<uint8_t> piece(static_cast<size_t>(std::min<uint64_t>(length, kPiece)));
    uint64_t inUse = 0;
    for (uint64_t at = 0; at < length; at += piece.size()) {
        const auto n = static_cast<size_t>(std::min<uint64_t>(piece.size(), length - at));
        ReadThroughRuns(volume, g.clusterSize, runs, at, std::span(piece).first(n),
                        MftError::BadRecord);
        // clusters - at * 8 is the number of bits left from this piece on. SetBits stops at that
        // count or at the piece's end, whichever comes first.
        inUse += SetBits(std::span(piece).first(n), clusters - at * 8);
    }
    return inUse;
}

}  // namespace

std::optional<uint64_t> ClustersInUse(MftByteSource& volume, const MftLayout& layout) {
    const MftGeometry& g = layout.geometry;
    if (layout.recordCount <= kBitmapRecord) return std::nullopt;
    // The bitmap is read whole, so only of a source that knows its size (an image file): a
    // boot sector may claim clusters the source does not hold.
    const std::optional<uint64_t> size = volume.Size();
    // The +1 allows a final partial cluster: a claim of 10 clusters on a source holding 9.5
    // clusters' bytes passes, since 9 + 1 is not below 10.
    if (!size || g.clusterCount > *size / g.clusterSize + 1) return std::nullopt;
    try {
        std::vector<uint8_t> bytes(g.recordSize);
        ReadThroughRuns(volume, g.clusterSize, layout.runs, uint64_t{kBitmapRecord} * g.recordSize,
                        bytes, MftError::BadRecord);
        // Failing either check yields an empty result rather than a fault.
        if (!HasFileMagic(bytes) || !ApplyFixups(bytes)) return std::nullopt;
        const MftRecordHeader header =
            ParseRecordHeader(MftBytes(bytes, MftError::BadRecord), kBitmapRecord);
        // A nonzero base reference marks record 6 as an extension record.
        if ((header.flags & kRecordInUse) == 0 || header.baseReference != 0) return std::nullopt;
        return CountBitmap(volume, g, BitmapData(bytes, header));
    } catch (const MftFault&) {
        return std::nullopt;
    }
}

}  // namespace scan
