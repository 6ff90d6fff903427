// A tree read into a model of its own joins this one under a row: the nodes are moved in a
// block with their links renumbered, the names by whole chunks.
#include <algorithm>
#include <stdexcept>

#include "scan/model/TreeModel.h"

namespace scan {

void TreeModel::Graft(NodeIndex row, TreeModel& fresh) {
    if (!IsFolder(row) || ChildCount(row) != 0) throw std::logic_error("a childless folder");
    if (fresh.count_ == 0) throw std::logic_error("a tree to graft");
    const Node root = fresh.At(0);
    const uint32_t moved = fresh.count_ - 1;
    // Everything that may run out of memory comes first.
    linkedNames_.reserve(linkedNames_.size() + fresh.linkedNames_.size());
    const NodeIndex base = moved ? Allocate(moved) : count_;
    const WriteTime own = fresh.names_.Trailer(root.namePos);
    uint32_t nameShift = 0;
    try {
        nameShift = names_.TakeChunks(fresh.names_);
    } catch (...) {
        count_ = base;  // the nodes just allocated are given back
        throw;
    }
    // Fresh node n (n >= 1) becomes base + n - 1; its root is the row.
    const auto renumber = [base, row](NodeIndex n) { return n == 0 ? row : base + n - 1; };
    for (NodeIndex n = 1; n <= moved; ++n) {
        Node x = fresh.At(n);
        x.parent = renumber(x.parent);
        if ((x.countAndFlags & kCountMask) != 0) x.firstChild = renumber(x.firstChild);
        x.namePos += nameShift;
        At(base + n - 1) = x;
    }
    for (const LinkedName& name : fresh.linkedNames_)
        linkedNames_.push_back({renumber(name.node), name.names, renumber(name.countedName)});
    const uint32_t children = root.countAndFlags & kCountMask;
    unreachable_ += fresh.unreachable_;
    fresh.Clear();
    if (children != 0) {
        At(row).firstChild = renumber(root.firstChild);
        At(row).countAndFlags |= children;
    }
    SetReadState(row, static_cast<ReadState>((root.countAndFlags >> kReadStateShift) & 3u));
    AddSize(row, (uint64_t{root.sizeHigh} << 32) | root.sizeLow,
            (uint64_t{root.onDiskHigh} << 32) | root.onDiskLow);
    if (own != kUnknownTime) names_.SetTrailer(At(row).namePos, own);
    RaiseLastWrite(row, std::max(own, root.lastWrite));
    InvalidateDisplayOrder();
}

}  // namespace scan
