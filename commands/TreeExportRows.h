// The export's rows read from the result tree: every node depth first in the current display
// order, expanded or not, each cell's text from the grid's own cell-text function.
#pragma once

#include <functional>

#include "commands/ExportRows.h"
#include "scan/TreeModel.h"

namespace commands {

class TreeExportRows final : public ExportRows {
  public:
    // Appends to text (UTF-8) what the grid shows in the node's cell.
    using CellText =
        std::function<void(scan::NodeIndex node, scan::GridColumn column, TextBuffer& text)>;

    // Appends to text (UTF-8) the node's mark; asked for the columns marked `mark`.
    using MarkText = std::function<void(scan::NodeIndex node, TextBuffer& text)>;

    TreeExportRows(const scan::TreeModel& model, std::vector<ExportColumn> columns,
                   CellText cellText, MarkText markText = {});
    const std::vector<ExportColumn>& Columns() const override { return columns_; }
    bool Next(uint32_t& depth) override;
    void AppendCell(size_t i, TextBuffer& out) override;

  private:
    const scan::TreeModel& model_;
    std::vector<ExportColumn> columns_;
    CellText cellText_;
    MarkText markText_;
    scan::NodeIndex current_ = scan::kNoNode, next_;
    std::vector<scan::NodeIndex> path_;  // the current row and its folders, outermost first
};

}  // namespace commands
