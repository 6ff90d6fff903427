// The result tree of an analysis in compact form: 44-byte nodes addressed by 32-bit indices
// that never change during an analysis, names in large arena chunks, the children of a
// folder stored as one block in the order the file system listed them, and a display order
// per folder that is built lazily for the current sort, so changing the sort costs O(1).
//
// Threads: the model is not synchronised. While a scan fills it only the scanner touches
// it; afterwards one thread (the user interface) owns it. The display-order queries are
// const but fill a cache, so two threads must not use them at once. A worker may read the
// structure, sizes, names and flags (Child, ChildCount, SizeOf, Name, HasFlag ...) while the
// owner expands folders and builds display orders: the flag word is read and written as a
// relaxed atomic, and nothing else those queries read changes after the scan.
#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string_view>
#include <utility>
#include <vector>

#include "scan/model/Attributes.h"
#include "scan/model/NameArena.h"
#include "scan/model/SizeMath.h"
#include "scan/model/SortOrder.h"
#include "scan/model/WriteTime.h"

namespace scan {

class CodePage;

using NodeIndex = uint32_t;
constexpr NodeIndex kNoNode = 0xFFFFFFFF;

// Flag bits of a node.
constexpr uint32_t kNodeExpanded = 1;
constexpr uint32_t kNodeLinkNotFollowed = 2;  // a link to a folder: listed, not entered
constexpr uint32_t kNodeExcluded = 4;         // a folder the exclusions name: listed, not entered

// Whether everything inside a folder is in the tree, and if not, why not.
enum class ReadState : uint32_t {
    Complete = 0,
    Unreadable = 1,  // it could not be listed
    TooDeep = 2,     // below the depth guard: not entered
    Cancelled = 3,   // the scan was cancelled before it was entered or while it was listed
};

// One entry to append: what a listing, the MFT read or a scan file delivers.
struct NewNode {
    std::u16string_view name;
    uint32_t attributes = 0;
    uint64_t size = 0;
    uint32_t flags = 0;
    uint64_t onDisk = 0;                 // the size on disk: below size when sparse or compressed
    WriteTime lastWrite = kUnknownTime;  // the entry's own
};

// A file with several names in the tree (hard links): one of its names, how many there are,
// and the name that lists and type totals count the file by (one per file).
struct LinkedName {
    NodeIndex node;
    uint32_t names;
    NodeIndex countedName;
};

class TreeModel {
  public:
    // The code page gives the name order; it must outlive the model.
    explicit TreeModel(const CodePage& codePage);
    ~TreeModel();
    TreeModel(const TreeModel&) = delete;
    TreeModel& operator=(const TreeModel&) = delete;

    // Building.
    void Clear();
    // Exchanges the trees (the code pages and sorts stay): a tree read in full elsewhere replaces
    // this one.
    void Swap(TreeModel& other);
    // Takes the tree of fresh, read elsewhere (on another thread, say), in as the children of
    // the childless folder row: its nodes below the root move in renumbered and its names' chunks
    // whole, so nothing is copied name by name (TreeModelGraft.cpp). The row takes the root's
    // totals, read state, own time and hard links; every folder above adds the totals. fresh is
    // left empty. Memory that runs out is thrown before anything changes.
    void Graft(NodeIndex row, TreeModel& fresh);
    // The one top-level node; the model must be empty.
    NodeIndex AddRoot(std::u16string_view name, uint32_t attributes,
                      WriteTime lastWrite = kUnknownTime);
    // Gives a folder its block of children, once; returns the first child's index. The folder
    // and those above it take the children's last-write time when it is newer.
    NodeIndex AppendChildren(NodeIndex folder, std::span<const NewNode> children);
    // Adds bytes (and bytes on disk) to the node and to every folder above it.
    void AddSize(NodeIndex node, uint64_t bytes, uint64_t onDisk = 0);
    void SetFlag(NodeIndex node, uint32_t flag, bool on);
    void SetReadState(NodeIndex node, ReadState state);

    // Building from a listing in no folder order, such as an NTFS master file table
    // (TreeModelLoose.cpp). After AddRoot, entries are added loose, each carrying three words
    // of the builder's (say its own key, its parent's key and one more) in fields the tree
    // does not use yet; Arrange then puts the chosen ones in place, a block per folder.
    NodeIndex AddLoose(const NewNode& node, uint32_t key, uint32_t parentKey, uint32_t extra);
    uint32_t LooseKey(NodeIndex node) const { return At(node).firstChild; }
    uint32_t LooseParentKey(NodeIndex node) const { return At(node).parent; }
    uint32_t LooseExtra(NodeIndex node) const { return At(node).displayPos; }
    void SetLooseParentKey(NodeIndex node, uint32_t parentKey) { At(node).parent = parentKey; }
    // order lists every loose node once (node indices from 1); its first `kept` become nodes 1
    // to kept, the others are dropped. blockOf(key) gives a kept folder's children as (first
    // node, count) in those new places; rootKey is the key the root's block is asked by.
    // order is used up. The folders' last-write times are settled afterwards.
    void Arrange(std::vector<NodeIndex>& order, uint32_t kept, uint32_t rootKey,
                 const std::function<std::pair<NodeIndex, uint32_t>(uint32_t key)>& blockOf);

