// The flat lists' sorts: each list keeps its own column number in the sort value's column slot.
#pragma once

#include "scan/model/SortOrder.h"

namespace app {

inline int ColumnOf(scan::SortOrder sort) {
    return static_cast<int>(sort.column);
}
inline scan::SortOrder SortBy(int column, bool ascending) {
    return {static_cast<scan::GridColumn>(column), ascending};
}

// A header click: the same column flips its direction; a new one starts with the largest
// numbers (and the newest times) or the first names.
inline scan::SortOrder AfterListHeaderClick(int column, scan::SortOrder current, bool textColumn) {
    if (ColumnOf(current) == column) return SortBy(column, !current.ascending);
    return SortBy(column, textColumn);
}

}  // namespace app
