// What one pass over an NTFS master file table keeps beside the model it fills: four bytes a
// record (its sequence number and a few flags). The names themselves are loose nodes of the
// model from the moment they are parsed (TreeModel::AddLoose); the tree builder arranges them.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "scan/model/WriteTime.h"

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
    TooLarge,          // more entries, or longer ones, than the model can hold
};

constexpr uint32_t kMftRootRecord = 5;
constexpr uint32_t kMftFirstUserRecord = 16;   // records below are NTFS's own files
constexpr uint32_t kMftNoRecord = 0xFFFFFFFF;  // beyond every $MFT the reader accepts

// Bits of MftRecordState::flags: what the pass found...
constexpr uint16_t kMftInUse = 1;
constexpr uint16_t kMftDirectory = 2;
constexpr uint16_t kMftExtension = 4;    // holds attributes of another (base) record
constexpr uint16_t kMftListed = 8;       // a base with an attribute list, merged at the end
constexpr uint16_t kMftNotEntered = 16;  // a folder that is a link: listed, not entered
constexpr uint16_t kMftManyNames = 32;   // a file with several names (hard links)
// ... and those the tree builder sets.
constexpr uint16_t kMftNamed = 64;       // a folder with a name in a folder
constexpr uint16_t kMftReached = 128;    // reached from a folder that has no such name
constexpr uint16_t kMftInSubtree = 256;  // a folder entered for the tree
constexpr uint16_t kMftCounted = 512;    // a file counted as NTFS's own space
constexpr uint16_t kMftExcluded = 1024;  // a folder the exclusions name: listed, not entered

struct MftRecordState {
    uint16_t sequence = 0;  // the record's reuse count, checked against references to it
    uint16_t flags = 0;
};

// A file's contents as its records give them (base and extensions together).
struct MftFile {
    uint64_t size = 0;        // length of the unnamed $DATA stream
    uint64_t sizeOnDisk = 0;  // all $DATA streams and folder indexes, as allocated
    uint32_t attributes = 0;  // Win32 attributes, the directory bit included
    uint32_t reparseTag = 0;  // of a reparse point; 0 when it has none or it is unreadable
    uint16_t parts = 0;       // kMftHasUnnamedData, kMftHasReparsePoint
    // $STANDARD_INFORMATION's modification time (the one Explorer shows), in the model's
    // encoding: kUnknownTime when NTFS's time lies outside what it holds.
    WriteTime lastWrite = kUnknownTime;
};
constexpr uint16_t kMftHasUnnamedData = 1;
constexpr uint16_t kMftHasReparsePoint = 2;

// $FILE_NAME namespaces (0 is POSIX, 3 a Win32 name that is also a valid DOS name).
constexpr uint8_t kMftWin32Name = 1;
constexpr uint8_t kMftDosName = 2;

struct MftVolume {
    uint32_t clusterSize = 0;
    uint32_t recordSize = 0;
    std::vector<MftRecordState> records;  // by record number
    // NTFS's own records and every folder's index; the files in $Extend are added by the build.
    uint64_t metadataOnDisk = 0;
    // Figures of the pass, for logs and tests.
    uint32_t mftExtents = 0;        // data runs of the $MFT itself
    uint32_t extensionRecords = 0;  // records merged into their base through attribute lists
    WriteTime rootLastWrite = kUnknownTime;  // of the root folder (record 5), which has no name

    bool IsBaseInUse(uint32_t record) const {
        return record < records.size() &&
               (records[record].flags & (kMftInUse | kMftExtension)) == kMftInUse;
    }
    bool Has(uint32_t record, uint16_t flag) const { return (records[record].flags & flag) != 0; }
};

}  // namespace scan