    // Edits of a finished tree (TreeModelEdit.cpp; scan/model/TreeEdit.h builds on them). A
    // detached block stays allocated, no longer reachable, until Compact gives it back.
    void DetachChildren(NodeIndex folder);
    // Gives the childless folder `to` the whole block of children of `from`, a node that
    // was detached: they are reachable again.
    void MoveChildren(NodeIndex from, NodeIndex to);
    // Takes bytes (and bytes on disk) from the node and from every folder above it.
    void SubtractSize(NodeIndex node, uint64_t bytes, uint64_t onDisk);
    // A new own last-write time of a node; the folders above follow.
    void SetOwnLastWrite(NodeIndex node, WriteTime time);
    // Works a folder's last-write time out again from its own and its children's, and then the
    // folders' above it: after an edit took something newer away.
    void SettleLastWrite(NodeIndex folder);
    // Nodes made anew for old ones (a block rebuilt by an edit) keep their hard-link marks:
    // each pair is (old node, new node).
    void RenumberLinkedNames(const std::vector<std::pair<NodeIndex, NodeIndex>>& renumbered);
    // Nodes reachable from the root: Count() less the detached ones.
    uint32_t ReachableCount() const { return count_ - unreachable_; }
    // When the detached nodes are more than a twelfth of the model, Compact gives them back:
    // the model then never holds more than a tenth above what it reaches.
    bool WorthCompacting() const { return unreachable_ > count_ / 12; }
    // Keeps only the reachable nodes, renumbered so that each folder's children stay one
    // block, and only their names (TreeModelCompact.cpp). Returns each old node's new index
    // (kNoNode for a dropped one); every index held outside the model must be mapped through
    // it. The change keys are dropped with the old numbering; the display orders are rebuilt.
    std::vector<NodeIndex> Compact() { return Adopt(*CopyReachable()); }
    // The same in two steps, so that the copy, the long part, can be made on another thread:
    // while it is made the tree must not change, but its owner may read it, expand folders
    // and build display orders; Adopt (on the owner's thread) takes the copy in, with the
    // flags set meanwhile.
    struct Compacted;
    std::shared_ptr<Compacted> CopyReachable() const;
    std::vector<NodeIndex> Adopt(Compacted& copy);

    // Relations and data.
    NodeIndex Root() const { return count_ ? 0 : kNoNode; }
    uint32_t Count() const { return count_; }
    NodeIndex Parent(NodeIndex node) const { return At(node).parent; }
    uint32_t Level(NodeIndex node) const;
    uint32_t ChildCount(NodeIndex node) const { return FlagWord(node) & kCountMask; }
    // The i-th child in enumeration order.
    NodeIndex Child(NodeIndex folder, uint32_t i) const { return At(folder).firstChild + i; }
    // Whether node lies anywhere below ancestor (not the node itself).
    bool IsBelow(NodeIndex node, NodeIndex ancestor) const;
    std::u16string_view Name(NodeIndex node) const { return names_.Get(At(node).namePos); }
    Size SizeOf(NodeIndex node) const {
        const Node& x = At(node);
        return static_cast<Size>((uint64_t{x.sizeHigh} << 32) | x.sizeLow);
    }
    Size SizeOnDisk(NodeIndex node) const {
        const Node& x = At(node);
        return static_cast<Size>((uint64_t{x.onDiskHigh} << 32) | x.onDiskLow);
    }
    // The size the shares, bars, pie, treemap and type pages count: the size, or the size on
    // disk when so chosen. A setting, so Clear keeps it.
    void CountSizeOnDisk(bool onDisk) { countOnDisk_ = onDisk; }
    bool CountsSizeOnDisk() const { return countOnDisk_; }
    Size SizeInUse(NodeIndex node) const { return countOnDisk_ ? SizeOnDisk(node) : SizeOf(node); }
    uint32_t Attributes(NodeIndex node) const { return At(node).attributes; }
    // A file's last-write time; for a folder the newest of its own and every entry's below it,
    // as the columns show it.
    WriteTime LastWrite(NodeIndex node) const { return At(node).lastWrite; }
    // The time the file system gives the entry itself, a folder's too.
    WriteTime OwnLastWrite(NodeIndex node) const;
    bool IsFolder(NodeIndex node) const { return scan::IsFolder(At(node).attributes); }
    // How many names the node's file has in the tree: above 1 for hard links, else 1.
    uint32_t NameCount(NodeIndex node) const;
    // The name the node's file is counted by in lists of files: the node itself unless it is
    // a further name of a hard-linked file.
    NodeIndex CountedName(NodeIndex node) const;
    bool IsFurtherName(NodeIndex node) const { return CountedName(node) != node; }
    // Given once the tree is built: every such name, sorted by node.
    void SetLinkedNames(std::vector<LinkedName> names) { linkedNames_ = std::move(names); }
    const std::vector<LinkedName>& LinkedNames() const { return linkedNames_; }
    bool HasFlag(NodeIndex node, uint32_t flag) const;
    ReadState ReadStateOf(NodeIndex node) const;

