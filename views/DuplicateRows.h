// The 重复文件 page's rows: one per group, in an order the owner sets (its sort), each with its
// copies below it in the tree's order. A group's row id is its index in the result; a copy's
// follows every group's, counted through the groups in the result's order.
#pragma once

#include <vector>

#include "views/DuplicateSearch.h"
#include "widgets/RowSource.h"

namespace views {

class DuplicateRows final : public widgets::RowSource {
  public:
    // Every group shown open, in the result's order; the groups must outlive their use.
    void SetGroups(const std::vector<DuplicateGroup>& groups);
    // The groups in the order to show them: a permutation of 0 .. groups - 1.
    void SetOrder(std::vector<uint32_t> order);
    uint32_t GroupCount() const { return static_cast<uint32_t>(order_.size()); }

    bool IsGroup(widgets::RowId row) const { return row < GroupCount(); }
    // The group of a group's row or of one of its copies.
    uint32_t GroupOf(widgets::RowId row) const;
    // The place among its group's copies of a copy's row.
    uint32_t MemberOf(widgets::RowId row) const;
    widgets::RowId MemberRow(uint32_t group, uint32_t member) const;

    uint32_t ChildCount(widgets::RowId row) const override;
    widgets::RowId Child(widgets::RowId row, uint32_t i) const override;
    uint32_t Position(widgets::RowId row) const override;
    widgets::RowId Parent(widgets::RowId row) const override;
    bool Expanded(widgets::RowId row) const override;
    void SetExpanded(widgets::RowId row, bool expanded) override;
    uint64_t TotalCount() const override { return GroupCount() + firstMember_.back(); }

  private:
    std::vector<uint32_t> firstMember_{0};  // by group, then the count of every copy
    std::vector<uint32_t> order_, position_;
    std::vector<bool> closed_;
};

}  // namespace views
