// The slices of the folder pie: one per direct child holding more than 5 % of the folder,
// in the order the scan added them, and one for all the rest together.
#pragma once

#include <string>
#include <vector>

#include "scan/model/NumberText.h"
#include "scan/model/TreeModel.h"

namespace views {

struct FolderSlice {
    scan::Size size = 0;
    std::wstring label;  // the name or the rest's text, "\r", the size text
};

std::vector<FolderSlice> FolderSlices(const scan::TreeModel& model, scan::NodeIndex folder,
                                      const std::wstring& restText,
                                      const scan::NumberSeparators& separators);

}  // namespace views
