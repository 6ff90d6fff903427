/*
 * Maps where the $MFT lies on the source. MapMft reads the boot sector for the geometry, then
 * reads record 0 at the $MFT's first cluster, checks it with CheckOwnRecord and decodes the runs
 * of its unnamed $DATA from VCN 0. When those runs stop short of the allocated size,
 * FollowAttributeList reads record 0's attribute list and appends the runs held in extension
 * records, in VCN order. Each extension record is fetched through the runs decoded so far. The
 * finished runs must cover exactly the allocated clusters, start at the boot sector's $MFT cluster
 * and, when the source knows its size, lie within it; any breach raises an MftFault.
 */
#include "scan/ntfs/MftLayout.h"

#include <algorithm>
#include <array>
#include <optional>

#include "scan/ntfs/MftAttributeList.h"
#include "scan/ntfs/MftRecord.h"
#include "scan/ntfs/MftValue.h"

namespace scan {
namespace {

// A record of the $MFT itself, fixed up and checked: record 0, or an extension of it.
struct MftOwnRecord {
    std::vector<uint8_t> bytes;
    MftRecordHeader header;
    // Every view of these bytes faults with BadMftLayout rather than BadRecord, so a flaw in the
    // $MFT's own records is reported as a layout fault.
    MftBytes View() const { return MftBytes(bytes, MftError::BadMftLayout); }
};

// A missing FILE signature or a failed update-sequence check throws at once here, unlike an
// ordinary record, which is only counted as torn. These records carry the runs, so no later record
// can be placed without them.
MftOwnRecord CheckOwnRecord(std::vector<uint8_t> bytes, uint32_t number) {
    if (!HasFileMagic(bytes) || !ApplyFixups(bytes)) {
        throw MftFault(MftError::BadMftLayout, "a record of the $MFT itself is unreadable");
    }
    MftOwnRecord record{std::move(bytes), {}};
    record.header = ParseRecordHeader(record.View(), number);
    if ((record.header.flags & kRecordInUse) == 0) {
        record.View().Fail("a $MFT record is not in use");
    }
    return record;
}

// The unnamed $DATA segment of the record that starts at lowestVcn, if it holds one.
std::optional<MftAttribute> DataSegment(const MftOwnRecord& record, int64_t lowestVcn) {
    MftAttributeReader reader(record.View(), record.header);
    MftAttribute a;
    while (reader.Next(a)) {
        if (a.type == kAttrData && !a.named && a.nonResident && a.lowestVcn == lowestVcn) return a;
    }
    return std::nullopt;
}

// Returns the first attribute list in the record, resident or not.
std::optional<MftAttribute> AttributeList(const MftOwnRecord& record) {
    MftAttributeReader reader(record.View(), record.header);
    MftAttribute a;
    while (reader.Next(a)) {
        if (a.type == kAttrAttributeList) return a;
    }
    return std::nullopt;
}

// Appends the runs that record 0's attribute list places in extension records, in order.
void FollowAttributeList(MftByteSource& source, const MftOwnRecord& zero, uint64_t clusters,
                         MftLayout& layout) {
    const MftGeometry& g = layout.geometry;
    const std::optional<MftAttribute> list = AttributeList(zero);
    if (!list) zero.View().Fail("the $MFT's runs end before its data");
    // The length is capped before the value is read, so a claimed size cannot force a large read.
    if (list->Length() > kLongestAttributeList) list->value.Fail("an attribute list too long");
    const auto bytes = ReadAttributeValue(source, g, *list, list->Length());
    std::vector<MftListEntry> segments;
    for (const MftListEntry& e : ParseAttributeList(MftBytes(bytes, MftError::BadMftLayout))) {
        // Only segments after the first are kept, because record 0 has already given the VCN-0
        // segment.
        if (e.type == kAttrData && !e.named && e.lowestVcn > 0) segments.push_back(e);
    }
    // Sorting lets each segment be checked against the end of the runs so far. For example, runs
    // covering VCN 0 to 99 need the next entry at lowestVcn 100.
    std::sort(segments.begin(), segments.end(), [](const MftListEntry& a, const MftListEntry& b) {
        return a.lowestVcn < b.lowestVcn;
    });
    for (const MftListEntry& e : segments) {
        const uint64_t number = ReferencedRecord(e.reference);
        // CheckOwnRecord and the header check take a 32-bit record number.
        if (number > 0xFFFFFFFF) zero.View().Fail("an extension of the $MFT lies beyond it");
        std::vector<uint8_t> raw(g.recordSize);
        // The extension is located through the runs decoded so far, at its number times the record
        // size.
        ReadThroughRuns(source, g.clusterSize, layout.runs, number * g.recordSize, raw,
                        MftError::BadMftLayout);
        const MftOwnRecord extension =
            CheckOwnRecord(std::move(raw), static_cast<uint32_t>(number));
        const std::optional<MftAttribute> segment = DataSegment(extension, e.lowestVcn);
        const MftRun& last = layout.runs.back();
        // The base reference must name record 0 with record 0's sequence: record number 0 in the
        // low 48 bits and the sequence in the top 16.
        if (extension.header.baseReference != (uint64_t{zero.header.sequence} << 48) || !segment ||
            static_cast<uint64_t>(e.lowestVcn) != last.vcn + last.length) {
            zero.View().Fail("an extension of the $MFT does not continue its runs");
        }
        DecodeRuns(segment->value, segment->lowestVcn, segment->highestVcn, g.clusterCount,
                   layout.runs);
        // Each extension is bounded by the allocated cluster count, so a chain of extensions
        // cannot run past the size record 0 declared.
        if (layout.runs.back().vcn + layout.runs.back().length > clusters) {
            zero.View().Fail("the $MFT's runs go beyond its size");
        }
    }
}

// A source that knows its size (an image file, a volume) must hold every cluster of the $MFT:
// a boot sector and record 0 may claim any volume, but no record beyond the source is read.
void CheckWithinSource(const MftByteSource& source, const MftLayout& layout) {
    const std::optional<uint64_t> size = source.Size();
    if (!size) return;
    // Only clusters wholly inside the source count. Testing length against clusters - lcn avoids
    // overflowing lcn + length.
    const uint64_t clusters = *size / layout.geometry.clusterSize;
    for (const MftRun& run : layout.runs) {
        if (run.lcn > clusters || run.length > clusters - run.lcn) {
            throw MftFault(MftError::Unreadable, "the $MFT lies beyond the end of the source");
        }
    }
}

}  // namespace

MftLayout MapMft(MftByteSource& source) {
    MftLayout layout;
    std::array<uint8_t, kBootSectorBytes> boot;
    if (!source.ReadAt(0, boot)) throw MftFault(MftError::Unreadable, "no boot sector");
    // g refers to layout.geometry, which is assigned here, so it stays valid for the rest of the
    // function.
    const MftGeometry& g = layout.geometry = ParseBootSector(boot);
    std::vector<uint8_t> raw(g.recordSize);
    if (!source.ReadAt(g.mftCluster * g.clusterSize, raw)) {
        throw MftFault(MftError::Unreadable, "record 0 could not be read");
    }
    const MftOwnRecord zero = CheckOwnRecord(std::move(raw), 0);
    // Record 0 must hold the VCN-0 segment itself, since only a first segment carries the
    // allocated, data and initialised sizes.
    const std::optional<MftAttribute> data = DataSegment(zero, 0);
    if (!data) zero.View().Fail("record 0 has no data runs");
    DecodeRuns(data->value, 0, data->highestVcn, g.clusterCount, layout.runs);
    // For example, an allocatedSize of 262144 with 4096-byte clusters gives 64 clusters. A
    // remainder is rejected just below.
    const uint64_t clusters = data->allocatedSize / g.clusterSize;
    if (layout.runs.empty() || data->allocatedSize % g.clusterSize != 0 ||
        data->dataSize > data->allocatedSize) {
        zero.View().Fail("the $MFT's sizes do not fit its runs");
    }
    // The attribute list is consulted only when record 0's own runs end short of the allocation.
    if (layout.runs.back().vcn + layout.runs.back().length < clusters) {
        FollowAttributeList(source, zero, clusters, layout);
    }
    const MftRun& first = layout.runs.front();
    const MftRun& last = layout.runs.back();
    // The first run must be a real run at the cluster the boot sector named, which is where record
    // 0 was read.
    if (last.vcn + last.length != clusters || first.sparse || first.lcn != g.mftCluster) {
        zero.View().Fail("the $MFT's runs do not match its size");
    }
    // Only the initialised part counts: 1048576 bytes of 1024-byte records gives 1024 records. The
    // bounds require the system records and keep the count within uint32_t.
    const uint64_t records = data->initializedSize / g.recordSize;
    if (records < kMftFirstUserRecord || records > 0xFFFFFFFE ||
        data->initializedSize > data->allocatedSize) {
        zero.View().Fail("impossible number of records");
    }
    CheckWithinSource(source, layout);
    layout.recordCount = static_cast<uint32_t>(records);
    return layout;
}

}  // namespace scan
