// Turns what the MFT reader found into the TreeModel the folder walk fills, for the subtree
// of one folder, so that every page works on it unchanged.
//
// - Shown names: those of files and folders in use, but not NTFS's own files (records 0 to
//   15, the root's own name among them) and not a DOS 8.3 name beside a Win32 one. A file
//   with several names (hard links) is listed under each of its parents with its size, and
//   counted once in every folder total (scan/HardLinks.h).
// - A name whose parent is not in use, or is in use with another sequence number (the record
//   was reused), is an orphan: counted, never attached to the folder now in that record.
// - A name whose parent is a file, a folder with more than one name, and parent references
//   that loop are impossible on a sound volume: the build ends with an error. So does a
//   folder path that is not there or passes through a link.
// - Folders that are links (name-surrogate reparse points, or reparse points of unknown
//   tag) are listed, marked kNodeLinkNotFollowed and not entered, as the walk does.
// - Memory besides the model: about 13 bytes per record while building, and the record of
//   each node, which is kept as the key to what the model has no field for yet (size on
//   disk, name counts in MftVolume::files).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "scan/MftVolume.h"
#include "scan/TreeModel.h"

namespace scan {

struct MftTreeResult {
    MftError error = MftError::None;
    std::string detail;
    std::vector<uint32_t> nodeRecords;  // by node index: the record each node shows
    uint64_t orphanNames = 0;
};

// Clears the model and fills it with the subtree of folder: a path from the volume's root,
// its names separated by '\' or '/', empty for the root. The root node is named rootName with
// the directory attribute only, as the walk names it. On an error the model is left empty.
MftTreeResult BuildMftTree(const MftVolume& volume, std::u16string_view folder,
                           std::u16string_view rootName, TreeModel& model);

}  // namespace scan
