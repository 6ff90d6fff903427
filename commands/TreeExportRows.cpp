#include "commands/TreeExportRows.h"

namespace commands {

TreeExportRows::TreeExportRows(const scan::TreeModel& model, std::vector<ExportColumn> columns,
                               CellText cellText, MarkText markText)
    : model_(model),
      columns_(std::move(columns)),
      cellText_(std::move(cellText)),
      markText_(std::move(markText)),
      next_(model.Root()) {}

bool TreeExportRows::Next(uint32_t& depth, std::vector<std::u16string>& cells) {
    if (next_ == scan::kNoNode) return false;
    depth = model_.Level(next_);
    cells.resize(columns_.size());
    for (size_t i = 0; i < columns_.size(); ++i) {
        cells[i].clear();
        if (!columns_[i].mark) {
            cellText_(next_, columns_[i].column, cells[i]);
        } else if (markText_) {
            markText_(next_, cells[i]);
        }
    }
    next_ = model_.Next(next_);
    return true;
}

}  // namespace commands
