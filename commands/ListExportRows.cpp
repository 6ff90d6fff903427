/*
 * Next moves a cursor through the stored display order; AppendCell fetches the current row's text
 * through the caller's function and converts it to UTF-8.
 */
#include "commands/ListExportRows.h"

#include "scan/model/Utf16.h"

namespace commands {

ListExportRows::ListExportRows(std::vector<ExportColumn> columns, std::vector<int> listColumns,
                               std::vector<uint32_t> rows, CellText cellText)
    : columns_(std::move(columns)),
      listColumns_(std::move(listColumns)),
      rows_(std::move(rows)),
      cellText_(std::move(cellText)) {}

bool ListExportRows::Next(uint32_t& depth) {
    if (next_ == rows_.size()) return false;
    ++next_;
    depth = 0;
    return true;
}

void ListExportRows::AppendCell(size_t i, std::string& out) {
    // next_ - 1 is the row the last true Next gave.
    scan::AppendUtf8(scan::ToUtf16(cellText_(rows_[next_ - 1], listColumns_[i])), out);
}

}  // namespace commands
