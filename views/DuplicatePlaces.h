// A duplicate search's results kept true when the tree changes (刷新, 删除): before the edit
// each copy is remembered by its names from the root, its size and last-write time; after it
// the copies are looked for again. A copy gone or changed leaves its group; copies become
// names of one hard-linked file are one copy, by the file's counted name; a group left with
// one copy is no group any more.
#pragma once

#include <string>
#include <vector>

#include "views/DuplicateSearch.h"

namespace views {

class DuplicatePlaces {
  public:
    DuplicatePlaces(const scan::TreeModel& model, const DuplicateResult& result);
    // The result over the tree as it is now, its groups again most wasted bytes first.
    DuplicateResult FindAgain(const scan::TreeModel& model) const;

  private:
    struct Place {
        std::vector<std::u16string> names;  // below the root, outermost first
        uint64_t size = 0;
        scan::WriteTime lastWrite = scan::kUnknownTime;
    };
    static Place PlaceOf(const scan::TreeModel& model, scan::NodeIndex node);
    std::vector<uint64_t> sizes_;
    std::vector<std::vector<Place>> groups_;
    std::vector<Place> unreadable_;
    uint32_t inCloud_ = 0;
};

// The result without the copies named (become names of another copy): a group left with one
// copy goes.
DuplicateResult WithoutCopies(const DuplicateResult& result,
                              const std::vector<scan::NodeIndex>& gone);

}  // namespace views
