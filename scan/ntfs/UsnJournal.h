// A volume's change journal, asked twice around an MFT read: its position when the read starts,
// and afterwards every record written since, turned into the changes below the analysed folder
// that the read may have missed. The journal itself sits behind a seam: the volume's
// FSCTL_QUERY_USN_JOURNAL, FSCTL_READ_USN_JOURNAL and OpenFileById in the program
// (VolumeUsnJournal), recorded pages in tests.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "scan/ntfs/UsnRecords.h"

namespace scan {

struct UsnPosition {
    uint64_t journalId = 0;  // a journal deleted and made anew has another
    int64_t nextUsn = 0;
    int64_t lowestValidUsn = 0;  // records before it have been given back
};

class UsnJournal {
  public:
    virtual ~UsnJournal() = default;
    // Where the journal stands now; nothing when the volume keeps none or refuses to say.
    virtual std::optional<UsnPosition> Query() = 0;
    // The bytes of one read from start (the next position, then whole records); nothing when
    // the read is refused.
    virtual std::optional<std::vector<uint8_t>> ReadPage(uint64_t journalId, int64_t start) = 0;
    // A folder's full path now ("C:\\Users\\x"), from its file reference; nothing when it is
    // gone or cannot be opened.
    virtual std::optional<std::u16string> FolderPath(const UsnFileId& folder) = 0;
};

// One entry the journal says changed: its path below the analysed folder and the record's
// reasons (kUsnReason* bits).
struct JournalChange {
    uint32_t reason = 0;
    std::u16string path;
};

struct JournalChanges {
    bool readable = false;  // false: the journal was missing, replaced, overrun or unreadable
    // More was written, or more folders changed, than is worth following one by one: everything
    // below the folder may have changed.
    bool tooMany = false;
    std::vector<JournalChange> changes;
};

// Bounds of one catch-up: pages read, and folders looked up by reference.
constexpr size_t kMaxJournalPages = 1024;  // of 64 KiB
constexpr size_t kMaxJournalFolders = 10000;

// The changes below folder (a full path, with or without a final '\') recorded from start up to
// where the journal stands now.
JournalChanges ReadJournalChanges(UsnJournal& journal, const UsnPosition& start,
                                  std::u16string_view folder);

}  // namespace scan
