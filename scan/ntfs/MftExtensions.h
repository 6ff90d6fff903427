// Files whose attributes do not fit in one record: the bases whose attribute lists name
// extension records, and the extension records met during the pass. At the end the two are
// matched: each named extension record's parts and names are added to its base, and only then
// are the base's names handed on. An extension no list names stays apart and is ignored.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "scan/ntfs/MftNames.h"
#include "scan/ntfs/MftVolume.h"

namespace scan {

// What one record contributes to its file.
struct MftParts {
    uint64_t size = 0;  // of the unnamed $DATA, when flags has kMftHasUnnamedData
    uint64_t sizeOnDisk = 0;
    uint32_t reparseTag = 0;  // when flags has kMftHasReparsePoint
    uint16_t flags = 0;       // kMftHasUnnamedData, kMftHasReparsePoint

    // Faults (BadRecord) when the sum would overflow.
    void AddOnDisk(uint64_t bytes);
};

// Adds a record's parts to its file; faults when both hold an unnamed $DATA stream or a
// reparse point.
void AddParts(MftFile& file, const MftParts& parts);

class MftExtensions {
  public:
    using NamedFile = std::function<void(uint32_t record, const MftFile&, const MftNames&)>;

    void AddExtension(uint32_t record, uint16_t sequence, uint64_t baseReference,
                      const MftParts& parts, const MftNames& names);
    // A base record with an attribute list: what it holds itself.
    void AddListedBase(uint32_t record, const MftFile& file, const MftNames& names);
    // The base's attribute list names the record in reference.
    void Expect(uint32_t base, uint64_t reference);
    // Faults (MissingExtension) when a named record is missing, not in use, of another
    // sequence or of another base. Then hands each listed base, whole, to namedFile. Returns
    // how many extension records were merged.
    uint32_t Merge(const MftVolume& volume, const NamedFile& namedFile);

  private:
    struct Extension {
        uint32_t record;
        uint32_t base;
        uint16_t sequence;
        uint16_t baseSequence;
        bool merged;
        MftParts parts;
        MftNames names;
    };
    struct ListedBase {
        uint32_t record;
        MftFile file;
        MftNames names;
    };
    struct Expected {
        uint32_t record;
        uint32_t base;
        uint16_t sequence;
        bool operator==(const Expected&) const = default;
    };
    Extension* Find(uint32_t record);
    ListedBase* FindBase(uint32_t record);

    std::vector<Extension> extensions_;
    std::vector<ListedBase> bases_;
    std::vector<Expected> expected_;
};

}  // namespace scan
