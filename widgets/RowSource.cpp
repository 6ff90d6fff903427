/*
 * Walks any RowSource through its virtual methods alone and never reads Expanded, so counts, order
 * and levels cover collapsed rows too.
 */
#include "widgets/RowSource.h"

namespace widgets {

uint64_t RowSource::TotalCount() const {
    uint64_t count = 0;
    for (RowId row = FirstRow(*this); row != kNoRow; row = NextRow(*this, row)) ++count;
    return count;
}

RowId FirstRow(const RowSource& source) {
    return source.ChildCount(kNoRow) ? source.Child(kNoRow, 0) : kNoRow;
}

RowId NextRow(const RowSource& source, RowId row) {
    if (source.ChildCount(row) > 0) return source.Child(row, 0);
    // Climbs until an ancestor has a next sibling; past a top-level row, Parent gives kNoRow and
    // the walk ends.
    for (; row != kNoRow; row = source.Parent(row)) {
        const RowId parent = source.Parent(row);
        const uint32_t next = source.Position(row) + 1;
        if (next < source.ChildCount(parent)) return source.Child(parent, next);
    }
    return kNoRow;
}

uint32_t LevelOf(const RowSource& source, RowId row) {
    uint32_t level = 0;
    // The level is the number of ancestors.
    for (RowId p = source.Parent(row); p != kNoRow; p = source.Parent(p)) ++level;
    return level;
}

}  // namespace widgets
