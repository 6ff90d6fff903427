// Loose nodes: added in whatever order a listing gives them, then arranged into folder blocks
// where they lie, so no second copy of the nodes is ever made.
#include <stdexcept>

#include "scan/model/TreeModel.h"

namespace scan {

NodeIndex TreeModel::AddLoose(const NewNode& c, uint32_t key, uint32_t parentKey, uint32_t extra) {
    if (count_ == 0) throw std::logic_error("loose nodes come after the root");
    const uint32_t namePos = AddName(c.name, c.attributes, c.lastWrite);
    const NodeIndex n = Allocate(1);
    At(n) = Node{static_cast<uint32_t>(c.size),
                 static_cast<uint32_t>(c.size >> 32),
                 c.attributes,
                 parentKey,
                 key,
                 c.flags << kCountBits,
                 namePos,
                 extra,
                 static_cast<uint32_t>(c.onDisk),
                 static_cast<uint32_t>(c.onDisk >> 32),
                 c.lastWrite};
    return n;
}

// Node s + 1 becomes the node order[s] was; each cycle of the permutation is followed once,
// a visited place pointing at itself.
void TreeModel::PermuteLoose(std::vector<NodeIndex>& order) {
    if (order.size() + 1 != count_) throw std::logic_error("an order of every loose node");
    for (NodeIndex start = 1; start < count_; ++start) {
        if (order[start - 1] == start) continue;
        const Node held = At(start);
        NodeIndex to = start;
        for (;;) {
            const NodeIndex from = order[to - 1];
            order[to - 1] = to;
            if (from == start) {
                At(to) = held;
                break;
            }
            At(to) = At(from);
            to = from;
        }
    }
}

// Names of dropped nodes stay in the arena: when they are the greater part (a folder's
// subtree out of a whole volume), the kept names move to a new arena.
void TreeModel::CompactNames() {
    NameArena kept;
    for (NodeIndex n = 0; n < count_; ++n) {
        Node& x = At(n);
        const std::u16string_view name = names_.Get(x.namePos);
        x.namePos = scan::IsFolder(x.attributes)
                        ? kept.AddWithTrailer(name, names_.Trailer(x.namePos))
                        : kept.Add(name);
    }
    std::swap(names_, kept);
}

void TreeModel::Arrange(
    std::vector<NodeIndex>& order, uint32_t kept, uint32_t rootKey,
    const std::function<std::pair<NodeIndex, uint32_t>(uint32_t key)>& blockOf) {
    const uint32_t loose = count_ - 1;
    if (kept > loose) throw std::logic_error("more kept nodes than loose ones");
    PermuteLoose(order);
    count_ = kept + 1;
    chunks_.resize((size_t{count_} + kChunkNodes - 1) / kChunkNodes);
    if (loose - kept > kept) CompactNames();
    for (NodeIndex n = 0; n < count_; ++n) {
        Node& x = At(n);
        const uint32_t key = n == 0 ? rootKey : x.firstChild;
        x.firstChild = kNoNode;
        if (!scan::IsFolder(x.attributes)) continue;
        const auto [first, children] = blockOf(key);
        if (children == 0) continue;
        if (first < 1 || first > count_ || children > count_ - first || children > kCountMask) {
            throw std::logic_error("a block outside the kept nodes");
        }
        x.firstChild = first;
        x.countAndFlags |= children;
        for (uint32_t i = 0; i < children; ++i) {
            Node& child = At(first + i);
            child.parent = n;
            child.displayPos = i;
        }
    }
    for (NodeIndex n = 1; n < count_; ++n) RaiseLastWrite(Parent(n), At(n).lastWrite);
    InvalidateDisplayOrder();
}

}  // namespace scan
