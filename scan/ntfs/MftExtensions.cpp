/*
 * Collects extension records, listed base files and the references their attribute lists make;
 * Merge then folds each referenced extension's parts and names into its base. Every Add and Expect
 * call must come before Merge, which sorts the vectors so Find and FindBase can binary-search.
 * Merge also requires each reference to match an extension that points back at the same base with
 * matching sequences, then reports every listed base through namedFile.
 */
#include "scan/ntfs/MftExtensions.h"

#include <algorithm>
#include <limits>
#include <string>
#include <tuple>

#include "scan/ntfs/MftBytes.h"
#include "scan/ntfs/MftRecord.h"

namespace scan {
namespace {

uint64_t AddBytes(uint64_t a, uint64_t b) {
    // A sum past 2^64 throws BadRecord instead of wrapping.
    if (b > std::numeric_limits<uint64_t>::max() - a) {
        throw MftFault(MftError::BadRecord, "sizes beyond any volume");
    }
    return a + b;
}

}  // namespace

void MftParts::AddOnDisk(uint64_t bytes) {
    sizeOnDisk = AddBytes(sizeOnDisk, bytes);
}

void AddParts(MftFile& file, const MftParts& parts) {
    // A file may gain the unnamed stream and the reparse point only once each. A flag already set
    // in the file and set again in parts throws; other flags are simply ORed in.
    const uint16_t unique = kMftHasUnnamedData | kMftHasReparsePoint;
    if ((file.parts & parts.flags & unique) != 0) {
        throw MftFault(MftError::BadRecord, "a file with two unnamed streams or reparse points");
    }
    file.sizeOnDisk = AddBytes(file.sizeOnDisk, parts.sizeOnDisk);
    if ((parts.flags & kMftHasUnnamedData) != 0) file.size = parts.size;
    if ((parts.flags & kMftHasReparsePoint) != 0) file.reparseTag = parts.reparseTag;
    file.parts |= parts.flags;
}

void MftExtensions::AddExtension(uint32_t record, uint16_t sequence, uint64_t baseReference,
                                 const MftParts& parts, const MftNames& names) {
    const uint64_t base = ReferencedRecord(baseReference);
    // A base equal to the record itself, or one past 32 bits, cannot be a base record.
    if (base == record || base > std::numeric_limits<uint32_t>::max()) {
        throw MftFault(MftError::BadRecord,
                       "extension record " + std::to_string(record) + " has no possible base");
    }
    extensions_.push_back({record, static_cast<uint32_t>(base), sequence,
                           ReferencedSequence(baseReference), false, parts, names});
}

void MftExtensions::AddListedBase(uint32_t record, const MftFile& file, const MftNames& names) {
    bases_.push_back({record, file, names});
}

void MftExtensions::Expect(uint32_t base, uint64_t reference) {
    const uint64_t record = ReferencedRecord(reference);
    // A reference to the base itself names attributes the base already holds, so nothing is
    // expected of it.
    if (record == base) return;
    if (record > std::numeric_limits<uint32_t>::max()) {
        throw MftFault(MftError::MissingExtension,
                       "an attribute list names a record beyond the $MFT");
    }
    expected_.push_back({static_cast<uint32_t>(record), base, ReferencedSequence(reference)});
}

MftExtensions::Extension* MftExtensions::Find(uint32_t record) {
    const auto it = std::lower_bound(extensions_.begin(), extensions_.end(), record,
                                     [](const Extension& e, uint32_t r) { return e.record < r; });
    return it != extensions_.end() && it->record == record ? &*it : nullptr;
}

MftExtensions::ListedBase* MftExtensions::FindBase(uint32_t record) {
    const auto it = std::lower_bound(bases_.begin(), bases_.end(), record,
                                     [](const ListedBase& b, uint32_t r) { return b.record < r; });
    return it != bases_.end() && it->record == record ? &*it : nullptr;
}

uint32_t MftExtensions::Merge(const MftVolume& volume, const NamedFile& namedFile) {
    std::sort(extensions_.begin(), extensions_.end(),
              [](const Extension& a, const Extension& b) { return a.record < b.record; });
    std::sort(bases_.begin(), bases_.end(),
              [](const ListedBase& a, const ListedBase& b) { return a.record < b.record; });
    std::sort(expected_.begin(), expected_.end(), [](const Expected& a, const Expected& b) {
        return std::tie(a.record, a.base, a.sequence) < std::tie(b.record, b.base, b.sequence);
    });
    // Identical references, such as several attributes in one extension record, collapse to one. A
    // second, different claim on the same record then fails through x->merged or the base and
    // sequence checks.
    expected_.erase(std::unique(expected_.begin(), expected_.end()), expected_.end());
    uint32_t merged = 0;
    for (const Expected& e : expected_) {
        Extension* x = Find(e.record);
        ListedBase* base = FindBase(e.base);
        if (x == nullptr || base == nullptr || x->merged || x->sequence != e.sequence ||
            x->base != e.base || x->baseSequence != volume.records[e.base].sequence) {
            throw MftFault(MftError::MissingExtension,
                           "record " + std::to_string(e.base) + " lists record " +
                               std::to_string(e.record) + ", which does not hold its attributes");
        }
        AddParts(base->file, x->parts);
        base->names.Append(x->names);
        x->merged = true;
        ++merged;
    }
    // Every listed base is reported once, in record order, including one with nothing merged into
    // it.
    for (const ListedBase& base : bases_) namedFile(base.record, base.file, base.names);
    return merged;
}

}  // namespace scan
