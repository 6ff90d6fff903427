#include "scan/model/HardLinks.h"

#include <algorithm>
#include <span>
#include <vector>

namespace scan {
namespace {

using Entry = FileIdLog::Entry;

// The names whose ID may be shared: two passes over the log with two bit tables indexed by a
// hash of the ID (seen once, seen again) keep every shared ID and a few unshared ones whose
// hash collides, so only those few need sorting. Four bytes a name while it runs.
std::vector<Entry> MaybeShared(const FileIdLog& log) {
    unsigned bits = 6;
    while ((size_t{1} << bits) < log.Count() * 16) ++bits;
    const auto slot = [bits](uint64_t id) {
        return static_cast<size_t>((id * 0x9E3779B97F4A7C15ull) >> (64 - bits));
    };
    // Per 64 slots, the word of those seen and beside it the word of those seen again: one
    // cache line holds both.
    std::vector<uint64_t> words((size_t{1} << bits) / 32);
    log.ForEach([&](const Entry& e) {
        const size_t s = slot(e.Id());
        uint64_t* pair = &words[s / 64 * 2];
        const uint64_t bit = uint64_t{1} << (s % 64);
        pair[1] |= pair[0] & bit;
        pair[0] |= bit;
    });
    std::vector<Entry> candidates;
    log.ForEach([&](const Entry& e) {
        const size_t s = slot(e.Id());
        if (words[s / 64 * 2 + 1] & (uint64_t{1} << (s % 64))) candidates.push_back(e);
    });
    return candidates;
}

// A set of folders, emptied for each file: open addressing in a table that is reused, so a
// million small files cost no allocation each.
class FolderSet {
  public:
    void Clear() {
        for (size_t slot : used_) table_[slot] = kNoNode;
        used_.clear();
    }
    // False when the folder was in the set already.
    bool Insert(NodeIndex folder) {
        if ((used_.size() + 1) * 2 > table_.size()) Grow();
        size_t slot = Slot(folder);
        for (; table_[slot] != kNoNode; slot = (slot + 1) & (table_.size() - 1)) {
            if (table_[slot] == folder) return false;
        }
        table_[slot] = folder;
        used_.push_back(slot);
        return true;
    }

  private:
    size_t Slot(NodeIndex folder) const { return (folder * 0x9E3779B1u) & (table_.size() - 1); }
    void Grow() {
        std::vector<NodeIndex> folders;
        for (size_t slot : used_) folders.push_back(table_[slot]);
        table_.assign(std::max<size_t>(64, table_.size() * 2), kNoNode);
        used_.clear();
        for (NodeIndex f : folders) Insert(f);
    }

    std::vector<NodeIndex> table_;
    std::vector<size_t> used_;
};

// Each name after the first climbs to the nearest folder that already holds an earlier name;
// that folder and every one above it counted the file once already.
void CountOnce(TreeModel& model, std::span<const Entry> names, FolderSet& holders) {
    holders.Clear();
    for (NodeIndex n = model.Parent(names[0].node); n != kNoNode; n = model.Parent(n))
        holders.Insert(n);
    for (const Entry& name : names.subspan(1)) {
        NodeIndex n = model.Parent(name.node);
        for (; n != kNoNode && holders.Insert(n); n = model.Parent(n)) {
        }
        if (n == kNoNode) continue;  // in another tree: cannot happen, changes nothing
        const auto bytes = static_cast<uint64_t>(model.SizeOf(name.node));
        const auto onDisk = static_cast<uint64_t>(model.SizeOnDisk(name.node));
        model.AddSize(n, 0 - bytes, 0 - onDisk);  // subtracts: the sums wrap modulo 2^64
    }
}

}  // namespace

void FileIdLog::Clear() {
    blocks_.clear();
    count_ = 0;
}

void FileIdLog::Add(NodeIndex node, uint64_t id) {
    const size_t at = count_ % kBlockEntries;
    if (at == 0) blocks_.emplace_back(new Entry[kBlockEntries]);
    blocks_.back()[at] = {static_cast<uint32_t>(id), static_cast<uint32_t>(id >> 32), node};
    ++count_;
}

size_t FileIdLog::MemoryBytes() const {
    return blocks_.capacity() * sizeof(void*) + blocks_.size() * kBlockEntries * sizeof(Entry);
}

void CountLinkedFilesOnce(TreeModel& model, FileIdLog& log) {
    std::vector<Entry> names = MaybeShared(log);
    log.Clear();
    // By ID, then by node: the lowest node of a file's names is the one it is counted by.
    std::sort(names.begin(), names.end(), [](const Entry& a, const Entry& b) {
        return a.Id() != b.Id() ? a.Id() < b.Id() : a.node < b.node;
    });
    std::vector<LinkedName> linked;
    FolderSet holders;
    for (size_t i = 0; i < names.size();) {
        size_t end = i + 1;
        while (end < names.size() && names[end].Id() == names[i].Id()) ++end;
        if (end - i > 1) {
            CountOnce(model, std::span(names).subspan(i, end - i), holders);
            for (size_t k = i; k < end; ++k)
                linked.push_back({names[k].node, static_cast<uint32_t>(end - i), names[i].node});
        }
        i = end;
    }
    names = {};
    std::sort(linked.begin(), linked.end(),
              [](const LinkedName& a, const LinkedName& b) { return a.node < b.node; });
    linked.shrink_to_fit();
    model.SetLinkedNames(std::move(linked));
}

}  // namespace scan
