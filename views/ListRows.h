// A flat list as the rows of a grid: rows 0 to n-1 of the owner's list, shown in an order the
// owner sets (its sort). No row has children.
#pragma once

#include <vector>

#include "widgets/RowSource.h"

namespace views {

class ListRows final : public widgets::RowSource {
  public:
    // The rows in the order to show them: a permutation of 0 .. n-1.
    void SetOrder(std::vector<uint32_t> order);
    uint32_t Count() const { return static_cast<uint32_t>(order_.size()); }

    uint32_t ChildCount(widgets::RowId row) const override {
        return row == widgets::kNoRow ? Count() : 0;
    }
    widgets::RowId Child(widgets::RowId, uint32_t i) const override { return order_[i]; }
    uint32_t Position(widgets::RowId row) const override { return position_[row]; }
    widgets::RowId Parent(widgets::RowId) const override { return widgets::kNoRow; }
    bool Expanded(widgets::RowId) const override { return false; }
    void SetExpanded(widgets::RowId, bool) override {}
    uint64_t TotalCount() const override { return Count(); }

  private:
    std::vector<uint32_t> order_;
    std::vector<uint32_t> position_;
};

}  // namespace views
