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
    // The walk is depth first: the path to the row is the path to the last one, cut back to
    // the row's parent. Cheaper than counting the parents of every row.
    const scan::NodeIndex parent = model_.Parent(current_);
    while (!path_.empty() && path_.back() != parent) path_.pop_back();
    depth = static_cast<uint32_t>(path_.size());
    path_.push_back(current_);
    next_ = model_.Next(current_);
    return true;
}

void TreeExportRows::AppendCell(size_t i, TextBuffer& out) {
    if (!columns_[i].mark) {
        cellText_(current_, columns_[i].column, out);
    } else if (markText_) {
        markText_(current_, out);
    }
}

}  // namespace commands
