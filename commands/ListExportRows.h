// A flat list's rows for the exports (the 类型 and 最大文件 pages): the rows in the order the
// list shows them, each cell the text the list shows, every row at depth 0.
#pragma once

#include <functional>

#include "commands/ExportRows.h"

namespace commands {

class ListExportRows final : public ExportRows {
  public:
    // The text of the list's row in its column (the list's own column numbers).
    using CellText = std::function<std::wstring(uint32_t row, int column)>;

    // columns[i] exports the list's column listColumns[i]; rows are in display order.
    ListExportRows(std::vector<ExportColumn> columns, std::vector<int> listColumns,
                   std::vector<uint32_t> rows, CellText cellText);
    const std::vector<ExportColumn>& Columns() const override { return columns_; }
    bool Next(uint32_t& depth) override;
    void AppendCell(size_t i, std::string& out) override;

  private:
    std::vector<ExportColumn> columns_;
    std::vector<int> listColumns_;
    std::vector<uint32_t> rows_;
    CellText cellText_;
    size_t next_ = 0;
};

}  // namespace commands
