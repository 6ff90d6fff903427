// What an export renders: the grid's visible columns in display order and every row of the
// tree in tree order, expanded or not. The grid side implements it; the renderers only read.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "scan/SortOrder.h"

namespace commands {

struct ExportColumn {
    scan::GridColumn column = scan::GridColumn::Name;
    std::u16string caption;
    bool alignRight = false;
    // The row's mark (硬链接, 云端) instead of a grid column's text; column is then unused.
    bool mark = false;
};

// The last column of the exports that follow the grid.
inline const ExportColumn kMarkColumn{scan::GridColumn::Name, u"标记", false, true};

class ExportRows {
  public:
    virtual ~ExportRows() = default;
    // The visible columns in display order.
    virtual const std::vector<ExportColumn>& Columns() const = 0;
    // The next row: its depth (0 for the analysed folder's row) and one cell text per column
    // of Columns(), in that order. The vector is reused from call to call. False after the
    // last row.
    virtual bool Next(uint32_t& depth, std::vector<std::u16string>& cells) = 0;
};

}  // namespace commands
