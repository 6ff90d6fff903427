/*
 * Maps one flat space of row ids onto groups and their copies. Ids below the group count are
 * groups; the rest index copies through running totals of the group sizes. order_ and position_
 * are inverse permutations that give each group's place on screen, and closed_ marks collapsed
 * groups. SetGroups must run before any lookup, and it resets all of them.
 */
#include "views/DuplicateRows.h"

#include <algorithm>
#include <numeric>

namespace views {

using widgets::kNoRow;
using widgets::RowId;

void DuplicateRows::SetGroups(const std::vector<DuplicateGroup>& groups) {
    // firstMember_[g] counts the copies in the groups before g: group sizes 2 and 3 give {0, 2,
    // 5}.
    firstMember_.assign(1, 0);
    for (const DuplicateGroup& g : groups)
        firstMember_.push_back(firstMember_.back() + static_cast<uint32_t>(g.members.size()));
    closed_.assign(groups.size(), false);
    std::vector<uint32_t> order(groups.size());
    std::iota(order.begin(), order.end(), 0u);
    SetOrder(std::move(order));
}

void DuplicateRows::SetOrder(std::vector<uint32_t> order) {
    order_ = std::move(order);
    position_.assign(order_.size(), 0);
    // position_ inverts order_: with order_ {2, 0, 1}, group 2 is shown first, so position_[2] is
    // 0.
    for (uint32_t i = 0; i < order_.size(); ++i) position_[order_[i]] = i;
}

uint32_t DuplicateRows::GroupOf(RowId row) const {
    if (IsGroup(row)) return row;
    const uint32_t copy = row - GroupCount();
    // upper_bound finds the first group that starts after the copy, and the group before it holds
    // the copy. With {0, 2, 5}, row 4 is copy 2; upper_bound lands on 5 at index 2, giving group
    // 1.
    const auto after = std::upper_bound(firstMember_.begin(), firstMember_.end(), copy);
    return static_cast<uint32_t>(after - firstMember_.begin()) - 1;
}

uint32_t DuplicateRows::MemberOf(RowId row) const {
    return row - GroupCount() - firstMember_[GroupOf(row)];
}

RowId DuplicateRows::MemberRow(uint32_t group, uint32_t member) const {
    return GroupCount() + firstMember_[group] + member;
}

uint32_t DuplicateRows::ChildCount(RowId row) const {
    // kNoRow stands for the top level, whose children are the groups.
    if (row == kNoRow) return GroupCount();
    return IsGroup(row) ? firstMember_[row + 1] - firstMember_[row] : 0;
}

RowId DuplicateRows::Child(RowId row, uint32_t i) const {
    // Top-level children follow the order that was set; a group's copies stay in their stored
    // order.
    return row == kNoRow ? order_[i] : MemberRow(row, i);
}

uint32_t DuplicateRows::Position(RowId row) const {
    return IsGroup(row) ? position_[row] : MemberOf(row);
}

RowId DuplicateRows::Parent(RowId row) const {
    return IsGroup(row) ? kNoRow : GroupOf(row);
}

bool DuplicateRows::Expanded(RowId row) const {
    // Copies never expand, and a group is open unless it was closed.
    return IsGroup(row) && !closed_[row];
}

void DuplicateRows::SetExpanded(RowId row, bool expanded) {
    if (IsGroup(row)) closed_[row] = !expanded;
}

}  // namespace views
