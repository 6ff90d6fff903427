// The export's rows read from the result tree: every node depth first in the current display
// order, expanded or not, each cell's text from the grid's own cell-text function.
#pragma once

#include <functional>

#include "commands/ExportRows.h"
#include "scan/TreeModel.h"

namespace commands {

class TreeExportRows final : public ExportRows {
  public:
    // Sets text to what the grid shows in the node's cell of the column.
    using CellText =
        std::function<void(scan::NodeIndex node, scan::GridColumn column, std::u16string& text)>;

    // Sets text to the node's mark; asked for the columns marked `mark`.
    using MarkText = std::function<void(scan::NodeIndex node, std::u16string& text)>;

    TreeExportRows(const scan::TreeModel& model, std::vector<ExportColumn> columns,
                   CellText cellText, MarkText markText = {});
    const std::vector<ExportColumn>& Columns() const override { return columns_; }
    bool Next(uint32_t& depth, std::vector<std::u16string>& cells) override;

  private:
    const scan::TreeModel& model_;
    std::vector<ExportColumn> columns_;
    CellText cellText_;
    MarkText markText_;
    scan::NodeIndex next_;
};

}  // namespace commands
