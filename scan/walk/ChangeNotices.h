// What a folder watch reports: the records of a ReadDirectoryChangesW buffer, parsed without
// trusting a field of them. A buffer that does not hold what the system writes is treated as an
// overflow by the caller: every folder may have changed.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace scan {

// FILE_ACTION_* values, as the system numbers them.
enum class ChangeAction : uint32_t {
    Added = 1,
    Removed = 2,
    Modified = 3,
    RenamedOldName = 4,
    RenamedNewName = 5,
};

// One change: the entry's path below the watched folder, names separated by '\'.
struct ChangeNotice {
    ChangeAction action = ChangeAction::Modified;
    std::u16string path;
};

// Appends the records of a FILE_NOTIFY_INFORMATION chain (little-endian: NextEntryOffset,
// Action, FileNameLength in bytes, then the UTF-16 name). False, with nothing appended, when a
// record's offset or length leads outside the bytes, backwards or onto its own name, or its name is
// empty or of an odd length; an unknown action counts as a modification of the entry.
bool ParseChangeNotices(std::span<const uint8_t> bytes, std::vector<ChangeNotice>& notices);

}  // namespace scan
