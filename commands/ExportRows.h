// What an export renders: the grid's visible columns in display order and every row of the
// tree in tree order, expanded or not. The grid side implements it; the renderers only read.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "scan/model/SortOrder.h"

namespace commands {

struct ExportColumn {
    scan::GridColumn column = scan::GridColumn::Name;
    std::u16string caption;
    bool alignRight = false;
    // The row's mark (硬链接, 云端) instead of a grid column's text; column is then unused.
    bool mark = false;
    int twips = 0;  // the RTF column's width; 0: the width of the grid's column
};

// The last column of the exports that follow the grid.
inline const ExportColumn kMarkColumn{scan::GridColumn::Name, u"标记", false, true};

class ExportRows {
  public:
    virtual ~ExportRows() = default;
    // The visible columns in display order.
    virtual const std::vector<ExportColumn>& Columns() const = 0;
    // Moves to the next row and gives its depth (0 for the analysed folder's row); false
    // after the last row.
    virtual bool Next(uint32_t& depth) = 0;
    // Appends the current row's text in column i of Columns() to out as UTF-8: the texts are
    // made straight into the renderer's buffer, which escapes them in place where it must.
    virtual void AppendCell(size_t i, std::string& out) = 0;
};

}  // namespace commands
