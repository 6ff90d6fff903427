// Edits of a finished tree: a folder's block of children dropped or handed to another
// folder, and sizes taken away. The display orders are rebuilt when next asked for.
#include <algorithm>
#include <stdexcept>
#include <unordered_map>
#include <vector>

#include "scan/model/TreeModel.h"

namespace scan {

// Counts every node below the folder, not the folder itself, with a stack instead of recursion;
// only folders that have children are pushed. Example: two children, one of which holds three,
// gives 5.
uint32_t TreeModel::NodesBelow(NodeIndex folder) const {
    uint32_t nodes = 0;
    std::vector<NodeIndex> pending{folder};
    while (!pending.empty()) {
        const NodeIndex next = pending.back();
        pending.pop_back();
        const uint32_t n = ChildCount(next);
        nodes += n;
        for (uint32_t i = 0; i < n; ++i) {
            if (ChildCount(Child(next, i)) > 0) pending.push_back(Child(next, i));
        }
    }
    return nodes;
}

void TreeModel::DetachChildren(NodeIndex folder) {
    // Counted before the count bits are cleared, because afterwards ChildCount reads 0; the flag
    // and read-state bits above kCountMask stay.
    unreachable_ += NodesBelow(folder);
    Node& x = At(folder);
    x.firstChild = kNoNode;
    x.countAndFlags &= ~kCountMask;
    InvalidateDisplayOrder();
}

void TreeModel::MoveChildren(NodeIndex from, NodeIndex to) {
    if (ChildCount(to) != 0) throw std::logic_error("a folder gets one block of children");
    const uint32_t n = ChildCount(from);
    // A childless from changes nothing, not even its last-write time.
    if (n == 0) return;
    const NodeIndex first = At(from).firstChild;
    // Only the block's own nodes change parent; the nodes below them still point at their
    // unchanged parents.
    for (uint32_t i = 0; i < n; ++i) At(first + i).parent = to;
    At(to).firstChild = first;
    At(to).countAndFlags |= n;
    RaiseLastWrite(to, At(from).lastWrite);
    At(from).firstChild = kNoNode;
    At(from).countAndFlags &= ~kCountMask;
    // Counted after the move: to was childless, so what lies below it now is exactly the block
    // that becomes reachable again.
    unreachable_ -= NodesBelow(to);
    InvalidateDisplayOrder();
}

void TreeModel::RenumberLinkedNames(
    const std::vector<std::pair<NodeIndex, NodeIndex>>& renumbered) {
    if (linkedNames_.empty()) return;
    // A node missing from the pairs keeps its index; the list is sorted again so it stays ordered
    // by node.
    const std::unordered_map<NodeIndex, NodeIndex> to(renumbered.begin(), renumbered.end());
    const auto moved = [&to](NodeIndex node) {
        const auto it = to.find(node);
        return it == to.end() ? node : it->second;
    };
    for (LinkedName& name : linkedNames_) {
        name.node = moved(name.node);
        name.countedName = moved(name.countedName);
    }
    std::sort(linkedNames_.begin(), linkedNames_.end(),
              [](const LinkedName& a, const LinkedName& b) { return a.node < b.node; });
}

void TreeModel::SubtractSize(NodeIndex node, uint64_t bytes, uint64_t onDisk) {
    // Modular arithmetic: adding the two's complement takes the amount away.
    AddSize(node, uint64_t{0} - bytes, uint64_t{0} - onDisk);
}

void TreeModel::SetOwnLastWrite(NodeIndex node, WriteTime time) {
    if (IsFolder(node)) {
        names_.SetTrailer(At(node).namePos, time);
        SettleLastWrite(node);
    } else {
        At(node).lastWrite = time;
        if (Parent(node) != kNoNode) SettleLastWrite(Parent(node));
    }
    InvalidateDisplayOrder();
}

// A folder's newest time comes from its own time and its direct children's, which already hold
// theirs. The first folder is always written; the walk up stops at an unchanged ancestor.
void TreeModel::SettleLastWrite(NodeIndex folder) {
    for (NodeIndex n = folder; n != kNoNode; n = Parent(n)) {
        WriteTime newest = OwnLastWrite(n);
        for (uint32_t i = 0; i < ChildCount(n); ++i)
            newest = std::max(newest, At(Child(n, i)).lastWrite);
        if (newest == At(n).lastWrite && n != folder) break;
        At(n).lastWrite = newest;
    }
    InvalidateDisplayOrder();
}

}  // namespace scan
