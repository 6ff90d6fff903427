// A change journal's buffers as FSCTL_READ_USN_JOURNAL returns them, written byte for byte
// (V2 and V3 records, padded to eight bytes), and a journal of such pages for the catch-up
// after an MFT read. Portable, for the host tests and the window's tests alike.
#pragma once

#include <atomic>
#include <chrono>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "scan/ntfs/UsnJournal.h"
#include "shared/Gate.h"

namespace testing_support {

inline void PutLittleEndian(std::vector<uint8_t>& bytes, size_t at, uint64_t value, size_t width) {
    for (size_t i = 0; i < width; ++i) bytes[at + i] = static_cast<uint8_t>(value >> (8 * i));
}

struct RecordedUsn {
    uint16_t version;
    uint64_t file, parent;
    int64_t usn;
    uint32_t reason;
    std::u16string name;
};

// One record as the system lays it out; a V3 record's parent has 0xAB as its high half.
inline std::vector<uint8_t> UsnRecordBytes(const RecordedUsn& r) {
    const bool v3 = r.version == 3;
    const size_t id = v3 ? 16 : 8, header = v3 ? 76 : 60;
    std::vector<uint8_t> bytes((header + r.name.size() * 2 + 7) / 8 * 8);
    PutLittleEndian(bytes, 0, bytes.size(), 4);
    PutLittleEndian(bytes, 4, r.version, 2);
    PutLittleEndian(bytes, 8, r.file, 8);
    PutLittleEndian(bytes, 8 + id, r.parent, 8);
    if (v3) PutLittleEndian(bytes, 8 + id + 8, 0xAB, 8);
    PutLittleEndian(bytes, 8 + 2 * id, static_cast<uint64_t>(r.usn), 8);
    PutLittleEndian(bytes, header - 20, r.reason, 4);
    PutLittleEndian(bytes, header - 8, 0x20, 4);  // attributes: archive
    PutLittleEndian(bytes, header - 4, r.name.size() * 2, 2);
    PutLittleEndian(bytes, header - 2, header, 2);
    for (size_t i = 0; i < r.name.size(); ++i) PutLittleEndian(bytes, header + 2 * i, r.name[i], 2);
    return bytes;
}

// A read's bytes: the next position, then the records.
inline std::vector<uint8_t> UsnPageBytes(int64_t next, const std::vector<RecordedUsn>& records) {
    std::vector<uint8_t> bytes(8);
    PutLittleEndian(bytes, 0, static_cast<uint64_t>(next), 8);
    for (const RecordedUsn& r : records) {
        const auto record = UsnRecordBytes(r);
        bytes.insert(bytes.end(), record.begin(), record.end());
    }
    return bytes;
}

// A journal that answers from what the test recorded: its position (the first answer may be
// another, as before a read), a page per start position, and the folders' paths by record
// number. A read from anywhere else is refused.
class RecordedJournal final : public scan::UsnJournal {
  public:
    std::optional<scan::UsnPosition> firstPosition;
    std::optional<scan::UsnPosition> position;
    std::map<int64_t, std::vector<uint8_t>> pages;
    std::map<uint64_t, std::u16string> folders;
    int queries = 0;
    int reads = 0;
    // When given, a page is read only once the gate opens; a read that gave up waiting says so.
    const Gate* pageGate = nullptr;
    std::atomic<bool>* gaveUpWaiting = nullptr;

    std::optional<scan::UsnPosition> Query() override {
        return queries++ == 0 && firstPosition ? firstPosition : position;
    }
    std::optional<std::vector<uint8_t>> ReadPage(uint64_t journalId, int64_t start) override {
        ++reads;
        if (pageGate && !pageGate->PassWithin(std::chrono::seconds(10))) *gaveUpWaiting = true;
        const auto page = pages.find(start);
        if (!position || journalId != position->journalId || page == pages.end())
            return std::nullopt;
        return page->second;
    }
    std::optional<std::u16string> FolderPath(const scan::UsnFileId& folder) override {
        const auto path = folders.find(folder.low);
        if (path == folders.end()) return std::nullopt;
        return path->second;
    }
};

}  // namespace testing_support
