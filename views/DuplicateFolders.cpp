/*
 * Each member adds the group's size to its own entry and counts one copy at each folder above it,
 * up to `folder`. A folder that then holds some but not all of a group's copies adds size times
 * copies. For example, with three 10-byte copies, two in A and one in B, A gets 20 and B gets 10,
 * while a parent holding all three gets 0.
 */
#include "views/DuplicateFolders.h"

#include <algorithm>
#include <unordered_map>

namespace views {

CopiedBytes::CopiedBytes(const scan::TreeModel& model, scan::NodeIndex folder,
                         const std::vector<DuplicateGroup>& groups) {
    std::unordered_map<scan::NodeIndex, uint64_t> total;
    std::unordered_map<scan::NodeIndex, uint32_t> copiesBelow;  // of one group, per folder
    for (const DuplicateGroup& group : groups) {
        copiesBelow.clear();
        for (const scan::NodeIndex member : group.members) {
            total[member] += group.size;
            for (scan::NodeIndex up = model.Parent(member); up != scan::kNoNode;
                 up = model.Parent(up)) {
                ++copiesBelow[up];
                // The climb includes `folder` and stops there.
                if (up == folder) break;
            }
        }
        for (const auto& [holder, copies] : copiesBelow)
            if (copies < group.members.size()) total[holder] += group.size * copies;
    }
    bytes_.assign(total.begin(), total.end());
    std::sort(bytes_.begin(), bytes_.end());
}

uint64_t CopiedBytes::Of(scan::NodeIndex node) const {
    const auto at = std::lower_bound(bytes_.begin(), bytes_.end(),
                                     std::pair<scan::NodeIndex, uint64_t>{node, 0});
    return at != bytes_.end() && at->first == node ? at->second : 0;
}

}  // namespace views
