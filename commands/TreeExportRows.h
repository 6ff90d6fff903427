// The export's rows read from the result tree: every node depth first in the current display
// order, expanded or not, each cell's text from the grid's own cell-text function; a report's
// age filter leaves out the files it does not keep.
#pragma once

#include "commands/CellTexts.h"
#include "commands/ExportRows.h"
#include "commands/FileAgeFilter.h"
#include "scan/model/TreeModel.h"

namespace commands {

class TreeExportRows final : public ExportRows {
  public:
    TreeExportRows(const scan::TreeModel& model, std::vector<ExportColumn> columns,
                   const CellTexts& texts, FileAgeFilter filter = {});
    const std::vector<ExportColumn>& Columns() const override { return columns_; }
    bool Next(uint32_t& depth) override;
    void AppendCell(size_t i, std::string& out) override;

  private:
    struct OpenFolder {
        scan::NodeIndex node;
        uint32_t next;  // display place of the child being walked
        uint32_t children;
    };
    scan::NodeIndex Following();

    const scan::TreeModel& model_;
    std::vector<ExportColumn> columns_;
    const CellTexts& texts_;
    const FileAgeFilter filter_;
    bool started_ = false;
    scan::NodeIndex current_ = scan::kNoNode;
    std::vector<OpenFolder> folders_;  // the current row's folders, outermost first
};

}  // namespace commands
