// The export's rows read from the result tree: every node depth first in the current display
// order, expanded or not, each cell's text from the grid's own cell-text function.
#pragma once

#include "commands/ExportRows.h"
#include "scan/TreeModel.h"

namespace commands {

// What the grid shows in a node's cells and its mark, as UTF-8; the grid's side implements
// it. One call a cell: the exports ask for millions.
class CellTexts {
  public:
    virtual ~CellTexts() = default;
    virtual void AppendCell(scan::NodeIndex node, scan::GridColumn column,
                            TextBuffer& out) const = 0;
    // Asked for the columns marked `mark`.
    virtual void AppendMark(scan::NodeIndex node, TextBuffer& out) const = 0;
};

class TreeExportRows final : public ExportRows {
  public:
    TreeExportRows(const scan::TreeModel& model, std::vector<ExportColumn> columns,
                   const CellTexts& texts);
    const std::vector<ExportColumn>& Columns() const override { return columns_; }
    bool Next(uint32_t& depth) override;
    void AppendCell(size_t i, TextBuffer& out) override;

  private:
    const scan::TreeModel& model_;
    std::vector<ExportColumn> columns_;
    const CellTexts& texts_;
    scan::NodeIndex current_ = scan::kNoNode, next_;
    std::vector<scan::NodeIndex> path_;  // the current row and its folders, outermost first
};

}  // namespace commands
