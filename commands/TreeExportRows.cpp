#include "commands/TreeExportRows.h"

namespace commands {

TreeExportRows::TreeExportRows(const scan::TreeModel& model, std::vector<ExportColumn> columns,
                               const CellTexts& texts)
    : model_(model), columns_(std::move(columns)), texts_(texts), next_(model.Root()) {}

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
    const ExportColumn& column = columns_[i];
    if (column.mark) {
        texts_.AppendMark(current_, out);
    } else {
        texts_.AppendCell(current_, column.column, out);
    }
}

}  // namespace commands
