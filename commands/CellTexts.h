#pragma once

#include <string>

#include "scan/model/SortOrder.h"
#include "scan/model/TreeModel.h"

namespace commands {

// What the grid shows in a node's cells and its mark, as UTF-8; the grid's side implements
// it. One call a cell: the exports ask for millions.
class CellTexts {
  public:
    virtual ~CellTexts() = default;
    virtual void AppendCell(scan::NodeIndex node, scan::GridColumn column,
                            std::string& out) const = 0;
    // The mark's text (硬链接：共 N 个名称, 云端); nothing for a row without one.
    virtual void AppendMark(scan::NodeIndex node, std::string& out) const = 0;
};

}  // namespace commands
