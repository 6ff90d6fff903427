/*
 * Keeps each column's settings in columns_, its unrounded sizes in exact_ at the same index, and
 * the display order in order_ as a list of column indices. Every geometry query walks order_ from
 * x = 0 and sums the widths of visible columns only, so a hidden column takes no space but keeps
 * its place. DropPlaceAt returns a place that Move accepts directly.
 */
#include "widgets/GridColumns.h"

#include <algorithm>
#include <cmath>

namespace widgets {

// exact_ is pushed first so that both vectors share the new index; SetWidth then clamps the
// starting width to the column's limits and stores the clamped value in both.
int GridColumns::Add(ColumnSpec column) {
    exact_.push_back({static_cast<double>(column.width), static_cast<double>(column.minWidth),
                      static_cast<double>(column.maxWidth)});
    columns_.push_back(std::move(column));
    const int index = Count() - 1;
    order_.push_back(index);
    SetWidth(index, columns_.back().width);
    return index;
}

// Scales the unrounded sizes and rounds only the copies in columns_, so a round trip returns the
// same pixels: 101 at 96 to 120 DPI is 126.25, shown as 126, and going back gives exactly 101. A
// limit of 0 stays 0, so it still means no limit. A non-positive DPI leaves everything unchanged.
void GridColumns::Rescale(int fromDpi, int toDpi) {
    if (fromDpi <= 0 || toDpi <= 0) return;
    const double factor = static_cast<double>(toDpi) / fromDpi;
    for (size_t i = 0; i < columns_.size(); ++i) {
        Exact& e = exact_[i];
        e = {e.width * factor, e.minWidth * factor, e.maxWidth * factor};
        columns_[i].width = static_cast<int>(std::lround(e.width));
        columns_[i].minWidth = static_cast<int>(std::lround(e.minWidth));
        columns_[i].maxWidth = static_cast<int>(std::lround(e.maxWidth));
    }
}

int GridColumns::SetWidth(int column, int width) {
    ColumnSpec& c = columns_[Slot(column)];
    // The maximum is applied before the minimum, so a minimum above the maximum wins, and 0 is the
    // floor. Setting a width also resets the exact width, which drops any fraction kept from
    // rescaling.
    if (c.maxWidth > 0) width = std::min(width, c.maxWidth);
    width = std::max(width, c.minWidth);
    c.width = std::max(width, 0);
    exact_[Slot(column)].width = c.width;
    return c.width;
}

std::vector<int> GridColumns::VisibleOrder() const {
    std::vector<int> visible;
    for (int column : order_) {
        if (Visible(column)) visible.push_back(column);
    }
    return visible;
}

void GridColumns::Move(int column, int place) {
    auto it = std::find(order_.begin(), order_.end(), column);
    if (it == order_.end()) return;
    const int from = static_cast<int>(it - order_.begin());
    order_.erase(it);
    // place counts positions before the column is taken out, and removing it from an earlier spot
    // shifts every later place down by one. With order 0 1 2 3, Move(0, 3) gives 1 2 0 3, so the
    // column lands just before the one that was at place 3. An unknown column is ignored, and a
    // place past the end appends.
    if (place > from) --place;
    place = std::clamp(place, 0, static_cast<int>(order_.size()));
    order_.insert(order_.begin() + place, column);
}

int GridColumns::TotalWidth() const {
    int total = 0;
    for (int column : order_) {
        if (Visible(column)) total += (*this)[column].width;
    }
    return total;
}

int GridColumns::Left(int column) const {
    if (!Visible(column)) return -1;
    int x = 0;
    for (int c : order_) {
        if (c == column) return x;
        if (Visible(c)) x += (*this)[c].width;
    }
    return -1;
}

int GridColumns::ColumnAt(int x) const {
    int left = 0;
    for (int column : order_) {
        if (!Visible(column)) continue;
        const int right = left + (*this)[column].width;
        // Ranges are half-open: an x on a boundary belongs to the column on the right, and a
        // column of width 0 is never found.
        if (x >= left && x < right) return column;
        left = right;
    }
    return -1;
}

int GridColumns::DividerAt(int x, int tolerance) const {
    int right = 0, found = -1;
    for (int column : order_) {
        if (!Visible(column)) continue;
        right += (*this)[column].width;
        const bool resizable = ((*this)[column].options & kColumnResizable) != 0;
        // The last divider within reach wins, so a column of width 0 can be widened again.
        if (resizable && x >= right - tolerance && x <= right + tolerance) found = column;
    }
    return found;
}

int GridColumns::DropPlaceAt(int x) const {
    int left = 0;
    for (size_t place = 0; place < order_.size(); ++place) {
        const int column = order_[place];
        if (!Visible(column)) continue;
        const int width = (*this)[column].width;
        // A drop on a column's left half lands at that column's place, and a drop on its right
        // half lands at a later place. With visible widths 100 and 80, x = 40 gives 0, x = 60
        // gives 1 and x = 150 gives 2. Hidden columns are skipped but still count as places.
        if (x < left + width / 2) return static_cast<int>(place);
        left += width;
    }
    return static_cast<int>(order_.size());
}

}  // namespace widgets
