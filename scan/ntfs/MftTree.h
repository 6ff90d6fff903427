// Turns the loose nodes the MFT reader left in the model into the tree the folder walk fills,
// for the subtree of one folder, so that every page works on it unchanged.
//
// - Shown names: those the reader handed on (files and folders in use, not NTFS's own, not a
//   DOS 8.3 name beside a Win32 one). A file with several names (hard links) is listed under
//   each of its parents with its size, and counted once in every folder total
//   (scan/model/HardLinks.h).
// - A name whose parent is not in use, or is in use with another sequence number (the record
//   was reused), is an orphan: counted and dropped, never attached to the folder now in that
//   record. So are the names outside the chosen folder.
// - A name whose parent is a file, a folder with more than one name, and parent references
//   that loop are impossible on a sound volume: the build ends with an error. So does a
//   folder path that is not there or passes through a link.
// - Folders that are links (name-surrogate reparse points, or reparse points of unknown
//   tag) are listed, flagged kNodeLinkNotFollowed and not entered, as the walk does.
// - What the exclusions name is left out as by the walk: a folder listed, flagged
//   kNodeExcluded and not entered, a file not listed. What they hold on disk is known here.
// - How: a counting sort of the shown loose nodes by their parent's record gives each folder
//   its block; the blocks of the folders in the chosen subtree are kept, in record order, and
//   the model moves its nodes into those places (TreeModel::Arrange). Memory beside the
//   model: the reader's 4 bytes per record, 4 more per record (where each block starts) and 4
//   per loose node (the order), freed when the tree is built.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "scan/model/NamePattern.h"
#include "scan/model/TreeModel.h"
#include "scan/ntfs/MftVolume.h"

namespace scan {

struct MftTreeResult {
    MftError error = MftError::None;
    std::string detail;
    uint64_t orphanNames = 0;
    // NTFS's own space (the volume's metadataOnDisk and the files in $Extend), which no
    // folder listing shows; the summary names it beside the bytes found in files.
    uint64_t metadataOnDisk = 0;
    // The bytes on disk of what the exclusions left out, every name counted.
    uint64_t excludedOnDisk = 0;
};

// Arranges what ReadMft left in model (its root and loose nodes) into the subtree of folder: a
// path from the volume's root, its names separated by '\' or '/', empty for the root. Sets
// flags on the volume's records as it goes, so it is called once per read. On an error the
// model is left empty; so it is when memory runs out, which is thrown as usual.
MftTreeResult BuildMftTree(MftVolume& volume, std::u16string_view folder, TreeModel& model,
                           const NamePattern& exclusions = {});

}  // namespace scan
