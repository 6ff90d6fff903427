// Compaction: the nodes that edits left unreachable, and their names, are given back by copying
// the reachable tree into new chunks, folder block after folder block, as a scan lays it out.
#include <algorithm>

#include "scan/model/MemoryLimit.h"
#include "scan/model/TreeModel.h"

namespace scan {

std::vector<NodeIndex> TreeModel::Compact() {
    std::vector<NodeIndex> renumbered(count_, kNoNode);
    if (count_ == 0) return renumbered;
    // Breadth first: each folder's children are appended as one block, in their order.
    std::vector<NodeIndex> order{0};
    order.reserve(ReachableCount());
    for (size_t i = 0; i < order.size(); ++i) {
        const NodeIndex folder = order[i];
        for (uint32_t c = 0, n = ChildCount(folder); c < n; ++c) order.push_back(Child(folder, c));
    }
    for (NodeIndex k = 0; k < order.size(); ++k) renumbered[order[k]] = k;

    std::vector<std::unique_ptr<Chunk>> chunks((order.size() + kChunkNodes - 1) / kChunkNodes);
    for (auto& chunk : chunks) {
        AnnounceAllocation(sizeof(Chunk));
        chunk.reset(new Chunk);
    }
    NameArena names;
    for (NodeIndex k = 0; k < order.size(); ++k) {
        Node x = At(order[k]);
        x.parent = x.parent == kNoNode ? kNoNode : renumbered[x.parent];
        x.firstChild = (x.countAndFlags & kCountMask) ? renumbered[x.firstChild] : kNoNode;
        const std::u16string_view name = names_.Get(x.namePos);
        x.namePos = scan::IsFolder(x.attributes)
                        ? names.AddWithTrailer(name, names_.Trailer(x.namePos))
                        : names.Add(name);
        chunks[k >> kChunkShift]->nodes[k & (kChunkNodes - 1)] = x;
    }
    InvalidateDisplayOrder();
    chunks_.swap(chunks);
    std::swap(names_, names);
    count_ = static_cast<uint32_t>(order.size());
    unreachable_ = 0;
    changeKeys_ = nullptr;  // keys of the old numbering
    orderedBits_.clear();
    for (LinkedName& name : linkedNames_) {
        name.node = renumbered[name.node];
        name.countedName = renumbered[name.countedName];
    }
    std::sort(linkedNames_.begin(), linkedNames_.end(),
              [](const LinkedName& a, const LinkedName& b) { return a.node < b.node; });
    return renumbered;
}

}  // namespace scan
