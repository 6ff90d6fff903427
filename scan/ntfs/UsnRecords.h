// The records of a volume's change journal as FSCTL_READ_USN_JOURNAL returns them: the next
// position, then USN_RECORD_V2 or V3 records, each parsed without trusting a field. Changes
// made while the MFT was read are taken from here: every record names the folder (by its file
// reference) that it changed; a rename gives two records, the old name's folder and the new's.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace scan {

// USN_REASON_* bits the tree cares about.
constexpr uint32_t kUsnReasonFileCreate = 0x100;
constexpr uint32_t kUsnReasonFileDelete = 0x200;
constexpr uint32_t kUsnReasonRenameOldName = 0x1000;
constexpr uint32_t kUsnReasonRenameNewName = 0x2000;

// A file reference: V2 records give 64 bits (the MFT record number in the low 48), V3 128.
struct UsnFileId {
    uint64_t low = 0;
    uint64_t high = 0;
    bool operator==(const UsnFileId&) const = default;
    // The MFT record number of a 64-bit reference.
    uint64_t RecordNumber() const { return low & 0xFFFFFFFFFFFFull; }
};

struct UsnRecord {
    uint16_t majorVersion = 0;
    UsnFileId file, parent;
    int64_t usn = 0;
    uint32_t reason = 0;
    uint32_t attributes = 0;
    std::u16string name;
};

// One buffer's records: where the next read starts, the records in order, and whether the
// buffer ended inside a record or held one that is not what the system writes (then the
// records before it are kept, and the journal cannot be trusted from there on).
struct UsnPage {
    int64_t nextUsn = 0;
    std::vector<UsnRecord> records;
    bool broken = false;
};
UsnPage ParseUsnPage(std::span<const uint8_t> bytes);

// The folders (by file reference) the records changed, each once, ordered by reference.
std::vector<UsnFileId> ChangedParents(const std::vector<UsnRecord>& records);

}  // namespace scan
