// The 重复 column's figure: the bytes in each folder that have a copy outside it (elsewhere
// under the analysed folder), and a copy's own size. A folder that holds every copy of a file does
// not count it: the copies would all go with the folder. Only folders with such bytes are listed,
// so the figure costs memory by the duplicates, not by the tree.
#pragma once

#include <cstdint>
#include <utility>
#include <vector>

#include "scan/model/TreeModel.h"
#include "views/DuplicateSearch.h"

namespace views {

class CopiedBytes {
  public:
    // From the groups of a search below `folder`: the folders from `folder` down.
    CopiedBytes(const scan::TreeModel& model, scan::NodeIndex folder,
                const std::vector<DuplicateGroup>& groups);
    // The folder's bytes that have a copy outside it, a copy's size; 0 for others.
    uint64_t Of(scan::NodeIndex node) const;

  private:
    std::vector<std::pair<scan::NodeIndex, uint64_t>> bytes_;  // by folder
};

}  // namespace views
