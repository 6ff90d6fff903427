/*
 * Gathers the attributes that NTFS keeps in extension records and folds them into their base
 * files. AddExtension records each extension as it is read, and Expect records each reference that
 * an attribute list makes. Merge runs after both: it sorts the two lists, checks every expected
 * record against what was read, and adds its parts to the base file. It then moves any names found
 * in merged extensions over to their base. A mismatch or an overflow throws MftFault.
 */
#include "scan/MftExtensions.h"

#include <algorithm>
#include <limits>
#include <string>
#include <tuple>

#include "scan/MftBytes.h"
#include "scan/MftRecord.h"

namespace scan {
namespace {

uint64_t AddBytes(uint64_t a, uint64_t b) {
    // The check avoids wrapping: with a at 2^64 - 10, any b above 10 throws rather than wrapping
    // to a small size.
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
    // A file may have one unnamed data stream and one reparse point, so if both the file and the
    // new parts claim the same one, the record is bad.
    const uint16_t unique = kMftHasUnnamedData | kMftHasReparsePoint;
    if ((file.flags & parts.flags & unique) != 0) {
        throw MftFault(MftError::BadRecord, "a file with two unnamed streams or reparse points");
    }
    file.sizeOnDisk = AddBytes(file.sizeOnDisk, parts.sizeOnDisk);
    // Size and reparse tag come only from the parts that carry them, while size on disk adds up
    // across all parts.
    if ((parts.flags & kMftHasUnnamedData) != 0) file.size = parts.size;
    if ((parts.flags & kMftHasReparsePoint) != 0) file.reparseTag = parts.reparseTag;
    file.flags |= parts.flags;
}

void MftExtensions::AddExtension(uint32_t record, uint16_t sequence, uint64_t baseReference,
                                 const MftParts& parts) {
    const uint64_t base = ReferencedRecord(baseReference);
    // An extension that names itself as its base, or a base that does not fit in 32 bits, cannot
    // be stored or merged.
    if (base == record || base > std::numeric_limits<uint32_t>::max()) {
        throw MftFault(MftError::BadRecord,
                       "extension record " + std::to_string(record) + " has no possible base");
    }
    // The base reference's sequence is kept, so Merge can check it against the base file's own
    // sequence.
    extensions_.push_back({record, static_cast<uint32_t>(base), sequence,
                           ReferencedSequence(baseReference), false, parts});
}

void MftExtensions::Expect(uint32_t base, uint64_t reference) {
    const uint64_t record = ReferencedRecord(reference);
    // A reference back to the base's own record is skipped; only other records are expected.
    if (record == base) return;
    if (record > std::numeric_limits<uint32_t>::max()) {
        throw MftFault(MftError::MissingExtension,
                       "an attribute list names a record beyond the $MFT");
    }
    expected_.push_back({static_cast<uint32_t>(record), base, ReferencedSequence(reference)});
}

// This is a binary search, so extensions_ must already be sorted by record, as Merge sorts it
// first.
MftExtensions::Extension* MftExtensions::Find(uint32_t record) {
    const auto it = std::lower_bound(extensions_.begin(), extensions_.end(), record,
                                     [](const Extension& e, uint32_t r) { return e.record < r; });
    return it != extensions_.end() && it->record == record ? &*it : nullptr;
}

uint32_t MftExtensions::Merge(MftVolume& volume) {
    std::sort(extensions_.begin(), extensions_.end(),
              [](const Extension& a, const Extension& b) { return a.record < b.record; });
    std::sort(expected_.begin(), expected_.end(), [](const Expected& a, const Expected& b) {
        return std::tie(a.record, a.base, a.sequence) < std::tie(b.record, b.base, b.sequence);
    });
    // Duplicates are removed, so a list that names record 70 for three attributes expects it only
    // once.
    expected_.erase(std::unique(expected_.begin(), expected_.end()), expected_.end());
    uint32_t merged = 0;
    for (const Expected& e : expected_) {
        Extension* x = Find(e.record);
        // The extension must exist, must not be merged yet, must have the sequence the list names,
        // must point back to this base and must expect the base's current sequence. Any other case
        // throws, so no extension is merged into two bases.
        if (x == nullptr || x->merged || x->sequence != e.sequence || x->base != e.base ||
            x->baseSequence != volume.files[e.base].sequence) {
            throw MftFault(MftError::MissingExtension,
                           "record " + std::to_string(e.base) + " lists record " +
                               std::to_string(e.record) + ", which does not hold its attributes");
        }
        AddParts(volume.files[e.base], x->parts);
        x->merged = true;
        ++merged;
    }
    // Runs after every merge, so a name read from an extension record counts under its base file.
    ReownNames(volume);
    return merged;
}

void MftExtensions::ReownNames(MftVolume& volume) {
    for (MftName& name : volume.names) {
        // Only records flagged as extensions are looked up, and an extension that was never merged
        // keeps its names where they were.
        if ((volume.files[name.record].flags & kMftExtension) == 0) continue;
        const Extension* x = Find(name.record);
        if (x != nullptr && x->merged) name.record = x->base;
    }
}

}  // namespace scan
