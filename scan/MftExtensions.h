// Extension records met during the pass and the attribute lists that name them. At the end
// the two are matched: each named extension record's parts are added to its base file and
// its names re-owned by the base. An extension no list names stays apart and is ignored.
#pragma once

#include <cstdint>
#include <vector>

#include "scan/MftVolume.h"

namespace scan {

// What one record contributes to its file.
struct MftParts {
    uint64_t size = 0;  // of the unnamed $DATA, when flags has kMftHasUnnamedData
    uint64_t sizeOnDisk = 0;
    uint32_t reparseTag = 0;  // when flags has kMftHasReparsePoint
    uint16_t flags = 0;       // kMftHasUnnamedData, kMftHasReparsePoint, kMftHasWin32Name

    // Faults (BadRecord) when the sum would overflow.
    void AddOnDisk(uint64_t bytes);
};

// Adds a record's parts to its file; faults when both hold an unnamed $DATA stream or a
// reparse point.
void AddParts(MftFile& file, const MftParts& parts);

class MftExtensions {
  public:
    void AddExtension(uint32_t record, uint16_t sequence, uint64_t baseReference,
                      const MftParts& parts);
    // The base's attribute list names the record in reference.
    void Expect(uint32_t base, uint64_t reference);
    // Faults (MissingExtension) when a named record is missing, not in use, of another
    // sequence or of another base. Returns how many extension records were merged.
    uint32_t Merge(MftVolume& volume);

  private:
    struct Extension {
        uint32_t record;
        uint32_t base;
        uint16_t sequence;
        uint16_t baseSequence;
        bool merged;
        MftParts parts;
    };
    struct Expected {
        uint32_t record;
        uint32_t base;
        uint16_t sequence;
        bool operator==(const Expected&) const = default;
    };
    Extension* Find(uint32_t record);
    void ReownNames(MftVolume& volume);

    std::vector<Extension> extensions_;
    std::vector<Expected> expected_;
};

}  // namespace scan
