// What one pass over an NTFS master file table found: a row per record (indexed by record
// number) and every name with its parent. This is the reader's result; the tree builder turns
// it into a TreeModel, and the rows keep what the model has no field for yet (size on disk,
// the number of names of a file).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "scan/NameArena.h"

namespace scan {

enum class MftError {
    None,
    Stopped,           // the stop flag was seen
    Unreadable,        // the byte source could not deliver the bytes asked for
    NotNtfs,           // the boot sector is not an NTFS one, or its geometry is impossible
    BadMftLayout,      // record 0 or the $MFT's data runs are broken
    BadRecord,         // a record or an attribute breaks NTFS's layout rules
    TornRecords,       // records failed their update-sequence check
    MissingExtension,  // an attribute list names a record that does not hold its attributes
    BadParent,         // a name's parent is a file, or a folder has several names
    ParentCycle,       // parent references form a loop
    FolderNotFound,    // the chosen folder is not there, or lies behind a link
};

constexpr uint32_t kMftRootRecord = 5;
constexpr uint32_t kMftFirstUserRecord = 16;   // records below are NTFS's own files
constexpr uint32_t kMftNoRecord = 0xFFFFFFFF;  // beyond every $MFT the reader accepts

// Bits of MftFile::flags.
constexpr uint16_t kMftInUse = 1;
constexpr uint16_t kMftDirectory = 2;
constexpr uint16_t kMftExtension = 4;     // holds attributes of another (base) record
constexpr uint16_t kMftHasWin32Name = 8;  // so a DOS 8.3 name beside it is not listed
constexpr uint16_t kMftHasUnnamedData = 16;
constexpr uint16_t kMftHasReparsePoint = 32;

struct MftFile {
    uint64_t size = 0;        // length of the unnamed $DATA stream
    uint64_t sizeOnDisk = 0;  // all $DATA streams and folder indexes, as allocated
    uint32_t attributes = 0;  // Win32 attributes, the directory bit included
    uint32_t reparseTag = 0;  // of a reparse point; 0 when it has none or it is unreadable
    uint16_t sequence = 0;    // the record's reuse count, checked against references to it
    uint16_t nameCount = 0;   // names other than a DOS 8.3 twin: hard links count here
    uint16_t flags = 0;
};

// $FILE_NAME namespaces (0 is POSIX, 3 a Win32 name that is also a valid DOS name).
constexpr uint8_t kMftWin32Name = 1;
constexpr uint8_t kMftDosName = 2;

struct MftName {
    uint32_t record;  // the file's base record
    uint32_t parent;  // the folder's record
    uint32_t text;    // position in MftVolume::nameText
    uint16_t parentSequence;
    uint8_t nameSpace;
};

struct MftVolume {
    uint32_t clusterSize = 0;
    uint32_t recordSize = 0;
    std::vector<MftFile> files;
    std::vector<MftName> names;
    NameArena nameText;
    // Figures of the pass, for logs and tests.
    uint32_t mftExtents = 0;        // data runs of the $MFT itself
    uint32_t extensionRecords = 0;  // records merged into their base through attribute lists

    std::u16string_view Text(const MftName& name) const { return nameText.Get(name.text); }
    bool IsBaseInUse(uint32_t record) const {
        return record < files.size() &&
               (files[record].flags & (kMftInUse | kMftExtension)) == kMftInUse;
    }
};

struct MftReadResult {
    MftError error = MftError::None;
    std::string detail;  // what was wrong where, for the log
    MftVolume volume;    // complete only when error is None
};

}  // namespace scan