    // Display order: O(1) to change; a folder's order is built when first asked for.
    void SetSort(SortOrder order);
    // The keys of the Change column, one per node (they must outlive their use); none: sizes.
    void SetChangeKeys(const std::vector<int64_t>* keys);
    // The keys of the Copied column, by node; none: sizes.
    void SetCopiedKeys(std::function<Size(NodeIndex)> keys);
    SortOrder Sort() const { return sort_; }
    // The code page its names are ordered by: a model read elsewhere to be grafted in uses it.
    const CodePage& NameCodePage() const { return codePage_; }
    // Inline, as the lookups below: the exports walk millions of rows through it.
    NodeIndex DisplayChild(NodeIndex folder, uint32_t i) const {
        if (!IsOrdered(folder)) EnsureDisplayOrder(folder);
        return OrderAt(At(folder).firstChild + i);
    }
    uint32_t DisplayPosition(NodeIndex node) const;
    // Depth first in display order; kNoNode after the last node.
    NodeIndex Next(NodeIndex node) const { return Advance(node, false); }
    // As Next, but skipping the children of folders that are not expanded.
    NodeIndex NextVisible(NodeIndex node) const { return Advance(node, true); }

    // Bytes held, for the memory figures.
    size_t MemoryBytes() const;

  private:
    struct Node {
        uint32_t sizeLow;
        uint32_t sizeHigh;
        uint32_t attributes;
        NodeIndex parent;
        NodeIndex firstChild;
        uint32_t countAndFlags;  // child count below, flag bits above kCountBits
        uint32_t namePos;        // of the name's first character in the arena
        uint32_t displayPos;     // place among its siblings in the display order
        uint32_t onDiskLow;
        uint32_t onDiskHigh;
        WriteTime lastWrite;  // a folder's own is kept after its name (NameArena's trailer)
    };
    static_assert(sizeof(Node) == 44, "a node stays within its memory budget");
    static constexpr uint32_t kCountBits = 27;
    static constexpr uint32_t kCountMask = (1u << kCountBits) - 1;
    static constexpr unsigned kReadStateShift = kCountBits + 3;  // above the three flag bits
    // A chunk stays below the 32-bit heap's large-block threshold (508 KiB): a block above
    // it gets its own mapping, rounded up to 64 KiB, which cost 4 bytes per node.
    static constexpr unsigned kChunkShift = 13;
    static constexpr uint32_t kChunkNodes = 1u << kChunkShift;
    // Nodes in fixed chunks: a chunk never moves, so growing the tree copies nothing.
    struct Chunk {
        Node nodes[kChunkNodes];
        NodeIndex order[kChunkNodes];  // display permutation, slot for slot with nodes
    };

    uint32_t FlagWord(NodeIndex node) const {
        return std::atomic_ref<uint32_t>(NodeAt(node).countAndFlags)
            .load(std::memory_order_relaxed);
    }
    const LinkedName* FindLinkedName(NodeIndex node) const;
    Node& At(NodeIndex node) { return NodeAt(node); }
    const Node& At(NodeIndex node) const { return NodeAt(node); }
    // Inline: the pages, the exports and the sorts ask for millions of nodes.
    Node& NodeAt(NodeIndex node) const {
        return chunks_[node >> kChunkShift]->nodes[node & (kChunkNodes - 1)];
    }
    NodeIndex& OrderAt(NodeIndex slot) const {
        return chunks_[slot >> kChunkShift]->order[slot & (kChunkNodes - 1)];
    }
    bool IsOrdered(NodeIndex folder) const {
        return folder / 64 < orderedBits_.size() &&
               ((orderedBits_[folder / 64] >> (folder % 64)) & 1);
    }
    NodeIndex Allocate(uint32_t n);
    void InvalidateDisplayOrder();
    void EnsureDisplayOrder(NodeIndex folder) const;
    void SortChildren(NodeIndex folder, std::vector<uint32_t>& places) const;
    Size SortKey(NodeIndex node) const;
    NodeIndex Advance(NodeIndex node, bool onlyVisible) const;
    uint32_t NodesBelow(NodeIndex folder) const;
    void PermuteLoose(std::vector<NodeIndex>& order);
    uint32_t AddName(std::u16string_view name, uint32_t attributes, WriteTime lastWrite);
    void RaiseLastWrite(NodeIndex node, WriteTime time);
    void CompactNames();

    const CodePage& codePage_;
    std::vector<std::unique_ptr<Chunk>> chunks_;
    NameArena names_;
    uint32_t count_ = 0;
    uint32_t unreachable_ = 0;
    SortOrder sort_;
    bool countOnDisk_ = false;
    std::vector<LinkedName> linkedNames_;
    const std::vector<int64_t>* changeKeys_ = nullptr;
    std::function<Size(NodeIndex)> copiedKeys_;
    // Folders whose display order matches sort_: a bit per node and the list of set bits,
    // so invalidating costs what sorting them cost.
    mutable std::vector<uint64_t> orderedBits_;
    mutable std::vector<NodeIndex> orderedFolders_;
};

}  // namespace scan
