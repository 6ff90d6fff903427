/*
 * Keeps the analysis tree as nodes in chunks addressed by a running NodeIndex, so a folder's
 * children are one contiguous block found from firstChild and the packed count. countAndFlags
 * holds the child count in its low kCountBits bits, the flags above them and a two-bit read state
 * at kReadStateShift. A folder's name carries a trailer with its own last-write time, while its
 * node's lastWrite is raised to the newest time below. Hard-linked names sit in a vector sorted by
 * node.
 */
#include "scan/model/TreeModel.h"

#include <algorithm>
#include <atomic>
#include <stdexcept>
#include <utility>

#include "scan/model/Attributes.h"
#include "scan/model/MemoryLimit.h"

namespace scan {

TreeModel::TreeModel(const CodePage& codePage) : codePage_(codePage) {}

TreeModel::~TreeModel() = default;

void TreeModel::Clear() {
    chunks_.clear();
    names_.Clear();
    count_ = 0;
    unreachable_ = 0;
    changeKeys_ = nullptr;
    copiedKeys_ = nullptr;
    orderedBits_.clear();
    orderedFolders_.clear();
    linkedNames_.clear();
}

void TreeModel::Swap(TreeModel& other) {
    chunks_.swap(other.chunks_);
    std::swap(names_, other.names_);
    std::swap(count_, other.count_);
    std::swap(unreachable_, other.unreachable_);
    linkedNames_.swap(other.linkedNames_);
    // Whether the pages count sizes on disk is the window's choice: it stays with the object.
    // Each keeps its sort: the display orders are built again for it.
    orderedBits_.swap(other.orderedBits_);
    orderedFolders_.swap(other.orderedFolders_);
    changeKeys_ = other.changeKeys_ = nullptr;  // they were keys of the other tree
    copiedKeys_ = other.copiedKeys_ = nullptr;
    InvalidateDisplayOrder();
    other.InvalidateDisplayOrder();
}

NodeIndex TreeModel::Allocate(uint32_t n) {
    static_assert(sizeof(Chunk) < 0x7F000, "a chunk stays in the heap's segments");
    // Written this way, the check itself cannot overflow. It keeps count_ + n, and so every new
    // index, below kNoNode.
    if (n >= kNoNode - count_) throw std::length_error("too many nodes");
    while (chunks_.size() * kChunkNodes < size_t{count_} + n) {
        AnnounceAllocation(sizeof(Chunk));
        // Not value-initialised: a node is written whole before it is read.
        std::unique_ptr<Chunk> chunk(new Chunk);
        chunks_.push_back(std::move(chunk));
    }
    const NodeIndex first = count_;
    count_ += n;
    return first;
}

uint32_t TreeModel::AddName(std::u16string_view name, uint32_t attributes, WriteTime lastWrite) {
    // A folder's own time is kept with its name because the lastWrite field of a folder node is
    // raised to the newest time in its subtree.
    return scan::IsFolder(attributes) ? names_.AddWithTrailer(name, lastWrite) : names_.Add(name);
}

NodeIndex TreeModel::AddRoot(std::u16string_view name, uint32_t attributes, WriteTime lastWrite) {
    // Only an empty model takes a root, so the root is index 0.
    if (count_ != 0) throw std::logic_error("the model already has a root");
    const uint32_t namePos = AddName(name, attributes, lastWrite);
    const NodeIndex root = Allocate(1);
    At(root) = Node{0, 0, attributes, kNoNode, kNoNode, 0, namePos, 0, 0, 0, lastWrite};
    return root;
}

NodeIndex TreeModel::AppendChildren(NodeIndex folder, std::span<const NewNode> children) {
    if (children.empty()) return kNoNode;
    // The count is ORed into the word below, which is right only while it is still 0. A folder's
    // block is therefore replaced by detaching it first.
    if (ChildCount(folder) != 0) throw std::logic_error("a folder gets one block of children");
    if (children.size() > kCountMask) throw std::length_error("too many entries in a folder");
    const auto n = static_cast<uint32_t>(children.size());
    const NodeIndex first = Allocate(n);
    WriteTime newest = kUnknownTime;
    // Memory that runs out part way (a chunk of names) leaves the tree as it was.
    try {
        for (uint32_t i = 0; i < n; ++i) {
            const NewNode& c = children[i];
            newest = std::max(newest, c.lastWrite);
            At(first + i) = Node{static_cast<uint32_t>(c.size),
                                 static_cast<uint32_t>(c.size >> 32),
                                 c.attributes,
                                 folder,
                                 kNoNode,
                                 c.flags << kCountBits,
                                 AddName(c.name, c.attributes, c.lastWrite),
                                 i,
                                 static_cast<uint32_t>(c.onDisk),
                                 static_cast<uint32_t>(c.onDisk >> 32),
                                 c.lastWrite};
        }
    } catch (...) {
        // Dropping the count releases the indices handed out; the parent is linked to them only
        // after the loop.
        count_ = first;
        throw;
    }
    // The children's sizes are not added to the folder or above it; callers move totals with
    // AddSize or SubtractSize.
    Node& parent = At(folder);
    parent.firstChild = first;
    parent.countAndFlags |= n;
    RaiseLastWrite(folder, newest);
    InvalidateDisplayOrder();
    return first;
}

// Stops at the first folder already as new: every folder above it is too.
void TreeModel::RaiseLastWrite(NodeIndex node, WriteTime time) {
    for (NodeIndex n = node; n != kNoNode && At(n).lastWrite < time; n = Parent(n))
        At(n).lastWrite = time;
}

WriteTime TreeModel::OwnLastWrite(NodeIndex node) const {
    return IsFolder(node) ? names_.Trailer(At(node).namePos) : At(node).lastWrite;
}

namespace {

void AddToWords(uint32_t& low, uint32_t& high, uint64_t bytes) {
    const uint64_t sum = ((uint64_t{high} << 32) | low) + bytes;
    low = static_cast<uint32_t>(sum);
    high = static_cast<uint32_t>(sum >> 32);
}

}  // namespace

void TreeModel::AddSize(NodeIndex node, uint64_t bytes, uint64_t onDisk) {
    if (bytes == 0 && onDisk == 0) return;
    // Every ancestor up to the root gets the same amounts: adding 100 bytes to a file two levels
    // deep raises three nodes by 100.
    for (NodeIndex n = node; n != kNoNode; n = Parent(n)) {
        Node& x = At(n);
        AddToWords(x.sizeLow, x.sizeHigh, bytes);
        AddToWords(x.onDiskLow, x.onDiskHigh, onDisk);
    }
    InvalidateDisplayOrder();
}

void TreeModel::SetFlag(NodeIndex node, uint32_t flag, bool on) {
    // fetch_or and fetch_and change the flag bits in one atomic step each and leave the count bits
    // as they are.
    std::atomic_ref<uint32_t> word(At(node).countAndFlags);
    if (on) {
        word.fetch_or(flag << kCountBits, std::memory_order_relaxed);
    } else {
        word.fetch_and(~(flag << kCountBits), std::memory_order_relaxed);
    }
}

void TreeModel::SetReadState(NodeIndex node, ReadState state) {
    std::atomic_ref<uint32_t> word(At(node).countAndFlags);
    const uint32_t old = word.load(std::memory_order_relaxed);
    // Only the two read-state bits change; the count and flags are written back as read.
    word.store((old & ~(3u << kReadStateShift)) | (static_cast<uint32_t>(state) << kReadStateShift),
               std::memory_order_relaxed);
}

uint32_t TreeModel::Level(NodeIndex node) const {
    uint32_t level = 0;
    for (NodeIndex p = Parent(node); p != kNoNode; p = Parent(p)) ++level;
    return level;
}

bool TreeModel::IsBelow(NodeIndex node, NodeIndex ancestor) const {
    // This is strictly below: a node is not below itself. Only parent links are followed, so a
    // detached node whose parent link was kept still counts as below.
    for (NodeIndex p = Parent(node); p != kNoNode; p = Parent(p)) {
        if (p == ancestor) return true;
    }
    return false;
}

const LinkedName* TreeModel::FindLinkedName(NodeIndex node) const {
    const auto it =
        std::lower_bound(linkedNames_.begin(), linkedNames_.end(), node,
                         [](const LinkedName& linked, NodeIndex n) { return linked.node < n; });
    return it != linkedNames_.end() && it->node == node ? &*it : nullptr;
}

uint32_t TreeModel::NameCount(NodeIndex node) const {
    const LinkedName* linked = FindLinkedName(node);
    // A node absent from the sorted list counts as one name, counted by itself.
    return linked ? linked->names : 1;
}

NodeIndex TreeModel::CountedName(NodeIndex node) const {
    const LinkedName* linked = FindLinkedName(node);
    return linked ? linked->countedName : node;
}
bool TreeModel::HasFlag(NodeIndex node, uint32_t flag) const {
    // Flags sit above the count bits; a mask of several flags is true when any of them is set.
    return ((FlagWord(node) >> kCountBits) & flag) != 0;
}

ReadState TreeModel::ReadStateOf(NodeIndex node) const {
    return static_cast<ReadState>((FlagWord(node) >> kReadStateShift) & 3u);
}

size_t TreeModel::MemoryBytes() const {
    // An estimate from capacities: the chunk pointer vector, the chunks, the name store, and the
    // order and link vectors.
    return chunks_.capacity() * sizeof(void*) + chunks_.size() * sizeof(Chunk) +
           names_.MemoryBytes() + orderedBits_.capacity() * sizeof(uint64_t) +
           orderedFolders_.capacity() * sizeof(NodeIndex) +
           linkedNames_.capacity() * sizeof(LinkedName);
}

}  // namespace scan
