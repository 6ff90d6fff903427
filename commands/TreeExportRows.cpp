#include "commands/TreeExportRows.h"

namespace commands {

TreeExportRows::TreeExportRows(const scan::TreeModel& model, std::vector<ExportColumn> columns,
                               const CellTexts& texts, FileAgeFilter filter)
    : model_(model), columns_(std::move(columns)), texts_(texts), filter_(filter) {}

bool TreeExportRows::Next(uint32_t& depth) {
    if (!started_) {
        started_ = true;
        current_ = model_.Root();
    } else if (current_ != scan::kNoNode) {
        do current_ = Following();
        while (current_ != scan::kNoNode && !filter_.Keeps(model_, current_));
    }
    depth = static_cast<uint32_t>(folders_.size());
    return current_ != scan::kNoNode;
}

// Depth first, keeping each open folder's place among its children: asking the model for a
// row's place among its siblings, as its own walk does, costs a lookup of the parent's order
// for every row of a million.
scan::NodeIndex TreeExportRows::Following() {
    const uint32_t children = model_.ChildCount(current_);
    if (children > 0) {
        folders_.push_back({current_, 0, children});
        return model_.DisplayChild(current_, 0);
    }
    while (!folders_.empty()) {
        OpenFolder& folder = folders_.back();
        if (++folder.next < folder.children) return model_.DisplayChild(folder.node, folder.next);
        folders_.pop_back();
    }
    return scan::kNoNode;
}

void TreeExportRows::AppendCell(size_t i, std::string& out) {
    const ExportColumn& column = columns_[i];
    if (column.mark) {
        texts_.AppendMark(current_, out);
    } else {
        texts_.AppendCell(current_, column.column, out);
    }
}

}  // namespace commands
