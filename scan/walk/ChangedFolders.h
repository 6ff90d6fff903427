// The folders a watch's changes ask to read again, gathered between two updates. A change names
// its entry's folder (a rename both folders); a folder inside another one to read again goes
// with it. When too many folders changed, or the watch lost changes, the watched folder's
// top-level branches that hold them (or the whole folder) are read instead: never less than
// what changed.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "scan/walk/ChangeNotices.h"

namespace scan {

class ChangedFolders {
  public:
    // Beyond this many folders the changes are taken by top-level branch.
    static constexpr size_t kDefaultLimit = 300;
    explicit ChangedFolders(size_t limit = kDefaultLimit) : limit_(limit) {}

    void Add(const ChangeNotice& notice);
    // Changes were lost: everything below the watched folder is read again.
    void AddLoss();
    bool Empty() const { return !everything_ && folders_.empty() && entries_.empty(); }

    struct Folders {
        // Paths below the watched folder ('\' between names; empty: the watched folder itself),
        // none inside another.
        std::vector<std::u16string> paths;
        bool broad = false;  // lost changes or too many folders: read by branch
    };
    // What was gathered; the set is empty afterwards.
    Folders Take();

  private:
    void Narrow();

    size_t limit_;
    std::vector<std::u16string> folders_;
    std::vector<std::u16string> entries_;  // modified: a folder itself, or a file of one
    bool everything_ = false;
    bool broad_ = false;
};

// The folder holding the entry at path ('\' between names): empty for an entry of the watched
// folder itself.
std::u16string_view FolderOfEntry(std::u16string_view path);

// Paths reduced to those not inside another, sorted; equal ones once.
std::vector<std::u16string> OutermostFolders(std::vector<std::u16string> paths);

}  // namespace scan
