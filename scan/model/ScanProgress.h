// What a running analysis has done so far, whichever way it reads the tree (walk or MFT); the
// window reads it about ten times a second.
#pragma once

#include <cstdint>
#include <string>

namespace scan {

struct ScanProgress {
    uint64_t entriesAdded = 0;
    uint64_t foldersNotFullyRead = 0;
    std::u16string currentFolder;  // the folder being entered, with its trailing separator
    bool done = false;
};

}  // namespace scan
