// Compaction: the nodes that edits left unreachable, and their names, are given back by copying
// the reachable tree into new chunks, folder block after folder block, as a scan lays it out.
#include <algorithm>
#include <stdexcept>

#include "scan/model/MemoryLimit.h"
#include "scan/model/TreeModel.h"

namespace scan {

struct TreeModel::Compacted {
    std::vector<NodeIndex> order;       // new index → old
    std::vector<NodeIndex> renumbered;  // old index → new
    std::vector<std::unique_ptr<Chunk>> chunks;
    NameArena names;
};

// Reads only what stays put while the owner builds display orders: not displayPos or the order
// slots, and the flag word as the relaxed atomic it is.
std::shared_ptr<TreeModel::Compacted> TreeModel::CopyReachable() const {
    auto copy = std::make_shared<Compacted>();
    copy->renumbered.assign(count_, kNoNode);
    if (count_ == 0) return copy;
    std::vector<NodeIndex>& order = copy->order;
    // Breadth first: each folder's children are appended as one block, in their order.
    order.reserve(ReachableCount());
    order.push_back(0);
    for (size_t i = 0; i < order.size(); ++i) {
        const NodeIndex folder = order[i];
        for (uint32_t c = 0, n = ChildCount(folder); c < n; ++c) order.push_back(Child(folder, c));
    }
    for (NodeIndex k = 0; k < order.size(); ++k) copy->renumbered[order[k]] = k;
    copy->chunks.resize((order.size() + kChunkNodes - 1) / kChunkNodes);
    for (auto& chunk : copy->chunks) {
        AnnounceAllocation(sizeof(Chunk));
        chunk.reset(new Chunk);
    }
    for (NodeIndex k = 0; k < order.size(); ++k) {
        const Node& old = At(order[k]);
        const uint32_t flags = FlagWord(order[k]);
        const std::u16string_view name = names_.Get(old.namePos);
        const uint32_t namePos = scan::IsFolder(old.attributes)
                                     ? copy->names.AddWithTrailer(name, names_.Trailer(old.namePos))
                                     : copy->names.Add(name);
        copy->chunks[k >> kChunkShift]->nodes[k & (kChunkNodes - 1)] =
            Node{old.sizeLow,
                 old.sizeHigh,
                 old.attributes,
                 old.parent == kNoNode ? kNoNode : copy->renumbered[old.parent],
                 (flags & kCountMask) ? copy->renumbered[old.firstChild] : kNoNode,
                 flags,
                 namePos,
                 0,
                 old.onDiskLow,
                 old.onDiskHigh,
                 old.lastWrite};
    }
    return copy;
}

std::vector<NodeIndex> TreeModel::Adopt(Compacted& copy) {
    if (copy.renumbered.size() != count_) throw std::logic_error("a copy of another tree");
    for (NodeIndex k = 0; k < copy.order.size(); ++k)
        copy.chunks[k >> kChunkShift]->nodes[k & (kChunkNodes - 1)].countAndFlags =
            FlagWord(copy.order[k]);
    InvalidateDisplayOrder();
    chunks_.swap(copy.chunks);
    std::swap(names_, copy.names);
    count_ = static_cast<uint32_t>(copy.order.size());
    unreachable_ = 0;
    changeKeys_ = nullptr;  // keys of the old numbering
    orderedBits_.clear();
    for (LinkedName& name : linkedNames_) {
        name.node = copy.renumbered[name.node];
        name.countedName = copy.renumbered[name.countedName];
    }
    std::sort(linkedNames_.begin(), linkedNames_.end(),
              [](const LinkedName& a, const LinkedName& b) { return a.node < b.node; });
    copy.chunks.clear();
    return std::move(copy.renumbered);
}

}  // namespace scan
