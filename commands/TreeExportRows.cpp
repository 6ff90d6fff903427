#include "commands/TreeExportRows.h"

namespace commands {

TreeExportRows::TreeExportRows(const scan::TreeModel& model, std::vector<ExportColumn> columns,
                               CellText cellText, MarkText markText)
    : model_(model),
      columns_(std::move(columns)),
      cellText_(std::move(cellText)),
      markText_(std::move(markText)),
      next_(model.Root()) {}

bool TreeExportRows::Next(uint32_t& depth) {
    current_ = next_;
    if (current_ == scan::kNoNode) return false;
    depth = model_.Level(current_);
    next_ = model_.Next(current_);
    return true;
}

void TreeExportRows::AppendCell(size_t i, std::string& out) {
    if (!columns_[i].mark) {
        cellText_(current_, columns_[i].column, out);
    } else if (markText_) {
        markText_(current_, out);
    }
}

}  // namespace commands
